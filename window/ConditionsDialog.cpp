#include "ConditionsDialog.h"

#include "ConditionPresets.h"
#include "ConditionsText.h"
#include "ui_ConditionsDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <string>

using wimmelfeld::ConditionTable;
using wimmelfeld::TConditionInfo;
using wimmelfeld::TConditions;

namespace {

QString Text(std::string_view Utf8) {
    return QString::fromUtf8(Utf8.data(), qsizetype(Utf8.size()));
}

} // namespace

TConditionsDialog::TConditionsDialog(const wimmelfeld::TRun& Run, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TConditionsDialog>()), Run(Run) {
    ui->setupUi(this);
    MakePresets();
    MakeRows();
    connect(ui->ApplyButton, &QPushButton::clicked, this, &TConditionsDialog::ApplyClick);
    connect(ui->ResetButton, &QPushButton::clicked, this, &TConditionsDialog::ShowConditions);
    connect(ui->CloseButton, &QPushButton::clicked, this, &QDialog::close);
    ShowConditions();
}

TConditionsDialog::~TConditionsDialog() = default;

void TConditionsDialog::MakePresets() {
    constexpr int PresetColumns = 3;
    int Index = 0;
    for (const wimmelfeld::TConditionPreset& Preset : wimmelfeld::ConditionPresets()) {
        auto* Button = new QPushButton(Text(Preset.Name), ui->PresetBox);
        Button->setToolTip(Text(Preset.Meaning));
        Button->setAutoDefault(false); // the Enter key applies the fields, not a preset
        ui->PresetLayout->addWidget(Button, Index / PresetColumns, Index % PresetColumns);
        ++Index;
        const TConditions Conditions = Preset.Conditions;
        connect(Button, &QPushButton::clicked, this, [this, Conditions] {
            SetFields(Conditions);
            emit ConditionsChosen(Conditions);
        });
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
        Row.Box = new QSpinBox(Box);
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
        Grid->addWidget(Label, Line, 0);
        Grid->addWidget(Row.Box, Line, 1);
        Grid->addWidget(Row.Range, Line, 2);
        Grid->addWidget(Meaning, Line + 1, 0, 1, 3);

        if (Info.Field == &TConditions::GardenRadius)
            connect(Row.Box, &QSpinBox::valueChanged, this, &TConditionsDialog::LimitCentre);
    }
    const std::size_t Left = (Boxes.size() + 1) / 2;
    for (std::size_t I = 0; I < Boxes.size(); ++I)
        (I < Left ? ui->LeftColumn : ui->RightColumn)->addWidget(Boxes[I]);
    ui->LeftColumn->addStretch();
    ui->RightColumn->addStretch();
}

void TConditionsDialog::LimitCentre() {
    int Radius = 0;
    for (const TRow& Row : Rows)
        if (Row.Info->Field == &TConditions::GardenRadius)
            Radius = Row.Box->value();
    for (const TRow& Row : Rows) {
        const bool X = Row.Info->Field == &TConditions::GardenX;
        if (!X && Row.Info->Field != &TConditions::GardenY)
            continue;
        const wimmelfeld::TCentreRange Range =
            X ? wimmelfeld::GardenXRange(Radius) : wimmelfeld::GardenYRange(Radius);
        // A value outside the new range moves to its nearer end.
        Row.Box->setRange(Range.Min, Range.Max);
        Row.Range->setText(ConditionRangeText(Range.Min, Range.Max) +
                           QStringLiteral(" bei Radius %1").arg(Radius));
    }
}

void TConditionsDialog::SetFields(const TConditions& Conditions) {
    // The radius first: it decides which centres the other two fields accept.
    for (const TRow& Row : Rows)
        if (Row.Info->Field == &TConditions::GardenRadius)
            Row.Box->setValue(Conditions.*Row.Info->Field);
    LimitCentre();
    for (const TRow& Row : Rows)
        Row.Box->setValue(Conditions.*Row.Info->Field);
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

void TConditionsDialog::ApplyClick() {
    // A number typed but not yet entered counts, as it would after the Enter key.
    for (const TRow& Row : Rows)
        Row.Box->interpretText();
    const TConditions Conditions = Edited();
    std::string Why;
    // The fields' ranges make every combination valid; a failure is a fault of this dialog.
    Q_ASSERT_X(wimmelfeld::CheckConditions(Conditions, Why), "ApplyClick", Why.c_str());
    emit ConditionsChosen(Conditions);
}
