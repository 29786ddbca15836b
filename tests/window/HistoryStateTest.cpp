// What the history window says of the run beside the chart: both windows' "Anzahl" from the
// same tick, the seed and the seed of the next "Neu", the end of a world whose beasts all
// died (which also ends the time-lapse and the chart), the lines at changes of the conditions
// named by what changed, the conditions' line at the defaults, the common ancestor's marks
// thinned to what the chart can show, and the file dialogs in German, starting in the last
// folder of their kind.
#include "WindowTest.h"

#include "ChartScale.h"
#include "EvolutionChart.h"
#include "HistoryWindow.h"
#include "QtGerman.h"
#include "Run.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace windowtest;

namespace {

QString TextOf(QWidget& Window, const char* Name) {
    return Control<QLabel>(Window, Name)->text();
}

// The table of a world as a list of its beasts' places, energies and genes.
QList<QList<int>> Table(const wimmelfeld::TWorld& World) {
    QList<QList<int>> Rows;
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot) {
        const wimmelfeld::TBeast& B = World.Beasts[Slot];
        QList<int> Row{B.X, B.Y, B.Energy, B.Age};
        for (const auto Gene : B.Genes.Values)
            Row << int(Gene);
        Rows << Row;
    }
    return Rows;
}

} // namespace

class HistoryStateTest : public QObject {
    Q_OBJECT

private slots:
    void bothCountsShowTheTickThatRanLast_data();
    void bothCountsShowTheTickThatRanLast();
    void seedIsShownAndTakenForTheNextNeu();
    void seedFieldTakesOnlyASeed_data();
    void seedFieldTakesOnlyASeed();
    void extinctionEndsTheTimeLapseAndTheChart();
    void changeLinesAreNamedAndTheConditionsLineStays();
    void coalescenceMarksAreThinnedNewestFirst();
    void fileDialogsSpeakGermanAndStartInTheLastFolder();
};

void HistoryStateTest::bothCountsShowTheTickThatRanLast_data() {
    QTest::addColumn<bool>("TimeLapse");
    QTest::newRow("tick by tick") << false;
    QTest::newRow("time-lapse") << true;
}

void HistoryStateTest::bothCountsShowTheTickThatRanLast() {
    QFETCH(bool, TimeLapse);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    Form.World().Randomize(7);
    Form.Button1Click();
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    Form.SetTimeLapse(TimeLapse);
    // Each timer event: the main window's box and the history window's label agree, whatever
    // the history window's own timer last showed.
    for (int Event = 0; Event < 40; ++Event) {
        Form.Timer1Timer();
        QCOMPARE(TextOf(History, "CountLabel"),
                 QStringLiteral("Anzahl: ") + Control<QLineEdit>(Form, "Edit1")->text());
        QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(),
                 QString::number(Form.World().CountBeasts()));
    }
    QVERIFY(Form.Ticks() >= 40);
}

void HistoryStateTest::seedIsShownAndTakenForTheNextNeu() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    THistoryWindow& History = Form.HistoryWindow();
    Form.Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    auto* Edit = Control<QLineEdit>(History, "SeedEdit");
    QTest::keyClicks(Edit, QStringLiteral("12345"));
    QCOMPARE(History.SeedForNew(), std::optional<std::uint32_t>(12345));

    // The world that seed makes, as the runner's --seed 12345 makes it.
    wimmelfeld::TRun Reference(1);
    Reference.Randomize(12345);
    Reference.NewWorld();
    for (int Neu = 0; Neu < 2; ++Neu) {
        Form.Button1Click();
        QCOMPARE(Form.Run().Seed(), 12345u);
        QCOMPARE(Table(Form.World()), Table(Reference.World()));
        History.Refresh();
        QCOMPARE(TextOf(History, "SeedLabel"), QStringLiteral("Startzahl: 12345"));
    }

    // Emptied, "Neu" goes on from the draws of the world before, as the window always did:
    // that world is not the seed's.
    Edit->clear();
    QCOMPARE(History.SeedForNew(), std::nullopt);
    Form.Button1Click();
    QCOMPARE(Form.Run().Seed(), 12345u);
    QVERIFY(Table(Form.World()) != Table(Reference.World()));
    History.Refresh();
    QCOMPARE(TextOf(History, "SeedLabel"), QStringLiteral("Startzahl: 12345 (2. Welt aus ihr)"));
}

void HistoryStateTest::seedFieldTakesOnlyASeed_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Kept");
    QTest::newRow("the largest") << "4294967295"
                                 << "4294967295";
    QTest::newRow("one more: its last digit refused") << "4294967296"
                                                      << "429496729";
    QTest::newRow("letters and signs refused") << "-1a2 3"
                                               << "123";
    QTest::newRow("zero") << "0"
                          << "0";
}

void HistoryStateTest::seedFieldTakesOnlyASeed() {
    QFETCH(QString, Typed);
    QFETCH(QString, Kept);
    TForm1 Form;
    auto* Edit = Control<QLineEdit>(Form.HistoryWindow(), "SeedEdit");
    QTest::keyClicks(Edit, Typed);
    QCOMPARE(Edit->text(), Kept);
    QCOMPARE(Form.HistoryWindow().SeedForNew(), std::optional<std::uint32_t>(Kept.toULongLong()));
}

void HistoryStateTest::extinctionEndsTheTimeLapseAndTheChart() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    Form.World().Randomize(7);
    Form.Button1Click();
    // Without energy from food every beast starves within its 1 500 energy.
    wimmelfeld::TConditions Starving;
    Starving.FoodEnergy = 0;
    Form.ApplyConditions(Starving);
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    CLICK(Form, "Button7"); // "Simulation"
    CLICK(Form, "Button3"); // "Weiter"
    Form.SetTimeLapse(true);
    for (int Event = 0; Event < 1000 && Form.TimeLapse(); ++Event)
        Form.Timer1Timer();
    QVERIFY(!Form.TimeLapse());
    QVERIFY(!Control<QCheckBox>(History, "TimeLapseBox")->isChecked());
    const std::optional<std::uint64_t> Extinct = Form.Run().ExtinctAt();
    QVERIFY(Extinct.has_value());
    QVERIFY2(*Extinct > 0 && *Extinct < 10'000, qPrintable(QString::number(*Extinct)));
    // The frame stopped at the tick the last beast died, and the run goes on as without the
    // time-lapse: its timer runs, a tick an event, food alone.
    QCOMPARE(Form.Ticks(), *Extinct);
    QCOMPARE(Form.World().CountBeasts(), 0);
    QVERIFY(Control<QPushButton>(Form, "Button4")->isVisible());
    QVERIFY(!Control<QPushButton>(Form, "Button3")->isVisible());
    for (int Event = 0; Event < 700; ++Event)
        Form.Timer1Timer();
    QCOMPARE(Form.Ticks(), *Extinct + 700);
    History.Refresh();
    QCOMPARE(TextOf(History, "MrcaLabel"), QStringLiteral("Alle Tiere sind ausgestorben (Takt %1).")
                                               .arg(wimmelfeld::charts::GroupedNumber(*Extinct)));
    // The chart ends at that tick; the saved history has every row.
    QVERIFY(History.RowsUpToNow().back().Tick > *Extinct);
    const std::vector<wimmelfeld::TStatisticsRow> Rows = History.ChartRows();
    QCOMPARE(Rows.back().Tick, *Extinct);
    QCOMPARE(Rows.back().Stats.Population, 0);
    QVERIFY(Rows[Rows.size() - 2].Stats.Population > 0);

    // "Neu" brings beasts back, and the label its common ancestor.
    Form.ApplyConditions(wimmelfeld::TConditions{});
    Form.Button1Click();
    QCOMPARE(Form.Run().ExtinctAt(), std::nullopt);
    History.Refresh();
    QVERIFY(TextOf(History, "MrcaLabel").startsWith(QStringLiteral("Gemeinsamer Vorfahr")));
}

void HistoryStateTest::changeLinesAreNamedAndTheConditionsLineStays() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    Form.World().Randomize(7);
    Form.Button1Click();
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    auto* Line = Control<QLabel>(History, "ConditionsLabel");
    QCOMPARE(Line->text(), QStringLiteral("Bedingungen: Grundeinstellung"));
    QVERIFY(Line->isVisible());
    const int Top = Control(History, "Chart")->y();

    for (int Tick = 0; Tick < 300; ++Tick)
        Form.Timer1Timer();
    wimmelfeld::TConditions Changed;
    Changed.FoodEnergy = 30;
    Changed.GardenRadius = 20;
    Form.ApplyConditions(Changed);
    for (int Tick = 0; Tick < 300; ++Tick)
        Form.Timer1Timer();
    // A new world's condition waits for "Neu" and draws no line.
    Changed.SeedBeasts = 40;
    Form.ApplyConditions(Changed);
    for (int Tick = 0; Tick < 300; ++Tick)
        Form.Timer1Timer();
    History.Refresh();
    auto* Chart = Control<TEvolutionChart>(History, "Chart");
    QCOMPARE(History.ChangeTicks(), std::vector<std::uint64_t>{300});
    const QString Named = QStringLiteral("Gartenradius 49 → 20, Futterenergie 40 → 30");
    QCOMPARE(History.ChangeNames(), QStringList{Named});
    // A line in each plot, each with the name.
    QCOMPARE(Chart->MarkerToolTips(), QStringList({Named, Named, Named}));
    QVERIFY2(Line->text().endsWith(QStringLiteral("; bei „Neu“: Starttiere 40")),
             qPrintable(Line->text()));
    // Back to the defaults the line stays where it was.
    Form.ApplyConditions(wimmelfeld::TConditions{});
    History.Refresh();
    QCoreApplication::processEvents();
    QCOMPARE(Line->text(), QStringLiteral("Bedingungen: Grundeinstellung"));
    QCOMPARE(Control(History, "Chart")->y(), Top);
}

void HistoryStateTest::coalescenceMarksAreThinnedNewestFirst() {
    TEvolutionChart Chart;
    Chart.resize(600, 500);
    std::vector<wimmelfeld::TStatisticsRow> Rows;
    for (std::uint64_t Tick = 0; Tick <= 100'000; Tick += 100) {
        wimmelfeld::TStatisticsRow Row;
        Row.Tick = Tick;
        Row.Stats.Population = 30;
        Rows.push_back(Row);
    }
    Chart.SetRows(Rows);
    // A change of the common ancestor every 100 ticks: a thousand in some 400 pixels.
    std::vector<std::uint64_t> Marks;
    for (std::uint64_t Tick = 100; Tick <= 100'000; Tick += 100)
        Marks.push_back(Tick);
    Chart.SetCoalescences(Marks);
    const QList<qreal> Places = Chart.CoalescencePlaces();
    QVERIFY(Places.size() > 20 && Places.size() < 200);
    for (qsizetype I = 1; I < Places.size(); ++I)
        QVERIFY2(Places[I] - Places[I - 1] >= 4, qPrintable(QString::number(Places[I - 1])));
    // The newest at the plot's right end.
    Chart.SetCoalescences(std::vector<std::uint64_t>{100'000});
    QCOMPARE(Chart.CoalescencePlaces().size(), 1);
    const qreal Newest = Chart.CoalescencePlaces()[0];
    Chart.SetCoalescences(Marks);
    QCOMPARE(Chart.CoalescencePlaces().back(), Newest);
    // Marks far apart all stay.
    Chart.SetCoalescences(std::vector<std::uint64_t>{10'000, 50'000, 90'000});
    QCOMPARE(Chart.CoalescencePlaces().size(), 3);
}

void HistoryStateTest::fileDialogsSpeakGermanAndStartInTheLastFolder() {
    QVERIFY(LoadQtGerman(*qApp));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Speichern"));
    QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QStringLiteral("Look in:"));

    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    QTemporaryDir Folder;
    QStringList Seen;
    // The dialog of each click: its folder and its buttons seen, then a file chosen in Folder
    // (the first time) or the dialog cancelled.
    const auto Answer = [&](bool Choose) {
        QTimer::singleShot(0, [&, Choose] {
            auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (Dialog == nullptr) {
                Seen << QStringLiteral("no dialog");
                return;
            }
            Seen << Dialog->directory().absolutePath();
            for (const QPushButton* Button :
                 Dialog->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
                Seen << Button->text().remove(QLatin1Char('&'));
            if (Choose) {
                Dialog->selectFile(QDir(Folder.path()).filePath(QStringLiteral("v.csv")));
                QMetaObject::invokeMethod(Dialog, "accept");
            } else
                Dialog->reject();
        });
    };
    Answer(true);
    QTest::mouseClick(Control(History, "SaveHistoryButton"), Qt::LeftButton);
    QVERIFY(QFile::exists(QDir(Folder.path()).filePath(QStringLiteral("v.csv"))));
    Answer(false);
    QTest::mouseClick(Control(History, "SaveHistoryButton"), Qt::LeftButton);
    // Another kind of file keeps its own folder: not this one.
    Answer(false);
    QTest::mouseClick(Control(History, "SavePictureButton"), Qt::LeftButton);
    QCOMPARE(Seen.size(), 9);
    QCOMPARE(Seen[3], QFileInfo(Folder.path()).absoluteFilePath());
    QVERIFY2(Seen.contains(QStringLiteral("Speichern")), qPrintable(Seen.join(QLatin1Char('|'))));
    QVERIFY(Seen.contains(QStringLiteral("Abbrechen")));
    QVERIFY(Seen[6] != Seen[3]);
}

QTEST_MAIN(HistoryStateTest)
#include "HistoryStateTest.moc"
