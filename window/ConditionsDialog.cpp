#include "ConditionsDialog.h"

#include "ChartScale.h"
#include "ConditionPresets.h"
#include "ConditionsText.h"
#include "ui_ConditionsDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

using wimmelfeld::ConditionTable;
using wimmelfeld::TConditionInfo;
using wimmelfeld::TConditions;

namespace {

QString Text(std::string_view Utf8) {
    return QString::fromUtf8(Utf8.data(), qsizetype(Utf8.size()));
}

// A number as the dialog's ranges show it, digits grouped, a minus sign before a negative one.
QString Number(qlonglong Value) {
    const QString Digits =
        wimmelfeld::charts::GroupedNumber(std::uint64_t(Value < 0 ? -Value : Value));
    return Value < 0 ? QChar(0x2212) + Digits : Digits;
}

bool IsCentre(const TConditionInfo& Info) {
    return Info.Field == &TConditions::GardenX || Info.Field == &TConditions::GardenY;
}

// A spin box that leaves the mouse wheel to the dialog's scrolling unless it has the focus, and
// that lets a number beyond its range be typed: entered, it is put at the range's nearer end and
// Corrected says so (a plain QSpinBox refuses the keystroke of "5000" when 500 is the most, and
// puts back the old value for "20" when 49 is the least, both without a word).
class TConditionBox final : public QSpinBox {
public:
    explicit TConditionBox(QWidget* Parent) : QSpinBox(Parent) {
        // Not Qt::WheelFocus: a wheel turned while the pointer passes over takes nothing.
        setFocusPolicy(Qt::StrongFocus);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            if (Typing)
                Typing();
        });
    }

    std::function<void(qlonglong Typed, int Value)> Corrected;
    std::function<void()> Typing; // the user changed the text

    QValidator::State validate(QString& Input, int& Position) const override {
        const QValidator::State State = QSpinBox::validate(Input, Position);
        return State == QValidator::Invalid && TypedNumber(Input) ? QValidator::Intermediate
                                                                  : State;
    }

    void fixup(QString& Input) const override {
        QSpinBox::fixup(Input);
        const std::optional<qlonglong> Typed = TypedNumber(Input);
        if (!Typed)
            return;
        const int Value = int(std::clamp<qlonglong>(*Typed, minimum(), maximum()));
        if (Value == *Typed)
            return;
        Input = prefix() + textFromValue(Value) + suffix();
        if (Corrected)
            Corrected(*Typed, Value);
    }

protected:
    void wheelEvent(QWheelEvent* Event) override {
        if (!hasFocus()) {
            Event->ignore(); // on to the scroll area
            return;
        }
        QSpinBox::wheelEvent(Event);
    }

private:
    // The whole number in Input, its suffix, blanks and digit groups aside; none if there is
    // none. Twelve digits at most: no condition comes near, and the number stays exact.
    std::optional<qlonglong> TypedNumber(const QString& Input) const {
        QString Digits = Input;
        if (!suffix().isEmpty() && Digits.endsWith(suffix()))
            Digits.chop(suffix().size());
        Digits.remove(QChar(0x202F)).remove(QChar(0x2009)).remove(QLatin1Char(' '));
        Digits.replace(QChar(0x2212), QLatin1Char('-'));
        if (Digits.isEmpty() || Digits.size() > 12)
            return std::nullopt;
        bool Ok = false;
        const qlonglong Value = Digits.toLongLong(&Ok);
        return Ok ? std::optional(Value) : std::nullopt;
    }
};

} // namespace

TConditionsDialog::TConditionsDialog(const wimmelfeld::TRun& Run, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TConditionsDialog>()), Run(Run) {
    ui->setupUi(this);
    MakePresets();
    MakeRows();
    connect(ui->ApplyButton, &QPushButton::clicked, this, &TConditionsDialog::ApplyClick);
    connect(ui->ResetButton, &QPushButton::clicked, this, [this] {
        ShowConditions();
        ClearNotes();
    });
    connect(ui->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    ShowConditions();
}

TConditionsDialog::~TConditionsDialog() {
    // QDialog's destructor hides the fields, and a field losing the focus fixes up its text:
    // by then this dialog is only a QDialog, so its fields must not call back into it.
    for (const TRow& Row : Rows) {
        auto* Box = static_cast<TConditionBox*>(Row.Box);
        Box->Corrected = nullptr;
        Box->Typing = nullptr;
    }
}

void TConditionsDialog::MakePresets() {
    constexpr int PresetColumns = 3;
    int Index = 0;
    for (const wimmelfeld::TConditionPreset& Preset : wimmelfeld::ConditionPresets()) {
        auto* Button = new QPushButton(Text(Preset.Name), ui->PresetBox);
        Button->setToolTip(Text(wimmelfeld::PresetToolTip(Preset)));
        Button->setAutoDefault(false); // the Enter key applies the fields, not a preset
        ui->PresetLayout->addWidget(Button, Index / PresetColumns, Index % PresetColumns);
        ++Index;
        // The table lives as long as the program.
        connect(Button, &QPushButton::clicked, this, [this, &Preset] { PresetClick(Preset); });
    }
}

void TConditionsDialog::MakeRows() {
    // The groups in the order of the table, the first half of them in the left column.
    std::vector<std::pair<std::string_view, QGridLayout*>> Groups;
    std::vector<QGroupBox*> Boxes;
    for (std::size_t I = 0; I < ConditionTable.size(); ++I) {
        const TConditionInfo& Info = ConditionTable[I];
        if (Groups.empty() || Groups.back().first != Info.Group) {
            auto* Box = new QGroupBox(Text(Info.Group), ui->ConditionsPanel);
            auto* Grid = new QGridLayout(Box);
            Grid->setColumnStretch(2, 1);
            Groups.emplace_back(Info.Group, Grid);
            Boxes.push_back(Box);
        }
        QGridLayout* Grid = Groups.back().second;
        QWidget* Box = Grid->parentWidget();
        const int Line = Grid->rowCount();

        TRow& Row = Rows[I];
        Row.Info = &Info;
        auto* Spin = new TConditionBox(Box);
        Row.Box = Spin;
        Row.Box->setObjectName(Text(Info.Name));
        Row.Box->setRange(Info.Min, Info.Max);
        Row.Box->setSuffix(QLatin1Char(' ') + Text(Info.Unit));
        Row.Box->setKeyboardTracking(false);
        Row.Box->setAccelerated(true);
        Row.Box->setToolTip(Text(Info.MeaningGerman));
        auto* Label = new QLabel(Text(Info.Label), Box);
        Label->setBuddy(Row.Box);
        Row.Range = new QLabel(ConditionRangeText(Info.Min, Info.Max), Box);
        Row.Range->setObjectName(Text(Info.Name) + QStringLiteral("-range"));
        Row.Range->setProperty("role", QStringLiteral("range"));
        auto* Meaning = new QLabel(Text(Info.MeaningGerman), Box);
        Meaning->setObjectName(Text(Info.Name) + QStringLiteral("-meaning"));
        Meaning->setProperty("role", QStringLiteral("meaning"));
        Meaning->setWordWrap(true);
        Row.Note = new QLabel(Box);
        Row.Note->setObjectName(Text(Info.Name) + QStringLiteral("-note"));
        Row.Note->setProperty("role", QStringLiteral("note"));
        Row.Note->setWordWrap(true);
        Row.Note->hide();
        Grid->addWidget(Label, Line, 0);
        Grid->addWidget(Row.Box, Line, 1);
        Grid->addWidget(Row.Range, Line, 2);
        Grid->addWidget(Row.Note, Line + 1, 1, 1, 2);
        Grid->addWidget(Meaning, Line + 2, 0, 1, 3);
        Spin->Typing = [this, &Row] { SetNote(Row, QString()); };
        Spin->Corrected = [this, &Row](qlonglong Typed, int Value) {
            SetNote(Row, CorrectionNote(Row, Typed, Value));
        };

        if (Info.Field == &TConditions::GardenRadius)
            connect(Row.Box, &QSpinBox::valueChanged, this, &TConditionsDialog::LimitCentre);
    }
    const std::size_t Left = (Boxes.size() + 1) / 2;
    for (std::size_t I = 0; I < Boxes.size(); ++I)
        (I < Left ? ui->LeftColumn : ui->RightColumn)->addWidget(Boxes[I]);
    ui->LeftColumn->addStretch();
    ui->RightColumn->addStretch();
}

int TConditionsDialog::Radius() const {
    for (const TRow& Row : Rows)
        if (Row.Info->Field == &TConditions::GardenRadius)
            return Row.Box->value();
    Q_UNREACHABLE();
}

QString TConditionsDialog::CorrectionNote(const TRow& Row, qlonglong Typed, int Value) const {
    QString Note = QStringLiteral("Statt %1 gilt %2, der %3 erlaubte Wert")
                       .arg(Number(Typed), Number(Value),
                            Value < Typed ? QStringLiteral("größte") : QStringLiteral("kleinste"));
    if (IsCentre(*Row.Info))
        Note += QStringLiteral(" bei Radius %1").arg(Number(Radius()));
    return Note + QLatin1Char('.');
}

void TConditionsDialog::SetNote(const TRow& Row, const QString& Why) {
    Row.Note->setText(Why);
    Row.Note->setVisible(!Why.isEmpty());
}

void TConditionsDialog::ClearNotes() {
    for (const TRow& Row : Rows)
        SetNote(Row, QString());
}

void TConditionsDialog::LimitCentre() {
    const int Radius = this->Radius();
    for (const TRow& Row : Rows) {
        if (!IsCentre(*Row.Info))
            continue;
        const bool X = Row.Info->Field == &TConditions::GardenX;
        const wimmelfeld::TCentreRange Range =
            X ? wimmelfeld::GardenXRange(Radius) : wimmelfeld::GardenYRange(Radius);
        // A value outside the new range moves to its nearer end; when the user's radius moved
        // it, the field says so.
        const int Before = Row.Box->value();
        Row.Box->setRange(Range.Min, Range.Max);
        if (!FSettingFields && Row.Box->value() != Before)
            SetNote(Row, CorrectionNote(Row, Before, Row.Box->value()));
        Row.Range->setText(ConditionRangeText(Range.Min, Range.Max) +
                           QStringLiteral(" bei Radius %1").arg(Radius));
    }
}

void TConditionsDialog::SetFields(const TConditions& Conditions) {
    FSettingFields = true;
    // The radius first: it decides which centres the other two fields accept.
    for (const TRow& Row : Rows)
        if (Row.Info->Field == &TConditions::GardenRadius)
            Row.Box->setValue(Conditions.*Row.Info->Field);
    LimitCentre();
    for (const TRow& Row : Rows)
        Row.Box->setValue(Conditions.*Row.Info->Field);
    FSettingFields = false;
}

void TConditionsDialog::ShowConditions() {
    SetFields(Run.Conditions());
}

TConditions TConditionsDialog::Edited() const {
    TConditions Conditions;
    for (const TRow& Row : Rows)
        Conditions.*Row.Info->Field = Row.Box->value();
    return Conditions;
}

bool TConditionsDialog::HasUnapplied() const {
    return !(Edited() == Run.Conditions());
}

void TConditionsDialog::EnterTyped() {
    // A number typed but not yet entered counts, as it would after the Enter key.
    for (const TRow& Row : Rows)
        Row.Box->interpretText();
}

void TConditionsDialog::PresetClick(const wimmelfeld::TConditionPreset& Preset) {
    EnterTyped();
    const TConditions InForce = Run.Conditions();
    const TConditions Typed = Edited();
    const TConditions Chosen = wimmelfeld::WithPreset(Preset, InForce);
    // What the fields should show: the preset's values, and what was typed elsewhere, which
    // stays typed and waits for "Übernehmen".
    TConditions Wanted = InForce;
    for (const TRow& Row : Rows) {
        const auto Field = Row.Info->Field;
        Wanted.*Field =
            wimmelfeld::PresetNames(Preset, *Row.Info) ? Preset.Conditions.*Field : Typed.*Field;
    }
    emit ConditionsChosen(Chosen); // the owner shows the conditions in force
    SetFields(Wanted);             // the fields keep a centre within the radius's range
    // A centre the radius left no room for moved to the nearer end: said beside it.
    for (const TRow& Row : Rows) {
        const int Want = Wanted.*Row.Info->Field, Is = Row.Box->value();
        SetNote(Row, Want == Is ? QString() : CorrectionNote(Row, Want, Is));
    }
}

void TConditionsDialog::reject() {
    EnterTyped();
    if (HasUnapplied()) {
        QMessageBox Ask(QMessageBox::Question, windowTitle(),
                        QStringLiteral("Geänderte Werte sind noch nicht übernommen."),
                        QMessageBox::NoButton, this);
        Ask.setObjectName(QStringLiteral("UnappliedQuestion"));
        Ask.setInformativeText(
            QStringLiteral("„Übernehmen“: sie gelten vom nächsten Takt an. „Verwerfen“: es "
                           "bleibt bei den Bedingungen, die jetzt gelten."));
        QPushButton* Apply = Ask.addButton(QStringLiteral("Übernehmen"), QMessageBox::AcceptRole);
        Ask.addButton(QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole);
        QPushButton* Stay = Ask.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        Ask.setDefaultButton(Apply);
        Ask.setEscapeButton(Stay);
        Ask.exec();
        if (Ask.clickedButton() == Stay)
            return; // the dialog stays open with the values as they are
        if (Ask.clickedButton() == Apply)
            ApplyClick();
        else
            ShowConditions();
    }
    ClearNotes();
    QDialog::reject();
}

void TConditionsDialog::ApplyClick() {
    EnterTyped();
    const TConditions Conditions = Edited();
    std::string Why;
    // The fields' ranges make every combination valid; a failure is a fault of this dialog.
    Q_ASSERT_X(wimmelfeld::CheckConditions(Conditions, Why), "ApplyClick", Why.c_str());
    emit ConditionsChosen(Conditions);
}
