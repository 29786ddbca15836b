// Saving and loading a world in the window: the two commands of the history window, a loaded
// run that goes on exactly where the saved one was, the state the window is in after a load,
// and files that are refused without changing anything.
#include "WindowTest.h"

#include "WorldFileRefusal.h"

#include "ChartScale.h"
#include "EvolutionChart.h"
#include "HistoryWindow.h"
#include "PngWriter.h"
#include "StatisticsCsv.h"
#include "WorldFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

using namespace windowtest;
using wimmelfeld::charts::GroupedNumber;

namespace {

// What a load must bring back and what a refused file must leave alone: every slot of the
// table, the last turn, the raster, the ticks and the history (rows as CSV lines, which name
// every field, and the stride that decides where the next row falls).
struct TRunState {
    std::vector<wimmelfeld::TBeast> Beasts;
    int LastTurn = 0;
    std::vector<wimmelfeld::TNativePixel> Raster;
    std::uint64_t Ticks = 0;
    QStringList Rows;
    std::uint64_t Stride = 0;
};

TRunState StateOf(TForm1& Form) {
    TRunState State;
    const wimmelfeld::TWorld& World = Form.World();
    for (int Slot = 1; Slot <= wimmelfeld::MaxBeasts; ++Slot)
        State.Beasts.push_back(World.Beasts[Slot]);
    State.LastTurn = World.LastTurn;
    const wimmelfeld::TNativePixel* Raster = World.Picture.NativeData();
    State.Raster.assign(Raster, Raster + wimmelfeld::FieldWidth * wimmelfeld::FieldHeight);
    State.Ticks = Form.Ticks();
    for (const wimmelfeld::TStatisticsRow& Row : Form.History().Rows())
        State.Rows << QString::fromStdString(wimmelfeld::StatisticsRow(Row));
    State.Stride = Form.History().Stride();
    return State;
}

// The first difference between two states in words; empty when they agree.
QString Difference(const TRunState& Actual, const TRunState& Expected) {
    if (Actual.Ticks != Expected.Ticks)
        return QStringLiteral("ticks %1, expected %2").arg(Actual.Ticks).arg(Expected.Ticks);
    for (std::size_t I = 0; I < Expected.Beasts.size(); ++I)
        if (!(Actual.Beasts[I] == Expected.Beasts[I]))
            return QStringLiteral("slot %1 differs").arg(I + 1);
    if (Actual.LastTurn != Expected.LastTurn)
        return QStringLiteral("last turn %1, expected %2")
            .arg(Actual.LastTurn)
            .arg(Expected.LastTurn);
    for (std::size_t I = 0; I < Expected.Raster.size(); ++I)
        if (Actual.Raster[I] != Expected.Raster[I])
            return QStringLiteral("pixel (%1, %2) differs")
                .arg(I % wimmelfeld::FieldWidth)
                .arg(I / wimmelfeld::FieldWidth);
    if (Actual.Stride != Expected.Stride)
        return QStringLiteral("stride %1, expected %2").arg(Actual.Stride).arg(Expected.Stride);
    if (Actual.Rows != Expected.Rows)
        return QStringLiteral("history rows:\n%1\nexpected:\n%2")
            .arg(Actual.Rows.join(QString()), Expected.Rows.join(QString()));
    return QString();
}

// A new world from Seed, waiting, as "Neu" makes it.
void NewWorld(TForm1& Form, std::uint32_t Seed) {
    Form.World().Randomize(Seed);
    Form.Button1Click();
}

void Run(TForm1& Form, int Ticks) {
    for (int Tick = 0; Tick < Ticks; ++Tick)
        Form.Timer1Timer();
}

// The button seen where "Weiter" and "Pause" share their place ("" for none of the two).
QString SeenInTheSharedPlace(TForm1& Form) {
    QWidget* Top = TopAt(Form, CentreOf(Form, Control(Form, "Button3")));
    const QString Name = Top ? Top->objectName() : QString();
    return Name == QLatin1String("Button3") || Name == QLatin1String("Button4") ? Name : QString();
}

bool WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

QByteArray ReadBytes(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

} // namespace

class WorldFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsLieWithTheSaveCommands();
    void loadedRunGoesOnExactly_data();
    void loadedRunGoesOnExactly();
    void loadWaitsForWeiter_data();
    void loadWaitsForWeiter();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void everyRefusalIsNamedInGerman();
    void historyWindowAsksTheMainWindowToLoad();
    void chartShowsEachLoadedHistory();
    void fileWithoutHistoryStartsOne();
    void runStopsAtTheLastTickItCounts_data();
    void runStopsAtTheLastTickItCounts();

private:
    QTemporaryDir Dir;
    // A world saved after SavedTicks ticks of seed 7, and what its window showed then.
    static constexpr int SavedTicks = 1234;
    QString SavedPath;
    TRunState Saved;
    int SavedCount = 0;
};

void WorldFileTest::initTestCase() {
    QVERIFY(Dir.isValid());
    TForm1 Form;
    NewWorld(Form, 7);
    Run(Form, SavedTicks);
    SavedPath = Dir.filePath(QStringLiteral("welt.png"));
    QCOMPARE(Form.HistoryWindow().SaveWorldTo(SavedPath), std::nullopt);
    Saved = StateOf(Form);
    SavedCount = Form.World().CountBeasts();
    // The checks of the population display below can fail only if the count moved from the 20
    // that "Neu" shows.
    QVERIFY(SavedCount != 20);
}

void WorldFileTest::buttonsLieWithTheSaveCommands() {
    TForm1 Form;
    THistoryWindow& History = Form.HistoryWindow();
    History.show();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    const struct {
        const char* Name;
        QString Text;
    } World[] = {{"SaveWorldButton", QStringLiteral("Welt speichern …")},
                 {"LoadWorldButton", QStringLiteral("Welt laden …")}};
    for (const auto& Expected : World) {
        auto* Button = Control<QPushButton>(History, Expected.Name);
        QCOMPARE(Button->text(), Expected.Text);
        QVERIFY(!Button->toolTip().isEmpty());
    }
    // One row with the other save commands, at the designed size and at the smallest the
    // window can be made: each button whole, inside the window, beside the next.
    const char* Row[] = {"SaveHistoryButton", "SavePictureButton", "SaveChartButton",
                         "SaveWorldButton", "LoadWorldButton"};
    for (const QSize Size : {History.size(), History.minimumSize()}) {
        History.resize(Size);
        QTRY_COMPARE(History.size(), Size);
        QCoreApplication::processEvents();
        const QPushButton* Before = nullptr;
        for (const char* Name : Row) {
            const auto* Button = Control<QPushButton>(History, Name);
            const QString Where = QStringLiteral("%1 at %2 x %3: %4 x %5 at (%6, %7)")
                                      .arg(QLatin1String(Name))
                                      .arg(Size.width())
                                      .arg(Size.height())
                                      .arg(Button->width())
                                      .arg(Button->height())
                                      .arg(Button->x())
                                      .arg(Button->y());
            QVERIFY2(Button->isVisible(), qPrintable(Where));
            QVERIFY2(History.rect().contains(Button->geometry()), qPrintable(Where));
            QVERIFY2(Button->width() >= Button->sizeHint().width(), qPrintable(Where));
            if (Before != nullptr) {
                QVERIFY2(Button->y() == Before->y(), qPrintable(Where));
                QVERIFY2(Button->x() > Before->geometry().right(), qPrintable(Where));
            }
            Before = Button;
        }
    }
}

// Saved after Ticks ticks of Seed, loaded, then Then more ticks run by the window's own timer
// event: the same table, last turn, picture and history as the window that saved it and ran on.
// Into: "fresh" loads into a new window; "same" into the saving window after "Neu" and other
// ticks, so that nothing of what was there before survives the load.
void WorldFileTest::loadedRunGoesOnExactly_data() {
    QTest::addColumn<int>("Seed");
    QTest::addColumn<int>("Ticks");
    QTest::addColumn<int>("Then");
    QTest::addColumn<QString>("Into");
    QTest::addColumn<bool>("TimeLapse");
    QTest::newRow("right after Neu") << 3 << 0 << 150 << "fresh" << false;
    QTest::newRow("between history rows") << 7 << 257 << 250 << "fresh" << false;
    QTest::newRow("on a history row, into the same window") << 11 << 300 << 120 << "same" << false;
    QTest::newRow("between rows, into the same window") << 5 << 141 << 333 << "same" << false;
    QTest::newRow("the saver runs on in time-lapse") << 9 << 420 << 0 << "fresh" << true;
    // Past DefaultCapacity rows of DefaultBaseStride ticks.
    QTest::newRow("after the history thinned out") << 13 << 205'123 << 500 << "fresh" << false;
}

void WorldFileTest::loadedRunGoesOnExactly() {
    QFETCH(int, Seed);
    QFETCH(int, Ticks);
    QFETCH(int, Then);
    QFETCH(QString, Into);
    QFETCH(bool, TimeLapse);
    const QString Path = Dir.filePath(QStringLiteral("lauf.png"));

    TForm1 Saver;
    QVERIFY(ShowRestored(Saver));
    CLICK(Saver, "Button7");
    NewWorld(Saver, std::uint32_t(Seed));
    Run(Saver, Ticks);
    QCOMPARE(Saver.HistoryWindow().SaveWorldTo(Path), std::nullopt);
    const TRunState AtSave = StateOf(Saver);
    // The last row saves a history whose stride has doubled, the others one at the base stride.
    using wimmelfeld::THistory;
    QCOMPARE(AtSave.Stride > THistory::DefaultBaseStride,
             std::uint64_t(Ticks) >= THistory::DefaultCapacity * THistory::DefaultBaseStride);
    // Time-lapse: one timer event runs as many ticks as fit into a frame, so the saver's count
    // decides how many the loaded window runs.
    Saver.SetTimeLapse(TimeLapse);
    if (TimeLapse)
        Saver.Timer1Timer();
    Run(Saver, Then);
    const std::uint64_t Ran = Saver.Ticks() - AtSave.Ticks;
    const TRunState Expected = StateOf(Saver);

    std::unique_ptr<TForm1> Fresh;
    if (Into == QLatin1String("fresh")) {
        Fresh = std::make_unique<TForm1>();
        QVERIFY(ShowRestored(*Fresh));
        CLICK(*Fresh, "Button7");
    } else {
        NewWorld(Saver, 99);
        Run(Saver, 37);
        Saver.SetTimeLapse(false);
    }
    TForm1& Loader = Fresh ? *Fresh : Saver;
    QCOMPARE(Loader.LoadWorldFrom(Path), std::nullopt);
    QString Diff = Difference(StateOf(Loader), AtSave);
    QVERIFY2(Diff.isEmpty(), qPrintable(QStringLiteral("after the load: ") + Diff));
    QCOMPARE(OnScreen(Control(Loader, "Image1")), FieldAsShown(Loader));
    for (std::uint64_t Tick = 0; Tick < Ran; ++Tick)
        Loader.Timer1Timer();
    Diff = Difference(StateOf(Loader), Expected);
    QVERIFY2(Diff.isEmpty(), qPrintable(QStringLiteral("after running on: ") + Diff));
    QCOMPARE(OnScreen(Control(Loader, "Image1")), FieldAsShown(Loader));
}

// Each row: the clicks before the load, from the first screen's "Simulation" on (Beast: a
// click on the field at beast 1, which opens its characteristics). After the load the timer
// is off and "Weiter" lies on top of "Pause"; the hint, the page and the characteristics panel
// stay as they were, and the last two keep covering the shared place ("Seen": "" for none).
void WorldFileTest::loadWaitsForWeiter_data() {
    QTest::addColumn<QStringList>("Clicks");
    QTest::addColumn<bool>("Hint");
    QTest::addColumn<bool>("Page");
    QTest::addColumn<bool>("Panel");
    QTest::addColumn<QString>("Seen");
    QTest::newRow("before the first Neu") << QStringList{} << false << false << false << "Button3";
    QTest::newRow("waiting after Neu")
        << QStringList{"Button1"} << false << false << false << "Button3";
    QTest::newRow("running") << QStringList{"Button1", "Button3"} << false << false << false
                             << "Button3";
    QTest::newRow("paused, with the hint")
        << QStringList{"Button1", "Button3", "Button4"} << true << false << false << "Button3";
    QTest::newRow("running under the information page")
        << QStringList{"Button1", "Button3", "Button2"} << false << true << false << "";
    QTest::newRow("characteristics shown")
        << QStringList{"Button1", "Beast"} << false << false << true << "";
}

void WorldFileTest::loadWaitsForWeiter() {
    QFETCH(QStringList, Clicks);
    QFETCH(bool, Hint);
    QFETCH(bool, Page);
    QFETCH(bool, Panel);
    QFETCH(QString, Seen);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    THistoryWindow& History = Form.HistoryWindow();
    Form.Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    CLICK(Form, "Button7");
    auto* Timer1 = Control<QTimer>(Form, "Timer1");
    for (const QString& Name : Clicks) {
        if (Name == QLatin1String("Beast")) {
            const wimmelfeld::TBeast& Beast = Form.World().Beasts[1];
            QTest::mouseClick(Control(Form, "Image1"), Qt::LeftButton, {},
                              QPoint(Beast.X, Beast.Y));
        } else {
            CLICK(Form, qPrintable(Name));
        }
    }
    // Running, but with no timer event of its own during the test.
    if (Timer1->isActive())
        Timer1->setInterval(3'600'000);
    const QString BeastAge = Control<QLabel>(Form, "Label5")->text();

    QCOMPARE(Form.LoadWorldFrom(SavedPath), std::nullopt);

    QVERIFY(!Timer1->isActive());
    QCOMPARE(Control(Form, "Memo1")->isVisible(), Hint);
    QCOMPARE(Control(Form, "Panel3")->isVisible(), Page);
    QCOMPARE(Control(Form, "Panel1")->isVisible(), Panel);
    QCOMPARE(Control<QLabel>(Form, "Label5")->text(), BeastAge); // the panel is not refilled
    QCOMPARE(SeenInTheSharedPlace(Form), Seen);
    QVERIFY(Control(Form, "Button3")->isVisibleTo(&Form));
    QVERIFY(Control(Form, "Button4")->isVisibleTo(&Form));
    QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(), QString::number(SavedCount));
    const QString Diff = Difference(StateOf(Form), Saved);
    QVERIFY2(Diff.isEmpty(), qPrintable(Diff));
    QCOMPARE(Control<QLabel>(History, "TickLabel")->text(),
             QStringLiteral("Takt: ") + GroupedNumber(SavedTicks));
    QCOMPARE(Control<QLabel>(History, "CountLabel")->text(),
             QStringLiteral("Anzahl: %1").arg(SavedCount));
    // The chart shows the loaded history up to the loaded tick.
    const auto Shown = History.RowsUpToNow();
    QCOMPARE(Shown.back().Tick, std::uint64_t(SavedTicks));
    QCOMPARE(qsizetype(Shown.size()), Saved.Rows.size() + 1);

    // "Weiter" runs the loaded world on.
    if (!Seen.isEmpty()) {
        CLICK(Form, "Button3");
        QVERIFY(Timer1->isActive());
        QCOMPARE(SeenInTheSharedPlace(Form), QStringLiteral("Button4"));
    }
}

// Each row: a file that is no world this window can load, and a part of the message that
// names why. The running world keeps running, unchanged, and the message names the file.
void WorldFileTest::refusedFilesChangeNothing_data() {
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<QString>("Reason");
    QTest::newRow("not a PNG") << "text"
                               << "kein PNG-Bild";
    QTest::newRow("an empty file") << "empty"
                                   << "kein PNG-Bild";
    QTest::newRow("a plain picture of the field") << "picture"
                                                  << "keine gespeicherte Welt";
    QTest::newRow("a PNG of another size") << "small"
                                           << "nicht die Form";
    QTest::newRow("a world file cut short") << "truncated"
                                            << "unvollständig";
    QTest::newRow("a missing file")
        << "missing" << QString::fromStdString(wimmelfeld::SystemErrorReason(ENOENT));
    QTest::newRow("a folder") << "folder"
                              << QString::fromStdString(wimmelfeld::SystemErrorReason(EISDIR));
    // Neither is opened for reading: the pipe would keep the window waiting for a writer,
    // the device (a link to /dev/zero) would never end.
    QTest::newRow("a named pipe") << "pipe"
                                  << "keine gewöhnliche Datei, sondern eine benannte Pipe";
    QTest::newRow("a device") << "device"
                              << "keine gewöhnliche Datei, sondern ein Gerät";
}

void WorldFileTest::refusedFilesChangeNothing() {
    QFETCH(QString, Kind);
    QFETCH(QString, Reason);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    NewWorld(Form, 5);
    Run(Form, 123);
    CLICK(Form, "Button3");
    auto* Timer1 = Control<QTimer>(Form, "Timer1");
    Timer1->setInterval(3'600'000); // running, but no timer event during the test
    const TRunState Before = StateOf(Form);
    const QString Count = Control<QLineEdit>(Form, "Edit1")->text();

    const QString Path = Dir.filePath(QStringLiteral("keine welt ") + Kind + ".png");
    const QByteArray World = ReadBytes(SavedPath);
    QVERIFY(!World.isEmpty());
    if (Kind == QLatin1String("text")) {
        QVERIFY(WriteBytes(Path, QByteArray(wimmelfeld::StatisticsHeader) + '\n'));
    } else if (Kind == QLatin1String("empty")) {
        QVERIFY(WriteBytes(Path, QByteArray()));
    } else if (Kind == QLatin1String("picture")) {
        QCOMPARE(Form.HistoryWindow().SavePictureTo(Path), std::nullopt);
    } else if (Kind == QLatin1String("small")) {
        QImage Small(80, 60, QImage::Format_RGB888);
        Small.fill(Qt::darkBlue);
        QVERIFY(Small.save(Path, "PNG"));
    } else if (Kind == QLatin1String("truncated")) {
        QVERIFY(WriteBytes(Path, World.left(World.size() / 2)));
    } else if (Kind == QLatin1String("folder")) {
        QVERIFY(QDir(Dir.path()).mkpath(Path));
    } else if (Kind == QLatin1String("pipe")) {
        QVERIFY(mkfifo(QFile::encodeName(Path).constData(), 0600) == 0);
    } else if (Kind == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Path));
    }

    // A load that blocks on the pipe fails the test instead of hanging it.
    TPipeWatchdog Watchdog(Kind == QLatin1String("pipe") ? Path : QString(),
                           TPipeWatchdog::TEnd::Writer);
    const std::optional<QString> Fault = Form.LoadWorldFrom(Path);
    QVERIFY2(!Watchdog.Done(), "loading waited for a writer of the named pipe");
    QVERIFY(Fault.has_value());
    QVERIFY2(Fault->contains(QStringLiteral("„") + Path + QStringLiteral("“")), qPrintable(*Fault));
    QVERIFY2(Fault->contains(Reason), qPrintable(*Fault));
    const QString Diff = Difference(StateOf(Form), Before);
    QVERIFY2(Diff.isEmpty(), qPrintable(Diff));
    QVERIFY(Timer1->isActive());
    QCOMPARE(SeenInTheSharedPlace(Form), QStringLiteral("Button4"));
    QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(), Count);
}

// Every kind of refusal gets its own German reason; a beast's slot and the English
// particulars follow it, and every message says that the world there stays.
void WorldFileTest::everyRefusalIsNamedInGerman() {
    using wimmelfeld::TWorldFault;
    const QString Path = QStringLiteral("/tmp/welt.png");
    std::set<QString> Reasons;
    for (const TWorldFault Fault :
         {TWorldFault::NotPng, TWorldFault::Damaged, TWorldFault::WrongPicture,
          TWorldFault::NoState, TWorldFault::UnknownVersion, TWorldFault::BadState,
          TWorldFault::Altered, TWorldFault::NotPacked, TWorldFault::TooManyBeasts,
          TWorldFault::BadBeast, TWorldFault::BadRandomState, TWorldFault::BadHistory,
          TWorldFault::BadTicks, TWorldFault::BadConditions, TWorldFault::BadLineage}) {
        const QString Text = WorldFileRefusal(Path, {Fault, 0, std::string()});
        QVERIFY2(Text.startsWith(QStringLiteral("Die Datei „/tmp/welt.png“ wurde nicht geladen: ")),
                 qPrintable(Text));
        QVERIFY2(Text.endsWith(QStringLiteral("Die bisherige Welt bleibt, wie sie war.")),
                 qPrintable(Text));
        QVERIFY2(Reasons.insert(Text).second, qPrintable(Text));
    }
    const QString Beast =
        WorldFileRefusal(Path, {TWorldFault::BadBeast, 5, "energy 0, allowed 1 to 1500"});
    QVERIFY2(Beast.contains(QStringLiteral("Tier 5 ")), qPrintable(Beast));
    QVERIFY2(Beast.contains(QStringLiteral("energy 0, allowed 1 to 1500")), qPrintable(Beast));
}

// "Welt laden" hands the chosen path to the main window, which loads it or shows the refusal
// over the history window.
void WorldFileTest::historyWindowAsksTheMainWindowToLoad() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    THistoryWindow& History = Form.HistoryWindow();
    Form.Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    NewWorld(Form, 5);
    Run(Form, 40);

    // The text and the parent of the message box that a load shows, "" and none for none. The
    // box is modal: a timer reads and closes it from inside its own event loop, so that a load
    // refused where it should not be fails at once with the refusal's text instead of waiting
    // for a click.
    const auto BoxOfLoad = [this, &History](const QString& Path) {
        std::pair<QString, QWidget*> Shown{QString(), nullptr};
        QTimer Closer;
        Closer.setInterval(0);
        connect(&Closer, &QTimer::timeout, this, [&Shown] {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Shown = {Box->text(), Box->parentWidget()};
                Box->accept();
            }
        });
        Closer.start();
        emit History.WorldLoadRequested(Path);
        Closer.stop();
        return Shown;
    };
    const QString Missing = Dir.filePath(QStringLiteral("fehlt.png"));
    const auto [Shown, Over] = BoxOfLoad(Missing);
    QVERIFY2(Shown.contains(Missing), qPrintable(Shown));
    QCOMPARE(Over, &History);
    QCOMPARE(Form.Ticks(), 40u);

    const QString Refused = BoxOfLoad(SavedPath).first;
    QVERIFY2(Refused.isEmpty(), qPrintable(Refused));
    QCOMPARE(Form.Ticks(), std::uint64_t(SavedTicks));
    QCOMPARE(Control<QLabel>(History, "TickLabel")->text(),
             QStringLiteral("Takt: ") + GroupedNumber(SavedTicks));
}

// The chart follows each load, even when the history loaded last and the one loaded now are
// at the same tick with the same number of changes (both just put back from a file).
void WorldFileTest::chartShowsEachLoadedHistory() {
    TForm1 Other;
    NewWorld(Other, 5);
    Run(Other, SavedTicks);
    const QString OtherPath = Dir.filePath(QStringLiteral("andere welt.png"));
    QCOMPARE(Other.HistoryWindow().SaveWorldTo(OtherPath), std::nullopt);

    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    THistoryWindow& History = Form.HistoryWindow();
    Form.Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    auto* Chart = Control<TEvolutionChart>(History, "Chart");
    QList<QPointF> Shown[2];
    for (int Load = 0; Load < 2; ++Load) {
        QCOMPARE(Form.LoadWorldFrom(Load == 0 ? SavedPath : OtherPath), std::nullopt);
        QList<QPointF> Expected;
        for (const wimmelfeld::TStatisticsRow& Row : History.RowsUpToNow())
            Expected << QPointF(double(Row.Tick), Row.Stats.Population);
        const auto Pieces = Chart->LinePieces(TEvolutionChart::TPanel::Population, 0);
        QCOMPARE(Pieces.size(), 1);
        QCOMPARE(Pieces[0], Expected);
        Shown[Load] = Pieces[0];
    }
    // Two runs that differ, so that showing the first again would fail above.
    QVERIFY(Shown[0] != Shown[1]);
}

// A world saved before the first "Neu" has no history rows; loaded, it starts one at its tick
// as "Neu" does, and the run adds the next rows where they are due.
void WorldFileTest::fileWithoutHistoryStartsOne() {
    TForm1 Empty;
    QVERIFY(Empty.History().Rows().empty());
    const QString Path = Dir.filePath(QStringLiteral("leer.png"));
    QCOMPARE(Empty.HistoryWindow().SaveWorldTo(Path), std::nullopt);

    TForm1 Form;
    NewWorld(Form, 5);
    Run(Form, 150);
    QCOMPARE(Form.LoadWorldFrom(Path), std::nullopt);
    QCOMPARE(Form.Ticks(), 0u);
    QCOMPARE(Form.World().CountBeasts(), 0);
    const auto& Rows = Form.History().Rows();
    QCOMPARE(Rows.size(), 1u);
    QCOMPARE(Rows[0].Tick, 0u);
    QCOMPARE(Rows[0].Stats.Population, 0);
    Run(Form, int(wimmelfeld::THistory::DefaultBaseStride));
    QCOMPARE(Rows.size(), 2u);
    QCOMPARE(Rows[1].Tick, wimmelfeld::THistory::DefaultBaseStride);
    QCOMPARE(Rows[1].Seed, Rows[0].Seed);
}

// A world one tick short of MaxTicks (the most a world file may hold) runs that tick and then
// waits, as after "Pause", with its counter and history as they were: it never wraps.
void WorldFileTest::runStopsAtTheLastTickItCounts_data() {
    QTest::addColumn<bool>("TimeLapse");
    QTest::newRow("one tick per timer event") << false;
    QTest::newRow("time-lapse") << true;
}

void WorldFileTest::runStopsAtTheLastTickItCounts() {
    QFETCH(bool, TimeLapse);
    using wimmelfeld::MaxTicks;
    wimmelfeld::TRun Late(7);
    Late.NewWorld();
    // The last row within one stride of the tick, as a run that long would have it.
    const std::uint64_t Stride = wimmelfeld::THistory::DefaultBaseStride << 56;
    wimmelfeld::THistory History;
    std::string Why;
    QVERIFY2(History.Restore(Stride, {{7, Stride, Late.Measure()}}, Why), Why.c_str());
    Late.TakeOver(7, MaxTicks - 1, History);
    const QString Path = Dir.filePath(QStringLiteral("spaet.png"));
    const std::string Bytes = wimmelfeld::EncodeWorldFile(Late);
    QVERIFY(WriteBytes(Path, QByteArray(Bytes.data(), qsizetype(Bytes.size()))));

    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    QCOMPARE(Form.LoadWorldFrom(Path), std::nullopt);
    Form.SetTimeLapse(TimeLapse);
    CLICK(Form, "Button3");
    auto* Timer1 = Control<QTimer>(Form, "Timer1");
    Timer1->setInterval(3'600'000); // running, but no timer event of its own during the test
    Form.Timer1Timer();
    if (!TimeLapse) {
        QCOMPARE(Form.Ticks(), MaxTicks);
        QVERIFY(Timer1->isActive());
        Form.Timer1Timer();
    }
    QCOMPARE(Form.Ticks(), MaxTicks);
    QVERIFY(!Timer1->isActive());
    QCOMPARE(SeenInTheSharedPlace(Form), QStringLiteral("Button3"));
    QCOMPARE(Form.History().Rows().back().Tick, Stride);
    Form.Timer1Timer();
    QCOMPARE(Form.Ticks(), MaxTicks);
}

QTEST_MAIN(WorldFileTest)
#include "WorldFileTest.moc"
