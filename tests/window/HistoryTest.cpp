// The history window "Verlauf" and the time-lapse: opening and closing, the history that
// follows the run and starts anew with "Neu", many ticks per timer event, and saving.
#include "WindowTest.h"

#include "WorldFileRefusal.h"

#include "ChartScale.h"
#include "EvolutionChart.h"
#include "HistoryWindow.h"
#include "StatisticsCsv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using namespace windowtest;
using wimmelfeld::charts::GroupedNumber;

namespace {

// Steps a world of its own exactly as the window does: Seed, "Neu", Ticks ticks.
void SteppedAlongside(wimmelfeld::TWorld& Reference, std::uint32_t Seed, std::uint64_t Ticks) {
    Reference.Randomize(Seed);
    Reference.NewWorld();
    for (std::uint64_t Tick = 0; Tick < Ticks; ++Tick)
        Reference.StepWorld();
}

QStringList Entries(const QTemporaryDir& Dir) {
    return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    void verlaufButtonLiesInTheCommandColumn();
    void verlaufAndF2OpenASeparateWindow();
    void historyFollowsTheRunAndNeuStartsItAnew();
    void reopeningShowsWhatWasCollectedMeanwhile();
    void boundedAfterALongRun();
    void timeLapseRunsManyTicksPerTimerEventOnTheSameWorld();
    void timeLapseTogglesFromBothWindows();
    void commandsKeepTheirMeaningInTimeLapse();
    void inspectionShowsTheLastTickRun();
    void savesTheThreeFiles();
    void turnViewSwitchChangesOnlyTheTurnPanels();
    void unwritablePathsLeaveNothingBehind_data();
    void unwritablePathsLeaveNothingBehind();
    void pathsAreShownCutAndEscaped_data();
    void pathsAreShownCutAndEscaped();

private:
    // A new world from Seed, waiting, as "Neu" makes it.
    static void NewWorld(TForm1& Form, std::uint32_t Seed) {
        Form.World().Randomize(Seed);
        Form.Button1Click();
    }
};

void HistoryTest::verlaufButtonLiesInTheCommandColumn() {
    TForm1 Form;
    auto* Button8 = Control<QPushButton>(Form, "Button8");
    QCOMPARE(Button8->geometry(), QRect(840, 368, 121, 33));
    QCOMPARE(Button8->text(), QStringLiteral("Verlauf"));
}

void HistoryTest::verlaufAndF2OpenASeparateWindow() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    THistoryWindow& History = Form.HistoryWindow();
    QVERIFY(!History.isVisible());
    // F2 works on the information page too, before the simulation screen was ever shown.
    QTest::keyClick(&Form, Qt::Key_F2);
    QVERIFY(History.isVisible());
    QVERIFY(History.isWindow());
    QVERIFY(History.windowModality() == Qt::NonModal);
    QVERIFY(History.minimumSize() != History.maximumSize()); // resizable
    QVERIFY(History.windowTitle().startsWith(QStringLiteral("Verlauf")));
    History.close();
    QVERIFY(!History.isVisible());
    CLICK(Form, "Button7");
    CLICK(Form, "Button8");
    QVERIFY(History.isVisible());
    // The main window keeps working beside it.
    CLICK(Form, "Button1");
    QCOMPARE(Form.World().CountBeasts(), 20);
}

void HistoryTest::historyFollowsTheRunAndNeuStartsItAnew() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    NewWorld(Form, 7);
    QCOMPARE(Form.Ticks(), 0u);
    QCOMPARE(Form.History().Rows().size(), 1u);
    QCOMPARE(Form.History().Rows()[0].Tick, 0u);
    QCOMPARE(Form.History().Rows()[0].Stats.Population, 20);

    const std::uint64_t Stride = Form.History().Stride();
    for (std::uint64_t Tick = 0; Tick < 3 * Stride + 7; ++Tick)
        Form.Timer1Timer();
    QCOMPARE(Form.Ticks(), 3 * Stride + 7);
    const auto& Rows = Form.History().Rows();
    QCOMPARE(Rows.size(), 4u);
    wimmelfeld::TWorld Reference;
    SteppedAlongside(Reference, 7, 2 * Stride);
    QCOMPARE(Rows[2].Tick, 2 * Stride);
    QCOMPARE(
        wimmelfeld::StatisticsRow(Rows[2]),
        wimmelfeld::StatisticsRow(Rows[0].Seed, 2 * Stride, wimmelfeld::MeasureWorld(Reference)));

    THistoryWindow& History = Form.HistoryWindow();
    CLICK(Form, "Button8");
    // The live row for the current tick follows the history's own rows.
    const auto Shown = History.RowsUpToNow();
    QCOMPARE(Shown.size(), 5u);
    QCOMPARE(Shown.back().Tick, 3 * Stride + 7);
    QCOMPARE(Shown.back().Stats.Population, Form.World().CountBeasts());
    const QString Expected = QStringLiteral("Takt: ") + GroupedNumber(3 * Stride + 7);
    QCOMPARE(Control<QLabel>(History, "TickLabel")->text(), Expected);
    QCOMPARE(Control<QLabel>(History, "CountLabel")->text(),
             QStringLiteral("Anzahl: %1").arg(Form.World().CountBeasts()));
    // While shown, it follows the run on its own.
    for (int Tick = 0; Tick < 5; ++Tick)
        Form.Timer1Timer();
    QTRY_COMPARE(Control<QLabel>(History, "TickLabel")->text(),
                 QStringLiteral("Takt: ") + GroupedNumber(3 * Stride + 12));

    CLICK(Form, "Button1"); // "Neu" empties the history and starts it at tick 0
    QCOMPARE(Form.Ticks(), 0u);
    QCOMPARE(Form.History().Rows().size(), 1u);
    QCOMPARE(Control<QLabel>(History, "TickLabel")->text(), QStringLiteral("Takt: 0"));
}

void HistoryTest::reopeningShowsWhatWasCollectedMeanwhile() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    NewWorld(Form, 3);
    THistoryWindow& History = Form.HistoryWindow();
    Form.Button8Click();
    History.close();
    const std::uint64_t Stride = Form.History().Stride();
    for (std::uint64_t Tick = 0; Tick < 2 * Stride; ++Tick)
        Form.Timer1Timer();
    // Closing changed nothing of the run: the window's world is the one stepped alongside.
    wimmelfeld::TWorld Reference;
    SteppedAlongside(Reference, 3, 2 * Stride);
    for (int Slot = 1; Slot <= wimmelfeld::MaxBeasts; ++Slot)
        QCOMPARE(Form.World().Beasts[Slot], Reference.Beasts[Slot]);
    Form.Button8Click();
    QCOMPARE(Control<QLabel>(History, "TickLabel")->text(),
             QStringLiteral("Takt: ") + GroupedNumber(2 * Stride));
    QCOMPARE(History.RowsUpToNow().size(), 3u);
}

void HistoryTest::boundedAfterALongRun() {
    // Grouping by thousands with narrow no-break spaces, as the tick count shows.
    QCOMPARE(GroupedNumber(0), QStringLiteral("0"));
    QCOMPARE(GroupedNumber(999), QStringLiteral("999"));
    QCOMPARE(GroupedNumber(1000), QStringLiteral("1\u202F000"));
    QCOMPARE(GroupedNumber(123456), QStringLiteral("123\u202F456"));
    QCOMPARE(GroupedNumber(10000000), QStringLiteral("10\u202F000\u202F000"));
    // Exact to the last tick a run counts, beyond what a double holds.
    QCOMPARE(GroupedNumber(wimmelfeld::MaxTicks),
             QStringLiteral("9\u202F223\u202F372\u202F036\u202F854\u202F775\u202F808"));

    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    NewWorld(Form, 7);
    Form.SetTimeLapse(true);
    while (Form.Ticks() < 400000)
        Form.Timer1Timer();
    const auto& Rows = Form.History().Rows();
    QVERIFY(Rows.size() <= wimmelfeld::THistory::DefaultCapacity);
    QCOMPARE(Rows.front().Tick, 0u);
    QVERIFY(Rows.back().Tick + Form.History().Stride() > Form.Ticks());
    // The shown window redraws the whole history without trouble.
    Form.Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&Form.HistoryWindow()));
    QCOMPARE(Form.HistoryWindow().RowsUpToNow().back().Tick, Form.Ticks());
}

void HistoryTest::timeLapseRunsManyTicksPerTimerEventOnTheSameWorld() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    NewWorld(Form, 11);
    Form.Timer1Timer();
    QCOMPARE(Form.Ticks(), 1u); // off: one tick per timer event
    Form.SetTimeLapse(true);
    Form.Timer1Timer();
    const std::uint64_t Ticks = Form.Ticks();
    QVERIFY2(Ticks > 2, qPrintable(QString::number(Ticks)));
    Form.SetTimeLapse(false);
    Form.Timer1Timer();
    QCOMPARE(Form.Ticks(), Ticks + 1);
    // The time-lapse drives the same world: the run is the one stepped tick by tick.
    wimmelfeld::TWorld Reference;
    SteppedAlongside(Reference, 11, Ticks + 1);
    for (int Slot = 1; Slot <= wimmelfeld::MaxBeasts; ++Slot)
        QCOMPARE(Form.World().Beasts[Slot], Reference.Beasts[Slot]);
    QVERIFY(std::memcmp(Form.World().Picture.NativeData(), Reference.Picture.NativeData(),
                        sizeof(wimmelfeld::TNativePixel) * wimmelfeld::FieldWidth *
                            wimmelfeld::FieldHeight) == 0);
    // And the field shows the last tick run.
    QCOMPARE(OnScreen(Control(Form, "Image1")), FieldAsShown(Form));
}

void HistoryTest::timeLapseTogglesFromBothWindows() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    THistoryWindow& History = Form.HistoryWindow();
    auto* Box = Control<QCheckBox>(History, "TimeLapseBox");
    QCOMPARE(Box->text(), QStringLiteral("Zeitraffer"));
    QVERIFY(!Form.TimeLapse());
    QTest::keyClick(&Form, Qt::Key_F3);
    QVERIFY(Form.TimeLapse());
    QVERIFY(Box->isChecked());
    Form.Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    QTest::keyClick(&History, Qt::Key_F3);
    QVERIFY(!Form.TimeLapse());
    QVERIFY(!Box->isChecked());
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    QVERIFY(Form.TimeLapse());
}

void HistoryTest::commandsKeepTheirMeaningInTimeLapse() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    Form.SetTimeLapse(true);
    CLICK(Form, "Button7");
    auto* Timer1 = Control<QTimer>(Form, "Timer1");
    const auto Seen = [&Form] {
        QWidget* Top = TopAt(Form, CentreOf(Form, Control(Form, "Button3")));
        return Top ? Top->objectName() : QString();
    };
    CLICK(Form, "Button1");
    QVERIFY(!Timer1->isActive());
    QCOMPARE(Seen(), QStringLiteral("Button3"));
    CLICK(Form, "Button3");
    QVERIFY(Timer1->isActive());
    QCOMPARE(Seen(), QStringLiteral("Button4"));
    QVERIFY(!Control(Form, "Memo1")->isVisible());
    CLICK(Form, "Button4");
    QVERIFY(!Timer1->isActive());
    QCOMPARE(Seen(), QStringLiteral("Button3"));
    QVERIFY(Control(Form, "Memo1")->isVisible());
    // The speed bar still sets the timer's interval.
    Control<QScrollBar>(Form, "ScrollBar1")->setValue(200);
    QCOMPARE(Timer1->interval(), 1);
}

void HistoryTest::inspectionShowsTheLastTickRun() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    NewWorld(Form, 5);
    CLICK(Form, "Button3");
    // Running, but with no timer event of its own during the click: the events are sent here.
    Control<QTimer>(Form, "Timer1")->setInterval(3'600'000);
    Form.SetTimeLapse(true);
    Form.Timer1Timer();
    QVERIFY(Form.Ticks() > 2);
    const wimmelfeld::TBeast Beast = Form.World().Beasts[1];
    QTest::mouseClick(Control(Form, "Image1"), Qt::LeftButton, {}, QPoint(Beast.X, Beast.Y));
    QVERIFY(Control(Form, "Panel1")->isVisible());
    // Slot 1 may share its place with another beast; the last in slot order is shown.
    int Shown = 0;
    for (int Slot = 1; Form.World().Beasts.Occupied(Slot); ++Slot) {
        const auto& B = Form.World().Beasts[Slot];
        if (std::abs(B.X - Beast.X) <= 1 && std::abs(B.Y - Beast.Y) <= 1)
            Shown = Slot;
    }
    QCOMPARE(Control<QLabel>(Form, "Label5")->text(),
             QString::number(Form.World().Beasts[Shown].Age));
}

void HistoryTest::savesTheThreeFiles() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    NewWorld(Form, 7);
    for (int Tick = 0; Tick < 260; ++Tick)
        Form.Timer1Timer();
    THistoryWindow& History = Form.HistoryWindow();
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());

    // The history as the runner's CSV: the same rows at the same ticks, the current one last.
    const QString Csv = Dir.filePath(QStringLiteral("verlauf.csv"));
    QCOMPARE(History.SaveHistoryTo(Csv), std::nullopt);
    QFile CsvFile(Csv);
    QVERIFY(CsvFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> Lines = CsvFile.readAll().split('\n');
    QCOMPARE(Lines.front(), QByteArray(wimmelfeld::StatisticsHeader));
    const auto Rows = History.RowsUpToNow();
    QCOMPARE(Lines.size(), qsizetype(Rows.size()) + 2); // header, rows, the empty rest
    QCOMPARE(Rows.back().Tick, 260u);
    wimmelfeld::TWorld Reference;
    SteppedAlongside(Reference, 7, 260);
    QCOMPARE(Lines[Lines.size() - 2] + '\n',
             QByteArray::fromStdString(wimmelfeld::StatisticsRow(
                 Rows.back().Seed, 260, wimmelfeld::MeasureWorld(Reference))));

    // The field as the runner's PNG.
    const QString Png = Dir.filePath(QStringLiteral("feld.png"));
    QCOMPARE(History.SavePictureTo(Png), std::nullopt);
    const QImage Field(Png);
    QCOMPARE(Field.size(), QSize(wimmelfeld::FieldWidth, wimmelfeld::FieldHeight));
    QCOMPARE(Field.convertToFormat(QImage::Format_RGB32), FieldAsShown(Form));

    // The chart as SVG (XML with the panels' axis titles) and as PNG.
    const QString Svg = Dir.filePath(QStringLiteral("diagramm.svg"));
    QCOMPARE(History.SaveChartTo(Svg), std::nullopt);
    QFile SvgFile(Svg);
    QVERIFY(SvgFile.open(QIODevice::ReadOnly));
    const QByteArray SvgBytes = SvgFile.readAll();
    QXmlStreamReader Xml(SvgBytes);
    while (!Xml.atEnd())
        Xml.readNext();
    QVERIFY2(!Xml.hasError(), qPrintable(Xml.errorString()));
    for (const char* Title : {"Takt", "Anzahl", "Chance in %"})
        QVERIFY2(SvgBytes.contains(Title), Title);
    const QString ChartPng = Dir.filePath(QStringLiteral("diagramm.PNG"));
    QCOMPARE(History.SaveChartTo(ChartPng), std::nullopt);
    QVERIFY(!QImage(ChartPng).isNull());
}

void HistoryTest::turnViewSwitchChangesOnlyTheTurnPanels() {
    using TPanel = TEvolutionChart::TPanel;
    using wimmelfeld::charts::TTurnMeasure;
    using wimmelfeld::charts::TTurnView;
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    NewWorld(Form, 7);
    for (int Tick = 0; Tick < 5000; ++Tick)
        Form.Timer1Timer();
    CLICK(Form, "Button8");
    THistoryWindow& History = Form.HistoryWindow();
    auto* Chart = Control<TEvolutionChart>(History, "Chart");
    QVERIFY(Control<QRadioButton>(History, "MeansButton")->isChecked());
    QVERIFY(!Control<QCheckBox>(History, "PooledBox")->isChecked());
    History.Refresh();
    const QImage Before = Chart->grab().toImage();
    const auto Population = Chart->LinePieces(TPanel::Population, 0);
    QCOMPARE(Chart->Title(TPanel::Garden), QStringLiteral("Drehungen im Garten"));

    CLICK(History, "SharesButton");
    QCOMPARE(Chart->TurnView(), (TTurnView{TTurnMeasure::Shares, false}));
    QCOMPARE(Chart->Title(TPanel::Field), QStringLiteral("Gewohnheiten auf dem offenen Feld"));
    QCOMPARE(Chart->LinePieces(TPanel::Population, 0), Population);
    // The world's own shares, stacked: the last row's lowest layer is its share of 60 Grad,
    // the top one reaches 100.
    const std::vector<wimmelfeld::TStatisticsRow> Rows = History.RowsUpToNow();
    QVERIFY(Rows.back().Stats.OnField() > 0);
    QCOMPARE(Chart->LinePieces(TPanel::Field, 0).back().back().y(),
             Rows.back().Stats.FieldHabit[0]);
    QCOMPARE(Chart->LinePieces(TPanel::Field, 5).back().back().y(), 100.0);
    QVERIFY(!Chart->Shown(TPanel::Angle));

    CLICK(History, "PooledBox");
    QCOMPARE(Chart->TurnView(), (TTurnView{TTurnMeasure::Shares, true}));
    QVERIFY(Chart->Shown(TPanel::Angle));
    QCOMPARE(Chart->LegendNames(TPanel::Garden).size(), 4);
    QCOMPARE(Chart->LinePieces(TPanel::Angle, 1).back().back().y(),
             wimmelfeld::MeanTurningAngle(Rows.back().Stats.FieldTurnMean));
    QCOMPARE(Chart->LinePieces(TPanel::Population, 0), Population);
    // "Diagramm speichern" writes the view that is shown.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("verlauf.svg"));
    QVERIFY(!History.SaveChartTo(Path));
    QFile Saved(Path);
    QVERIFY(Saved.open(QIODevice::ReadOnly));
    const QByteArray Svg = Saved.readAll();
    QVERIFY(Svg.contains("Mittlerer Drehwinkel"));
    QVERIFY(Svg.contains("Gewohnheiten im Garten"));

    // Back to the means of six turns: the drawing of before.
    CLICK(History, "MeansButton");
    CLICK(History, "PooledBox");
    QCOMPARE(Chart->TurnView(), TTurnView{});
    QCOMPARE(Chart->grab().toImage(), Before);
}

void HistoryTest::unwritablePathsLeaveNothingBehind_data() {
    QTest::addColumn<QString>("Kind"); // which of the four commands
    QTest::addColumn<QString>("Name"); // inside a scratch folder that holds an empty "ordner"
    QTest::addColumn<QString>("Reason");
    const QString Missing = QString::fromStdString(wimmelfeld::SystemErrorReason(ENOENT));
    const QString IsDir = QString::fromStdString(wimmelfeld::SystemErrorReason(EISDIR));
    QTest::newRow("history into a missing folder") << "history"
                                                   << "fehlt/v.csv" << Missing;
    QTest::newRow("picture onto a folder") << "picture"
                                           << "ordner" << IsDir;
    QTest::newRow("chart into a missing folder") << "chart"
                                                 << "fehlt/d.svg" << Missing;
    QTest::newRow("chart onto a folder named .svg") << "chart"
                                                    << "ordner.svg" << IsDir;
    QTest::newRow("chart of an unknown kind") << "chart"
                                              << "d.txt"
                                              << "Endung";
    QTest::newRow("world into a missing folder") << "world"
                                                 << "fehlt/welt.png" << Missing;
    QTest::newRow("world onto a folder") << "world"
                                         << "ordner" << IsDir;
    // A named pipe that no program reads: refused at once, not waited on.
    const QString NoReader = QStringLiteral("benannte Pipe, aus der kein Programm liest");
    for (const char* Kind : {"history", "picture", "chart", "world"})
        QTest::newRow(qPrintable(QStringLiteral("%1 into a pipe without reader").arg(Kind)))
            << Kind << (QStringLiteral("rohr-") + Kind + QStringLiteral(".svg")) << NoReader;
}

void HistoryTest::unwritablePathsLeaveNothingBehind() {
    QFETCH(QString, Kind);
    QFETCH(QString, Name);
    QFETCH(QString, Reason);
    TForm1 Form;
    NewWorld(Form, 1);
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("ordner")));
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("ordner.svg")));
    const QString Path = Dir.filePath(Name);
    const bool Pipe = Name.startsWith(QLatin1String("rohr"));
    if (Pipe)
        QVERIFY(mkfifo(QFile::encodeName(Path).constData(), 0600) == 0);
    const QStringList Before = Entries(Dir);
    // A save that waits for a reader fails the test instead of hanging it.
    TPipeWatchdog Watchdog(Pipe ? Path : QString(), TPipeWatchdog::TEnd::Reader);
    THistoryWindow& History = Form.HistoryWindow();
    const std::optional<QString> Fault =
        Kind == QLatin1String("history")   ? History.SaveHistoryTo(Path)
        : Kind == QLatin1String("picture") ? History.SavePictureTo(Path)
        : Kind == QLatin1String("world")   ? History.SaveWorldTo(Path)
                                           : History.SaveChartTo(Path);
    QVERIFY2(!Watchdog.Done(), "the save waited for a reader of the named pipe");
    QVERIFY(Fault.has_value());
    QVERIFY2(Fault->contains(Path), qPrintable(*Fault));
    QVERIFY2(Fault->contains(Reason), qPrintable(*Fault));
    QCOMPARE(Entries(Dir), Before);
    QVERIFY(QDir(Dir.filePath(QStringLiteral("ordner"))).isEmpty());
    QVERIFY(QDir(Dir.filePath(QStringLiteral("ordner.svg"))).isEmpty());
}

// A name from the file dialog may hold any character: the message shows control characters
// as escapes and a long name by its start and end, as the programs' messages do.
void HistoryTest::pathsAreShownCutAndEscaped_data() {
    QTest::addColumn<QString>("Kind");  // saving the chart or the history, or loading a world
    QTest::addColumn<QString>("Name");  // inside a scratch folder
    QTest::addColumn<QString>("Shown"); // the end of the path in the message
    QTest::newRow("chart of an unknown kind") << "chart"
                                              << "d\r\x1b[31m.txt"
                                              << "/d\\r\\x1b[31m.txt";
    QTest::newRow("history into a missing folder") << "history"
                                                   << "fehlt\t/v.csv"
                                                   << "/fehlt\\t/v.csv";
    QTest::newRow("world from a missing file") << "load"
                                               << "welt\n.png"
                                               << "/welt\\n.png";
    QTest::newRow("a long name") << "chart" << QString(200, QLatin1Char('x')) + ".txt"
                                 << "..." + QString(53, QLatin1Char('x')) + ".txt";
}

void HistoryTest::pathsAreShownCutAndEscaped() {
    QFETCH(QString, Kind);
    QFETCH(QString, Name);
    QFETCH(QString, Shown);
    TForm1 Form;
    NewWorld(Form, 1);
    QTemporaryDir Dir;
    const QString Path = Dir.path() + "/" + Name;
    THistoryWindow& History = Form.HistoryWindow();
    const std::optional<QString> Fault = Kind == QLatin1String("chart") ? History.SaveChartTo(Path)
                                         : Kind == QLatin1String("history")
                                             ? History.SaveHistoryTo(Path)
                                             : Form.LoadWorldFrom(Path);
    QVERIFY(Fault.has_value());
    QVERIFY2(Fault->contains(Shown + QStringLiteral("“")), qPrintable(*Fault));
    QVERIFY2(!Fault->contains(Name), qPrintable(*Fault));
    QCOMPARE(Entries(Dir), QStringList());
}

QTEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
