// The conditions dialog and what a change of the conditions shows in the window: the dialog's
// groups, ranges and presets, a change that comes into force after the current tick, the garden
// centre's limits that follow the radius, the line at a change in the chart, the history
// window's line of the conditions that differ from the defaults, the saved history's condition
// columns and a saved world that the runner runs on.
#include "WindowTest.h"

#include "ChartFile.h"
#include "ChartPanel.h"
#include "Conditions.h"
#include "ConditionsDialog.h"
#include "EvolutionChart.h"
#include "HistoryWindow.h"
#include "StatisticsCsv.h"
#include "WorldFile.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace windowtest;
using wimmelfeld::ConditionTable;
using wimmelfeld::TConditions;

Q_DECLARE_METATYPE(wimmelfeld::TConditions)

namespace {

// A new world from Seed, waiting, as "Neu" makes it.
void NewWorld(TForm1& Form, std::uint32_t Seed) {
    Form.World().Randomize(Seed);
    Form.Button1Click();
}

void Run(TForm1& Form, std::uint64_t Ticks) {
    for (std::uint64_t Tick = 0; Tick < Ticks; ++Tick)
        Form.Timer1Timer();
}

QString Text(std::string_view Utf8) {
    return QString::fromUtf8(Utf8.data(), qsizetype(Utf8.size()));
}

// The dialog's field for the condition named Name.
QSpinBox* Field(TForm1& Form, std::string_view Name) {
    return Control<QSpinBox>(Form.ConditionsDialog(), Text(Name).toLatin1().constData());
}

QPushButton* PresetButton(TForm1& Form, const QString& Name) {
    for (QPushButton* Button :
         Control(Form.ConditionsDialog(), "PresetBox")->findChildren<QPushButton*>())
        if (Button->text() == Name)
            return Button;
    qFatal("no preset named %s", qPrintable(Name));
}

// Types Keys into Box as a user would, over what it held, without entering it.
void Type(QSpinBox* Box, const QString& Keys) {
    Box->setFocus();
    Box->selectAll();
    QTest::keyClicks(Box, Keys);
}

// What decides the rest of a run: the table, the last turn and the picture.
bool SameWorld(const wimmelfeld::TWorld& A, const wimmelfeld::TWorld& B) {
    for (int Slot = 1; Slot <= wimmelfeld::MaxBeasts; ++Slot)
        if (!(A.Beasts[Slot] == B.Beasts[Slot]))
            return false;
    return A.LastTurn == B.LastTurn &&
           std::equal(A.Picture.NativeData(),
                      A.Picture.NativeData() + wimmelfeld::FieldWidth * wimmelfeld::FieldHeight,
                      B.Picture.NativeData());
}

TConditions With(void (*Change)(TConditions&)) {
    TConditions Conditions;
    Change(Conditions);
    return Conditions;
}

} // namespace

class ConditionsTest : public QObject {
    Q_OBJECT

private slots:
    void opensFromBothWindows_data();
    void opensFromBothWindows();
    void groupsInTheirOrder();
    void everyConditionShowsItsRangeAndMeaning_data();
    void everyConditionShowsItsRangeAndMeaning();
    void presetsApplyInOneClick_data();
    void presetsApplyInOneClick();
    void presetsChangeOnlyWhatTheyName();
    void typedValuesApplyTogetherAfterTheCurrentTick();
    void wheelTurnsOnlyTheFocusedField();
    void closingWithUnappliedValuesAsksOnce_data();
    void closingWithUnappliedValuesAsksOnce();
    void correctedValuesSayWhy_data();
    void correctedValuesSayWhy();
    void newWorldConditionsWaitForNeu();
    void gardenCentreFollowsTheRadius_data();
    void gardenCentreFollowsTheRadius();
    void typingTheRadiusDoesNotPushTheCentre();
    void markerLiesAtTheChangesTick();
    void historyWindowMarksEachChange();
    void historyNamesTheConditionsThatDiffer_data();
    void historyNamesTheConditionsThatDiffer();
    void savedHistoryCarriesTheConditionColumns();
    void savedHistoryIsTheRunnersCsv();
    void savedWorldRunsOnInTheRunner();
};

void ConditionsTest::opensFromBothWindows_data() {
    QTest::addColumn<QString>("Way");
    QTest::newRow("F4 on the information page") << "F4 main";
    QTest::newRow("F4 in the history window") << "F4 history";
    QTest::newRow("the history window's button") << "button";
}

void ConditionsTest::opensFromBothWindows() {
    QFETCH(QString, Way);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    NewWorld(Form, 2);
    // Conditions chosen while the dialog was closed show when it opens.
    TConditions Chosen;
    Chosen.FoodEnergy = 33;
    Form.ApplyConditions(Chosen);
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    QVERIFY(!Dialog.isVisible());
    THistoryWindow& History = Form.HistoryWindow();
    if (Way != QLatin1String("F4 main")) {
        Form.Button8Click();
        QVERIFY(QTest::qWaitForWindowExposed(&History));
    }
    if (Way == QLatin1String("F4 main"))
        QTest::keyClick(&Form, Qt::Key_F4);
    else if (Way == QLatin1String("F4 history"))
        QTest::keyClick(&History, Qt::Key_F4);
    else
        QTest::mouseClick(Control<QPushButton>(History, "ConditionsButton"), Qt::LeftButton);
    QVERIFY(Dialog.isVisible());
    QVERIFY(Dialog.isWindow());
    QVERIFY(!Dialog.isModal());
    QVERIFY(Dialog.windowTitle().startsWith(QStringLiteral("Bedingungen")));
    QCOMPARE(Field(Form, "food-energy")->value(), 33);
    // The main window goes on beside it.
    CLICK(Form, "Button7");
    CLICK(Form, "Button3");
    QVERIFY(Control<QTimer>(Form, "Timer1")->isActive());
}

void ConditionsTest::groupsInTheirOrder() {
    TForm1 Form;
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    Dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    // Read as a page is: the left column from the top, then the right one.
    QList<QGroupBox*> Groups = Control(Dialog, "ConditionsPanel")->findChildren<QGroupBox*>();
    std::sort(Groups.begin(), Groups.end(), [](const QGroupBox* A, const QGroupBox* B) {
        return std::pair(A->x(), A->y()) < std::pair(B->x(), B->y());
    });
    QStringList Titles;
    for (const QGroupBox* Group : Groups)
        Titles << Group->title();
    QCOMPARE(Titles,
             (QStringList{"Futter", "Garten", "Energie", "Teilung", "Mutation", "Neue Welt"}));
}

void ConditionsTest::everyConditionShowsItsRangeAndMeaning_data() {
    QTest::addColumn<int>("Index"); // in ConditionTable
    for (std::size_t I = 0; I < ConditionTable.size(); ++I)
        QTest::newRow(ConditionTable[I].Name.data()) << int(I);
}

void ConditionsTest::everyConditionShowsItsRangeAndMeaning() {
    QFETCH(int, Index);
    const wimmelfeld::TConditionInfo& Info = ConditionTable[std::size_t(Index)];
    TForm1 Form;
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    QSpinBox* Box = Field(Form, Info.Name);
    // In its group, with its label beside it.
    auto* Group = qobject_cast<QGroupBox*>(Box->parentWidget());
    QVERIFY(Group != nullptr);
    QCOMPARE(Group->title(), Text(Info.Group));
    bool Labelled = false;
    for (const QLabel* Label : Group->findChildren<QLabel*>())
        Labelled = Labelled || (Label->buddy() == Box && Label->text() == Text(Info.Label));
    QVERIFY(Labelled);
    // The unit, the range a user cannot leave, and the sentence of what it does.
    QCOMPARE(Box->suffix(), QLatin1Char(' ') + Text(Info.Unit));
    QVERIFY(!Box->keyboardTracking());
    wimmelfeld::TCentreRange Range{Info.Min, Info.Max};
    if (Info.Field == &TConditions::GardenX)
        Range = wimmelfeld::GardenXRange(wimmelfeld::GardenRadius);
    if (Info.Field == &TConditions::GardenY)
        Range = wimmelfeld::GardenYRange(wimmelfeld::GardenRadius);
    QCOMPARE(Box->minimum(), Range.Min);
    QCOMPARE(Box->maximum(), Range.Max);
    const QString RangeText = Control<QLabel>(Dialog, (Text(Info.Name) + "-range").toLatin1())
                                  ->text()
                                  .replace(QChar(0x202F), QString());
    QVERIFY2(RangeText.startsWith(QStringLiteral("%1 bis %2").arg(Range.Min).arg(Range.Max)),
             qPrintable(RangeText));
    QCOMPARE(Control<QLabel>(Dialog, (Text(Info.Name) + "-meaning").toLatin1())->text(),
             Text(Info.MeaningGerman));
    // At start the field shows the default.
    QCOMPARE(Box->value(), TConditions().*Info.Field);
}

void ConditionsTest::presetsApplyInOneClick_data() {
    QTest::addColumn<QString>("Preset");
    QTest::addColumn<TConditions>("Expected");
    QTest::newRow("Grundeinstellung") << "Grundeinstellung" << TConditions();
    QTest::newRow("Ohne Garten") << "Ohne Garten" << With([](TConditions& C) {
        C.GardenDrops = 0;
        C.OpenDrops = 6;
    });
    QTest::newRow("Großer Garten")
        << "Großer Garten" << With([](TConditions& C) { C.GardenRadius = 80; });
    QTest::newRow("Garten in der Mitte") << "Garten in der Mitte" << With([](TConditions& C) {
        C.GardenX = 400;
        C.GardenY = 300;
    });
    QTest::newRow("Armes Feld") << "Armes Feld" << With([](TConditions& C) { C.OpenDrops = 1; });
    QTest::newRow("Ohne Mutation")
        << "Ohne Mutation" << With([](TConditions& C) { C.MutationStep = 0; });
}

void ConditionsTest::presetsApplyInOneClick() {
    QFETCH(QString, Preset);
    QFETCH(TConditions, Expected);
    // A preset changes only what it names: the one before it leaves its mutation step, unless
    // this one names it too (the control names everything).
    if (Preset != QLatin1String("Grundeinstellung"))
        Expected.MutationStep = 0;
    TForm1 Form;
    NewWorld(Form, 3);
    Run(Form, 50);
    Form.ShowConditionsClick();
    // From another preset's conditions, so that "Grundeinstellung" has something to undo.
    QTest::mouseClick(PresetButton(Form, QStringLiteral("Ohne Mutation")), Qt::LeftButton);
    Run(Form, 10);
    QPushButton* Button = PresetButton(Form, Preset);
    QVERIFY(!Button->toolTip().isEmpty());
    QTest::mouseClick(Button, Qt::LeftButton);
    QVERIFY(Form.Run().Conditions() == Expected);
    std::string Why;
    QVERIFY2(wimmelfeld::CheckConditions(Expected, Why), Why.c_str());
    QVERIFY(Form.ConditionsDialog().Edited() == Expected);
    // One click, one change, recorded with the tick that ran last.
    const auto& Changes = Form.Run().Changes();
    QVERIFY(!Changes.empty());
    if (Preset != QLatin1String("Ohne Mutation")) {
        QCOMPARE(Changes.size(), 2u);
        QCOMPARE(Changes.back().Tick, 60u);
        QVERIFY(Changes.back().Conditions == Expected);
    } else {
        QCOMPARE(Changes.size(), 1u); // the same conditions again change nothing
    }
}

void ConditionsTest::presetsChangeOnlyWhatTheyName() {
    TForm1 Form;
    NewWorld(Form, 3);
    Form.ShowConditionsClick();
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    // In force: a small garden near the left border, more food per shower.
    TConditions InForce;
    InForce.GardenRadius = 0;
    InForce.GardenX = 30;
    InForce.OpenDrops = 4;
    Form.ApplyConditions(InForce);
    // Typed, not applied.
    Type(Field(Form, "food-energy"), QStringLiteral("25"));
    QPushButton* Large = PresetButton(Form, QStringLiteral("Großer Garten"));
    QVERIFY2(Large->toolTip().contains(QStringLiteral("Ändert nur: Gartenradius;")),
             qPrintable(Large->toolTip()));
    QVERIFY2(PresetButton(Form, QStringLiteral("Ohne Garten"))
                 ->toolTip()
                 .contains(QStringLiteral("Ändert nur: Tropfen im Feld, Tropfen im Garten;")),
             qPrintable(PresetButton(Form, QStringLiteral("Ohne Garten"))->toolTip()));
    QVERIFY(PresetButton(Form, QStringLiteral("Grundeinstellung"))
                ->toolTip()
                .contains(QStringLiteral("jeden Wert")));
    QTest::mouseClick(Large, Qt::LeftButton);
    // The radius as the preset has it, the centre moved as far as radius 80 needs and no
    // further, the rest as it was.
    TConditions Expected = InForce;
    Expected.GardenRadius = 80;
    Expected.GardenX = 80;
    QVERIFY(Form.Run().Conditions() == Expected);
    QCOMPARE(Field(Form, "garden-x")->value(), 80);
    const QString Note = Control<QLabel>(Dialog, "garden-x-note")->text();
    QCOMPARE(Note, QStringLiteral("Statt 30 gilt 80, der kleinste erlaubte Wert bei Radius 80."));
    QVERIFY(Control<QLabel>(Dialog, "garden-x-note")->isVisibleTo(&Dialog));
    QVERIFY(!Control<QLabel>(Dialog, "garden-y-note")->isVisibleTo(&Dialog));
    // The typed value stays typed, to be applied or dropped.
    QCOMPARE(Field(Form, "food-energy")->value(), 25);
    QCOMPARE(Form.Run().Conditions().FoodEnergy, wimmelfeld::FoodEnergy);
    QVERIFY(Dialog.HasUnapplied());
    // The control puts every value back, the typed one too.
    QTest::mouseClick(PresetButton(Form, QStringLiteral("Grundeinstellung")), Qt::LeftButton);
    QVERIFY(Form.Run().Conditions() == TConditions());
    QVERIFY(Dialog.Edited() == TConditions());
    QVERIFY(!Control<QLabel>(Dialog, "garden-x-note")->isVisibleTo(&Dialog));
}

void ConditionsTest::typedValuesApplyTogetherAfterTheCurrentTick() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    NewWorld(Form, 5);
    Run(Form, 120);
    Form.ShowConditionsClick();
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    auto* Apply = Control<QPushButton>(Dialog, "ApplyButton");
    // Nothing edited: "Übernehmen" records nothing, the defaults stay.
    QTest::mouseClick(Apply, Qt::LeftButton);
    QVERIFY(Form.Run().Changes().empty());
    // "Verwerfen" puts back what is in force.
    Type(Field(Form, "step-cost"), QStringLiteral("7"));
    QTest::mouseClick(Control<QPushButton>(Dialog, "ResetButton"), Qt::LeftButton);
    QCOMPARE(Field(Form, "step-cost")->value(), wimmelfeld::StepCost);
    QTest::mouseClick(Apply, Qt::LeftButton);
    QVERIFY(Form.Run().Changes().empty());

    // Two values typed: nothing changes until they are applied, and then both at once.
    Type(Field(Form, "food-energy"), QStringLiteral("25"));
    Type(Field(Form, "mutation-step"), QStringLiteral("3"));
    QVERIFY(Form.Run().Changes().empty());
    QVERIFY(Form.Run().Conditions() == TConditions());
    QTest::mouseClick(Apply, Qt::LeftButton);
    TConditions Typed;
    Typed.FoodEnergy = 25;
    Typed.MutationStep = 3;
    QCOMPARE(Form.Ticks(), 120u); // a change runs no tick
    QCOMPARE(Form.Run().Changes().size(), 1u);
    QCOMPARE(Form.Run().Changes()[0].Tick, 120u);
    QVERIFY(Form.Run().Conditions() == Typed);
    // Tick 120 ran under the defaults, tick 121 runs under the new conditions.
    QVERIFY(Form.Run().ConditionsAt(120) == TConditions());
    QVERIFY(Form.Run().ConditionsAt(121) == Typed);

    // The Enter key applies as well.
    Run(Form, 80);
    Type(Field(Form, "division-age"), QStringLiteral("300"));
    QTest::keyClick(Field(Form, "division-age"), Qt::Key_Return);
    TConditions Entered = Typed;
    Entered.DivisionAge = 300;
    QCOMPARE(Form.Run().Changes().size(), 2u);
    QCOMPARE(Form.Run().Changes()[1].Tick, 200u);
    QVERIFY(Form.Run().Conditions() == Entered);

    // The window's run is the run with both changes made between those ticks.
    Run(Form, 400);
    wimmelfeld::TRun Reference;
    Reference.World().Randomize(5);
    Reference.NewWorld();
    for (int Tick = 0; Tick < 600; ++Tick) {
        if (Tick == 120)
            Reference.SetConditions(Typed);
        if (Tick == 200)
            Reference.SetConditions(Entered);
        Reference.Step();
    }
    QVERIFY(SameWorld(Form.World(), Reference.World()));
}

void ConditionsTest::wheelTurnsOnlyTheFocusedField() {
    TForm1 Form;
    Form.ShowConditionsClick();
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    QSpinBox* Box = Field(Form, "food-energy");
    // One notch down; whether the field took it. An event the field leaves goes on to its
    // parents (for a wheel of the platform), up to the scroll area, which scrolls.
    const auto Wheel = [Box] {
        const QPointF At(Box->width() / 2, Box->height() / 2);
        QWheelEvent Event(At, Box->mapToGlobal(At), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Box, &Event);
        return Event.isAccepted();
    };
    Control<QPushButton>(Dialog, "ApplyButton")->setFocus();
    QVERIFY(!Box->hasFocus());
    // Passing over, the wheel is left to the dialog's scrolling, and takes no focus either.
    QVERIFY(!Wheel());
    QCOMPARE(Box->value(), wimmelfeld::FoodEnergy);
    QCOMPARE(Box->focusPolicy(), Qt::StrongFocus);
    // In the field the user clicked into, it turns the value.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(5, Box->height() / 2));
    QVERIFY(Box->hasFocus());
    QVERIFY(Wheel());
    QCOMPARE(Box->value(), wimmelfeld::FoodEnergy - 1);
}

void ConditionsTest::closingWithUnappliedValuesAsksOnce_data() {
    QTest::addColumn<QString>("Way");    // of closing
    QTest::addColumn<bool>("Typed");     // a value typed and not applied
    QTest::addColumn<QString>("Answer"); // the question's button
    QTest::newRow("nothing typed: no question") << "Schließen" << false << "";
    QTest::newRow("nothing typed, Escape: no question") << "Escape" << false << "";
    QTest::newRow("apply") << "Schließen" << true << "Übernehmen";
    QTest::newRow("drop") << "Schließen" << true << "Verwerfen";
    QTest::newRow("stay") << "Schließen" << true << "Abbrechen";
    QTest::newRow("Escape, apply") << "Escape" << true << "Übernehmen";
    QTest::newRow("the close box, drop") << "close box" << true << "Verwerfen";
}

void ConditionsTest::closingWithUnappliedValuesAsksOnce() {
    QFETCH(QString, Way);
    QFETCH(bool, Typed);
    QFETCH(QString, Answer);
    TForm1 Form;
    NewWorld(Form, 8);
    Form.ShowConditionsClick();
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
    if (Typed)
        Type(Field(Form, "step-cost"), QStringLiteral("3")); // not entered: counts as typed
    // Answers each question as it comes, and counts them.
    int Asked = 0;
    QTimer Answering;
    Answering.setInterval(10);
    connect(&Answering, &QTimer::timeout, &Answering, [&] {
        auto* Question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Question)
            return;
        ++Asked;
        QVERIFY(Question->text().contains(QStringLiteral("nicht übernommen")));
        for (QAbstractButton* Button : Question->buttons())
            if (Button->text() == Answer)
                Button->click();
    });
    Answering.start();
    if (Way == QLatin1String("Schließen"))
        QTest::mouseClick(Control<QPushButton>(Dialog, "CloseButton"), Qt::LeftButton);
    else if (Way == QLatin1String("Escape"))
        QTest::keyClick(&Dialog, Qt::Key_Escape);
    else
        Dialog.close();
    Answering.stop();
    QCOMPARE(Asked, Typed ? 1 : 0);
    const bool Stayed = Answer == QLatin1String("Abbrechen");
    QCOMPARE(Dialog.isVisible(), Stayed);
    const bool Applied = Answer == QStringLiteral("Übernehmen");
    QCOMPARE(Form.Run().Conditions().StepCost, Applied ? 3 : 1);
    QCOMPARE(Field(Form, "step-cost")->value(), Stayed || Applied ? 3 : 1);
    QCOMPARE(Dialog.HasUnapplied(), Stayed);
    // Closed once asked, a second close asks no more.
    if (!Stayed) {
        Form.ShowConditionsClick();
        QTest::mouseClick(Control<QPushButton>(Dialog, "CloseButton"), Qt::LeftButton);
        QVERIFY(!Dialog.isVisible());
    }
}

void ConditionsTest::correctedValuesSayWhy_data() {
    QTest::addColumn<QString>("Name");  // the field typed into
    QTest::addColumn<QString>("Keys");  // typed there, then the Enter key
    QTest::addColumn<QString>("Noted"); // the field whose value was corrected
    QTest::addColumn<int>("Value");     // its value after the Enter key
    QTest::addColumn<QString>("Note");  // beside it
    QTest::newRow("below the centre's range")
        << "garden-x"
        << "20"
        << "garden-x" << 49 << "Statt 20 gilt 49, der kleinste erlaubte Wert bei Radius 49.";
    QTest::newRow("above the centre's range")
        << "garden-y"
        << "5000"
        << "garden-y" << 550
        << QString::fromUtf8("Statt 5\u202F000 gilt 550, der größte erlaubte Wert bei Radius 49.");
    QTest::newRow("above a range") << "food-energy"
                                   << "99999"
                                   << "food-energy" << 1500
                                   << QString::fromUtf8("Statt 99\u202F999 gilt 1\u202F500, der "
                                                        "größte erlaubte Wert.");
    QTest::newRow("below a range")
        << "seed-beasts"
        << "0"
        << "seed-beasts" << 1 << "Statt 0 gilt 1, der kleinste erlaubte Wert.";
    QTest::newRow("a radius that moves the centre")
        << "garden-radius"
        << "120"
        << "garden-x" << 120 << "Statt 100 gilt 120, der kleinste erlaubte Wert bei Radius 120.";
}

void ConditionsTest::correctedValuesSayWhy() {
    QFETCH(QString, Name);
    QFETCH(QString, Keys);
    QFETCH(QString, Noted);
    QFETCH(int, Value);
    QFETCH(QString, Note);
    TForm1 Form;
    Form.ShowConditionsClick();
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    QSpinBox* Box = Field(Form, Name.toStdString());
    Type(Box, Keys);
    QCOMPARE(Box->text(), Keys + Box->suffix()); // typed as it is, not refused on the way
    QTest::keyClick(Box, Qt::Key_Return);
    QCOMPARE(Field(Form, Noted.toStdString())->value(), Value);
    auto* Beside = Control<QLabel>(Dialog, (Noted + "-note").toLatin1());
    QCOMPARE(Beside->text(), Note);
    QCOMPARE(Beside->isVisibleTo(&Dialog), !Note.isEmpty());
    // Applied as the field shows it.
    QCOMPARE(Form.Run().Conditions().*wimmelfeld::FindCondition(Noted.toStdString())->Field, Value);
    // Typing anew in that field takes its note away.
    Type(Field(Form, Noted.toStdString()), QStringLiteral("1"));
    QVERIFY(!Beside->isVisibleTo(&Dialog));
}

void ConditionsTest::newWorldConditionsWaitForNeu() {
    TForm1 Form;
    NewWorld(Form, 9);
    Run(Form, 30);
    Form.ShowConditionsClick();
    Type(Field(Form, "seed-beasts"), QStringLiteral("40"));
    Type(Field(Form, "seed-energy"), QStringLiteral("300"));
    QTest::mouseClick(Control<QPushButton>(Form.ConditionsDialog(), "ApplyButton"), Qt::LeftButton);
    QCOMPARE(Form.Run().Conditions().SeedBeasts, 40);
    // The world runs on as it would have without them.
    Run(Form, 200);
    wimmelfeld::TWorld Reference;
    Reference.Randomize(9);
    Reference.NewWorld();
    for (int Tick = 0; Tick < 230; ++Tick)
        Reference.StepWorld();
    QVERIFY(SameWorld(Form.World(), Reference));
    // "Neu" makes its world under them.
    Form.Button1Click();
    QCOMPARE(Form.World().CountBeasts(), 40);
    QCOMPARE(Form.World().Beasts[40].Energy, 300);
}

void ConditionsTest::gardenCentreFollowsTheRadius_data() {
    QTest::addColumn<int>("Radius");
    QTest::addColumn<int>("X"); // the centre before the radius is entered
    QTest::addColumn<int>("Y");
    QTest::newRow("no radius, the seeding box bounds the centre") << 0 << 30 << 570;
    QTest::newRow("a small garden near the corner") << 20 << 100 << 100;
    QTest::newRow("the large preset's garden, centre at the corner") << 80 << 49 << 49;
    QTest::newRow("a large garden, centre at the far corner") << 200 << 750 << 550;
    QTest::newRow("the largest garden") << wimmelfeld::MaxGardenRadius << 400 << 300;
    QTest::newRow("the largest garden, centre left") << wimmelfeld::MaxGardenRadius << 49 << 49;
}

void ConditionsTest::gardenCentreFollowsTheRadius() {
    QFETCH(int, Radius);
    QFETCH(int, X);
    QFETCH(int, Y);
    TForm1 Form;
    NewWorld(Form, 1);
    Form.ShowConditionsClick();
    TConditionsDialog& Dialog = Form.ConditionsDialog();
    QSpinBox* RadiusBox = Field(Form, "garden-radius");
    QSpinBox* XBox = Field(Form, "garden-x");
    QSpinBox* YBox = Field(Form, "garden-y");
    // The centre first, within what the present radius allows; then the radius.
    RadiusBox->setValue(0);
    XBox->setValue(X);
    YBox->setValue(Y);
    QCOMPARE(XBox->value(), X);
    QCOMPARE(YBox->value(), Y);
    Type(RadiusBox, QString::number(Radius));
    QTest::keyClick(RadiusBox, Qt::Key_Return);

    const wimmelfeld::TCentreRange XRange = wimmelfeld::GardenXRange(Radius);
    const wimmelfeld::TCentreRange YRange = wimmelfeld::GardenYRange(Radius);
    QCOMPARE(XBox->minimum(), XRange.Min);
    QCOMPARE(XBox->maximum(), XRange.Max);
    QCOMPARE(YBox->minimum(), YRange.Min);
    QCOMPARE(YBox->maximum(), YRange.Max);
    // A centre outside moved to the nearer end; one inside stayed.
    QCOMPARE(XBox->value(), std::clamp(X, XRange.Min, XRange.Max));
    QCOMPARE(YBox->value(), std::clamp(Y, YRange.Min, YRange.Max));
    // The limit says why: the radius.
    const QString Why = Control<QLabel>(Dialog, "garden-x-range")->text();
    QVERIFY2(Why.contains(QStringLiteral("Radius %1").arg(Radius)), qPrintable(Why));
    // What the Enter key applied is a world a user may run, and the one the fields show.
    std::string Fault;
    QVERIFY2(wimmelfeld::CheckConditions(Form.Run().Conditions(), Fault), Fault.c_str());
    QVERIFY(Form.Run().Conditions() == Dialog.Edited());
    QCOMPARE(Form.Run().Conditions().GardenRadius, Radius);
}

void ConditionsTest::typingTheRadiusDoesNotPushTheCentre() {
    TForm1 Form;
    Form.ShowConditionsClick();
    QSpinBox* RadiusBox = Field(Form, "garden-radius");
    QSpinBox* XBox = Field(Form, "garden-x");
    XBox->setValue(700);
    // On the way to 29 the field holds 299 for a moment, which allows no centre beyond 500.
    Type(RadiusBox, QStringLiteral("299"));
    QTest::keyClick(RadiusBox, Qt::Key_Backspace);
    QTest::keyClick(RadiusBox, Qt::Key_Return);
    QCOMPARE(RadiusBox->value(), 29);
    QCOMPARE(XBox->value(), 700);
    QCOMPARE(Form.Run().Conditions().GardenX, 700);
    QCOMPARE(Form.Run().Conditions().GardenRadius, 29);
}

// The figure of rows without beasts has no line inside its plots, only the grid: every dark
// pixel across the middle of a plot belongs to a marker.
void ConditionsTest::markerLiesAtTheChangesTick() {
    std::vector<wimmelfeld::TStatisticsRow> Rows;
    for (std::uint64_t Tick = 0; Tick <= 1000; Tick += 100)
        Rows.push_back({1, Tick, {}});
    const auto DarkColumns = [&Rows](std::vector<std::uint64_t> Markers) {
        const std::string Png = ChartFileBytes(Rows, Markers, TChartFormat::Png);
        const QImage Figure =
            QImage::fromData(reinterpret_cast<const uchar*>(Png.data()), int(Png.size()), "PNG");
        using namespace wimmelfeld::charts;
        const qreal PlotHeight = (ChartFileHeight - 3 * TitleBand - 2 * PanelGap - BottomBand) / 3;
        std::vector<std::set<int>> Columns(3);
        for (int Panel = 0; Panel < 3; ++Panel) {
            const int Y =
                int(Panel * (TitleBand + PlotHeight + PanelGap) + TitleBand + PlotHeight / 2);
            for (int X = int(LeftBand) + 2; X < ChartFileWidth - int(RightBand) - 2; ++X)
                if (qGray(Figure.pixel(X, Y)) < 0xB0)
                    Columns[std::size_t(Panel)].insert(X);
        }
        return Columns;
    };
    using TColumns = std::vector<std::set<int>>;
    QCOMPARE(DarkColumns({}), TColumns(3));
    // Tick 250 of 0..1000 lies a quarter along the plot; tick 1500 lies beyond its end.
    const qreal PlotWidth =
        ChartFileWidth - wimmelfeld::charts::LeftBand - wimmelfeld::charts::RightBand;
    const int At = int(wimmelfeld::charts::LeftBand + PlotWidth / 4);
    QCOMPARE(DarkColumns({250, 1500}), TColumns(3, {At}));
}

void ConditionsTest::historyWindowMarksEachChange() {
    TForm1 Form;
    NewWorld(Form, 4);
    Form.Button8Click();
    TConditions Chosen;
    Run(Form, 40);
    Chosen.StepCost = 2;
    Form.ApplyConditions(Chosen);
    Chosen.StepCost = 3;
    Form.ApplyConditions(Chosen); // the same tick: one line
    Run(Form, 60);
    Chosen.Showers = 5; // a new world's alone: this world runs on as before, no line
    Form.ApplyConditions(Chosen);
    Run(Form, 10);
    Chosen.StepCost = 1;
    Form.ApplyConditions(Chosen);
    Run(Form, 5);
    Form.HistoryWindow().Refresh();
    const std::vector<std::uint64_t> Expected{40, 110};
    QCOMPARE(Form.HistoryWindow().ChangeTicks(), Expected);
    QCOMPARE(Control<TEvolutionChart>(Form.HistoryWindow(), "Chart")->Markers(), Expected);
    // "Neu" starts a run without changes.
    Form.Button1Click();
    QCOMPARE(Control<TEvolutionChart>(Form.HistoryWindow(), "Chart")->Markers(),
             std::vector<std::uint64_t>{});
}

void ConditionsTest::historyNamesTheConditionsThatDiffer_data() {
    QTest::addColumn<TConditions>("Chosen");
    QTest::addColumn<bool>("Neu"); // pressed after choosing
    QTest::addColumn<QString>("Shown");
    QTest::newRow("defaults") << TConditions() << false << "";
    QTest::newRow("no garden") << With([](TConditions& C) {
        C.GardenDrops = 0;
        C.OpenDrops = 6;
    }) << false << "Bedingungen: Tropfen im Feld 6, Tropfen im Garten 0";
    QTest::newRow("radius and mutation") << With([](TConditions& C) {
        C.GardenRadius = 20;
        C.MutationStep = 0;
    }) << false << "Bedingungen: Gartenradius 20, Mutationsschritt 0";
    QTest::newRow("a new world's, waiting")
        << With([](TConditions& C) { C.SeedBeasts = 40; }) << false
        << "Bedingungen: Grundeinstellung; bei „Neu“: Starttiere 40";
    QTest::newRow("a new world's, after Neu")
        << With([](TConditions& C) { C.SeedBeasts = 40; }) << true << "Bedingungen: Starttiere 40";
    QTest::newRow("both kinds") << With([](TConditions& C) {
        C.FoodEnergy = 30;
        C.Showers = 0;
    }) << false << "Bedingungen: Futterenergie 30; bei „Neu“: Schauer der neuen Welt 0";
}

void ConditionsTest::historyNamesTheConditionsThatDiffer() {
    QFETCH(TConditions, Chosen);
    QFETCH(bool, Neu);
    QFETCH(QString, Shown);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    NewWorld(Form, 6);
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    // The line keeps its place at the defaults, so that nothing below it jumps.
    const QString Defaults = QStringLiteral("Bedingungen: Grundeinstellung");
    auto* Label = Control<QLabel>(History, "ConditionsLabel");
    QVERIFY(Label->isVisible());
    QCOMPARE(Label->text(), Defaults);
    Form.ApplyConditions(Chosen);
    if (Neu)
        Form.Button1Click();
    QVERIFY(Label->isVisible());
    QCOMPARE(Label->text(), Shown.isEmpty() ? Defaults : Shown);
    Form.ApplyConditions(TConditions());
    Form.Button1Click();
    QCOMPARE(Label->text(), Defaults);
}

void ConditionsTest::savedHistoryCarriesTheConditionColumns() {
    TForm1 Form;
    NewWorld(Form, 7);
    const std::uint64_t Stride = Form.History().Stride();
    const std::uint64_t Changed = 2 * Stride + 3; // between two rows of the history
    Run(Form, Changed);
    TConditions Chosen;
    Chosen.GardenRadius = 20;
    Chosen.MutationStep = 0;
    Form.ApplyConditions(Chosen);
    Run(Form, 2 * Stride);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("verlauf.csv"));
    QCOMPARE(Form.HistoryWindow().SaveHistoryTo(Path), std::nullopt);
    QFile File(Path);
    QVERIFY(File.open(QIODevice::ReadOnly));
    QList<QByteArray> Lines = File.readAll().split('\n');
    QCOMPARE(Lines.takeLast(), QByteArray()); // the last line ends with its LF
    // After today's columns, one for each condition that changed, in the table's order.
    QCOMPARE(Lines.takeFirst(),
             QByteArray(wimmelfeld::StatisticsHeader) + ",garden-radius,mutation-step");
    const auto Rows = Form.HistoryWindow().RowsUpToNow();
    QCOMPARE(Lines.size(), qsizetype(Rows.size()));
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        const wimmelfeld::TStatisticsRow& Row = Rows[std::size_t(I)];
        std::string Today = wimmelfeld::StatisticsRow(Row);
        Today.pop_back();
        // The values under which the row's tick ran.
        const QByteArray Conditions = Row.Tick <= Changed ? ",49,1" : ",20,0";
        QCOMPARE(Lines[I], QByteArray::fromStdString(Today) + Conditions);
    }
    QVERIFY(Rows.front().Tick < Changed && Rows.back().Tick > Changed);
}

// The window's history after a change is the CSV of wimmelfeld-run with the same change at the
// same tick and a row at each of the history's ticks: the same header, the same rows.
void ConditionsTest::savedHistoryIsTheRunnersCsv() {
    TForm1 Form;
    NewWorld(Form, 7);
    const std::uint64_t Stride = Form.History().Stride();
    const std::uint64_t Changed = 2 * Stride + 50, Last = 7 * Stride + 30;
    Run(Form, Changed);
    TConditions Chosen;
    Chosen.GardenRadius = 20;
    Chosen.MutationStep = 0;
    Form.ApplyConditions(Chosen);
    Run(Form, Last - Changed);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("verlauf.csv"));
    QCOMPARE(Form.HistoryWindow().SaveHistoryTo(Path), std::nullopt);
    QFile File(Path);
    QVERIFY(File.open(QIODevice::ReadOnly));
    const QList<QByteArray> Window = File.readAll().split('\n');

    QProcess Runner;
    Runner.start(QStringLiteral(WIMMELFELD_RUN_BINARY),
                 {QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--ticks"),
                  QString::number(Last), QStringLiteral("--every"), QString::number(Stride),
                  QStringLiteral("--change"),
                  QStringLiteral("%1:garden-radius=20,mutation-step=0").arg(Changed)});
    QVERIFY(Runner.waitForFinished(60000));
    QCOMPARE(Runner.exitCode(), 0);
    const QList<QByteArray> Expected = Runner.readAllStandardOutput().split('\n');
    // The window's rows name its run's seed, the clock's: the test seeded the world itself.
    const auto WithoutSeed = [](QList<QByteArray> Lines) {
        for (qsizetype I = 1; I < Lines.size(); ++I)
            Lines[I] = Lines[I].mid(Lines[I].indexOf(','));
        return Lines;
    };
    QCOMPARE(Window.front(), Expected.front());
    QCOMPARE(WithoutSeed(Window), WithoutSeed(Expected));
}

// A world saved in the window after a change runs on in wimmelfeld-run --load exactly as in the
// window: the world file carries the conditions and their changes.
void ConditionsTest::savedWorldRunsOnInTheRunner() {
    TForm1 Form;
    NewWorld(Form, 8);
    Run(Form, 200);
    TConditions Chosen;
    Chosen.FoodEnergy = 30;
    Chosen.GardenRadius = 20;
    Chosen.DivisionAge = 400;
    Form.ApplyConditions(Chosen);
    Run(Form, 100);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("welt.png"));
    QCOMPARE(Form.HistoryWindow().SaveWorldTo(Path), std::nullopt);

    std::string Bytes;
    QVERIFY(!wimmelfeld::ReadWorldFile(QFile::encodeName(Path).toStdString(), Bytes));
    const wimmelfeld::TDecodedWorld Decoded = wimmelfeld::DecodeWorldFile(Bytes);
    QVERIFY(Decoded.World != nullptr);
    wimmelfeld::TRun Loaded;
    wimmelfeld::ApplyWorldFile(*Decoded.World, Loaded);
    QVERIFY(Loaded.Conditions() == Form.Run().Conditions());

    constexpr int Ticks = 300;
    QProcess Runner;
    Runner.start(QStringLiteral(WIMMELFELD_RUN_BINARY),
                 {QStringLiteral("--load"), Path, QStringLiteral("--ticks"), QString::number(Ticks),
                  QStringLiteral("--every"), QStringLiteral("1")});
    QVERIFY(Runner.waitForFinished(60000));
    QCOMPARE(Runner.exitCode(), 0);
    QList<QByteArray> Lines = Runner.readAllStandardOutput().split('\n');
    QCOMPARE(Lines.takeLast(), QByteArray());
    if (!Lines.isEmpty() && Lines.front().startsWith("seed,"))
        Lines.removeFirst();
    QCOMPARE(Lines.size(), qsizetype(Ticks + 1)); // the loaded tick, then each tick run
    // Today's columns of each row, compared with the window's world at the same tick.
    const auto Today = [](const QByteArray& Line) {
        return Line.split(',').mid(0, QByteArray(wimmelfeld::StatisticsHeader).count(',') + 1);
    };
    for (int Tick = 0; Tick <= Ticks; ++Tick) {
        if (Tick > 0)
            Form.Timer1Timer();
        const std::string Row = wimmelfeld::StatisticsRow(Form.Run().Seed(), Form.Ticks(),
                                                          wimmelfeld::MeasureWorld(Form.World()));
        QCOMPARE(Today(Lines[Tick]), Today(QByteArray::fromStdString(Row).chopped(1)));
    }
}

QTEST_MAIN(ConditionsTest)
#include "ConditionsTest.moc"
