// "Film aufnehmen" in the history window: a film of what the field view shows at 30 frames a
// second of the window's time, on through the time-lapse, "Neu" and a window held up; the
// paths refused with nothing left behind; a full disk during the recording; and closing the
// program while recording, which finishes the film.
#include "WindowTest.h"

#include "DecodedFilm.h"
#include "FieldOverlays.h"
#include "FilmWriter.h"
#include "HistoryWindow.h"
#include "OverlayColours.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <thread>

#include <sys/resource.h>

using namespace windowtest;
using wimmelfeld::test::Beast;
using wimmelfeld::test::DecodeFilm;
using wimmelfeld::test::Genes;
using wimmelfeld::test::PlaceBeast;
using wimmelfeld::test::TDecodedFilm;

namespace {

QStringList Entries(const QTemporaryDir& Dir) {
    return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// BT.709 in limited range, as the films are encoded: the luma and blue-difference chroma of
// Colour.
int LumaOf(wimmelfeld::TColor Colour) {
    const double Y = 0.2126 * wimmelfeld::RedOf(Colour) + 0.7152 * wimmelfeld::GreenOf(Colour) +
                     0.0722 * wimmelfeld::BlueOf(Colour);
    return int(16 + 219 * Y / 255 + 0.5);
}
int BlueOf(wimmelfeld::TColor Colour) {
    const double Y = 0.2126 * wimmelfeld::RedOf(Colour) + 0.7152 * wimmelfeld::GreenOf(Colour) +
                     0.0722 * wimmelfeld::BlueOf(Colour);
    return int(128 + 224 * (wimmelfeld::BlueOf(Colour) - Y) / (1.8556 * 255) + 0.5);
}

// The frames due in Milliseconds of recording, the first at once.
std::uint64_t FramesDue(qint64 Milliseconds) {
    return std::uint64_t(Milliseconds) * wimmelfeld::FilmFramesPerSecond / 1000 + 1;
}

// Closes the next message box that comes up and keeps its text.
class TMessageCatcher : public QObject {
public:
    TMessageCatcher() {
        Poll.setInterval(20);
        QObject::connect(&Poll, &QTimer::timeout, this, [this] {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Text = Box->text();
                Box->accept();
                Poll.stop();
            }
        });
        Poll.start();
    }
    QString Text;

private:
    QTimer Poll;
};

} // namespace

class FilmTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordsTheViewThroughTimeLapseAndNew();
    void aLongHoldUpRepeatsOneSecondAtMost();
    void refusesAPathAndLeavesNothing_data();
    void refusesAPathAndLeavesNothing();
    void stopsOnAFullDisk();
    void closingFinishesTheFilm();

private:
    std::unique_ptr<TForm1> Form;
    QPushButton* FilmButton = nullptr;
    QLabel* FilmLabel = nullptr;
};

void FilmTest::init() {
    Form = std::make_unique<TForm1>();
    QVERIFY(ShowRestored(*Form));
    CLICK(*Form, "Button7");
    CLICK(*Form, "Button1");
    FilmButton = Control<QPushButton>(Form->HistoryWindow(), "FilmButton");
    FilmLabel = Control<QLabel>(Form->HistoryWindow(), "FilmLabel");
}

void FilmTest::cleanup() {
    Form.reset();
}

// A beast of known habit in its colour in the first frame; then the time-lapse, "Neu" and a
// window held up for 300 ms: the film still has a frame for each 1/30 s of the recording.
void FilmTest::recordsTheViewThroughTimeLapseAndNew() {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("film.mp4"));
    Form->World().ClearBeasts();
    Form->World().Picture.FillRect(
        wimmelfeld::Rect(0, 0, wimmelfeld::FieldWidth, wimmelfeld::FieldHeight));
    // Its square at 200..201 x 300..301: one block of the film's halved chroma.
    PlaceBeast(Form->World(), Beast(201, 301, 2, 1000, 0, Genes(0, 0, 0, 0, 0, 20)));
    Form->World().DrawBeasts();
    Form->SetOverlays({.Colours = true});
    Form->Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&Form->HistoryWindow()));
    QCOMPARE(FilmButton->text(), QStringLiteral("Film aufnehmen …"));
    QVERIFY(!FilmLabel->isVisible());

    // Started before the film's clock and read after the stop: the film is at most as long.
    QElapsedTimer Outer;
    Outer.start();
    QCOMPARE(Form->StartFilm(Path), std::nullopt);
    // Started after the film's clock, and read before the stop: the film is at least as long.
    QElapsedTimer Clock;
    Clock.start();
    QVERIFY(Form->FilmRecording());
    QCOMPARE(FilmButton->text(), QStringLiteral("Aufnahme beenden"));
    QVERIFY(FilmLabel->isVisible());
    QCOMPARE(FilmLabel->text(), QStringLiteral("Film: 0:00"));

    Form->SetTimeLapse(true);
    CLICK(*Form, "Button3"); // "Weiter"
    QTest::qWait(150);
    CLICK(*Form, "Button1"); // "Neu": the film goes on with the new world
    CLICK(*Form, "Button3");
    QTest::qWait(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the window held up
    QTest::qWait(100);
    QVERIFY(Form->FilmRecording());
    Form->Button4Click(); // "Pause": no time-lapse frame comes between the clock and the stop
    const qint64 Elapsed = Clock.elapsed();
    {
        // "Aufnahme beenden", with the frames due until now; a message would be a fault.
        TMessageCatcher Catcher;
        CLICK(Form->HistoryWindow(), "FilmButton");
        QCOMPARE(Catcher.Text, QString());
    }
    const qint64 OuterElapsed = Outer.elapsed();
    const std::uint64_t Frames = Form->FilmFrames();
    QVERIFY(!Form->FilmRecording());
    QCOMPARE(FilmButton->text(), QStringLiteral("Film aufnehmen …"));
    QVERIFY(!FilmLabel->isVisible());

    // A frame for each 1/30 s of the film's own time, which lies between the two clocks'
    // (a loaded machine may hold the test up for some frames' time between the reading and
    // the stop, so one clock alone would not do).
    QVERIFY2(
        Frames >= FramesDue(Elapsed) && Frames <= FramesDue(OuterElapsed),
        qPrintable(
            QStringLiteral("%1 frames in %2 to %3 ms").arg(Frames).arg(Elapsed).arg(OuterElapsed)));
    QCOMPARE(Entries(Dir), QStringList{QStringLiteral("film.mp4")});
    const TDecodedFilm Film = DecodeFilm(QFile::encodeName(Path).toStdString());
    QCOMPARE(QString::fromStdString(Film.Error), QString());
    QCOMPARE(QString::fromStdString(Film.Codec), QStringLiteral("h264"));
    QCOMPARE(Film.Width, wimmelfeld::FieldWidth);
    QCOMPARE(Film.Height, wimmelfeld::FieldHeight);
    QCOMPARE(Film.Frames.size(), std::size_t(Frames));

    // Frame 0: the runner in its habit's colour, not the world's yellow.
    const wimmelfeld::TColor Habit = wimmelfeld::HabitColour(6);
    QVERIFY2(std::abs(Film.Luma(0, 200, 300) - LumaOf(Habit)) <= 24,
             qPrintable(QString::number(Film.Luma(0, 200, 300))));
    QVERIFY2(std::abs(Film.Blue(0, 200, 300) - BlueOf(Habit)) <= 24,
             qPrintable(QString::number(Film.Blue(0, 200, 300))));
    QVERIFY(std::abs(Film.Luma(0, 100, 100) - LumaOf(wimmelfeld::FieldColor)) <= 2);
}

// A window held up for 1.5 s shows one picture for that long: the film repeats it for one
// second's frames and loses the rest of the time rather than stand still for as long. The window
// runs on for 200 ms after the hold-up, so that a film catching up the lost half second (30
// frames a tick) would show it.
void FilmTest::aLongHoldUpRepeatsOneSecondAtMost() {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("film.mp4"));
    QCOMPARE(Form->StartFilm(Path), std::nullopt);
    QCOMPARE(Form->FilmFrames(), std::uint64_t(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Started before the film's first tick after the hold-up and read after its last one, on
    // the same steady clock as the film's: no shorter than the film's time since that tick.
    QElapsedTimer After;
    After.start();
    QTest::qWait(200);
    const std::uint64_t Frames = Form->FilmFrames();
    const qint64 Ran = After.elapsed();
    // The hold-up's one second, then a frame for each 1/30 s the window ran on (with one more
    // for the moments between the clocks' readings), however long a loaded machine took.
    QVERIFY2(Frames >= 1 + TForm1::MaxFilmRepeats &&
                 Frames <= 1 + TForm1::MaxFilmRepeats + FramesDue(Ran),
             qPrintable(QStringLiteral("%1 frames, %2 ms after the hold-up").arg(Frames).arg(Ran)));
    QCOMPARE(Form->StopFilm(), std::nullopt);
    const TDecodedFilm Film = DecodeFilm(QFile::encodeName(Path).toStdString());
    QCOMPARE(QString::fromStdString(Film.Error), QString());
    QCOMPARE(Film.Frames.size(), std::size_t(Form->FilmFrames()));
}

void FilmTest::refusesAPathAndLeavesNothing_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Reason");
    const QString OtherExtension =
        QStringLiteral("hat keine bekannte Endung: ein Film wird als .mp4 (H.264) oder .webm "
                       "(VP9) gespeichert.");
    QTest::newRow("other extension") << QStringLiteral("film.avi") << OtherExtension;
    QTest::newRow("no extension") << QStringLiteral("film") << OtherExtension;
    QTest::newRow("missing directory")
        << QStringLiteral("missing/film.mp4")
        << QStringLiteral("konnte nicht geschrieben werden: die Datei oder der Ordner existiert "
                          "nicht");
    QTest::newRow("directory")
        << QStringLiteral("dir.webm")
        << QStringLiteral("konnte nicht geschrieben werden: das ist ein Ordner, keine Datei");
}

void FilmTest::refusesAPathAndLeavesNothing() {
    QFETCH(QString, Name);
    QFETCH(QString, Reason);
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("dir.webm")));
    const QString Path = Dir.filePath(Name);
    const std::optional<QString> Message = Form->StartFilm(Path);
    QCOMPARE(Message, QStringLiteral("Die Datei „%1“ %2").arg(ShownPath(Path), Reason));
    QVERIFY(!Form->FilmRecording());
    QCOMPARE(FilmButton->text(), QStringLiteral("Film aufnehmen …"));
    QCOMPARE(Entries(Dir), QStringList{QStringLiteral("dir.webm")});
    QVERIFY(QDir(Dir.filePath(QStringLiteral("dir.webm"))).isEmpty());
    QCOMPARE(Form->StopFilm(), std::nullopt); // nothing to stop
}

// The process may write no more than 8 KiB to a file, as on a full disk: the recording stops
// with a message box naming the film and the reason, and leaves no file.
void FilmTest::stopsOnAFullDisk() {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("film.mp4"));
    rlimit Old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &Old), 0);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    Small.rlim_cur = 8192;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &Small), 0);

    Form->SetTimeLapse(true);
    CLICK(*Form, "Button3");
    TMessageCatcher Catcher;
    QCOMPARE(Form->StartFilm(Path), std::nullopt);
    // The encoder's output passes 8 KiB within a second or two of film; 20 s is the hang guard.
    QTRY_VERIFY_WITH_TIMEOUT(!Catcher.Text.isEmpty(), 20000);
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    QCOMPARE(Catcher.Text, QStringLiteral("Die Aufnahme wurde abgebrochen: die Datei „%1“ konnte "
                                          "nicht geschrieben werden: die Datei ist zu groß. Es ist "
                                          "keine "
                                          "Datei entstanden.")
                               .arg(ShownPath(Path)));
    QVERIFY(!Form->FilmRecording());
    QCOMPARE(FilmButton->text(), QStringLiteral("Film aufnehmen …"));
    QCOMPARE(Entries(Dir), QStringList());
}

void FilmTest::closingFinishesTheFilm() {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("film.webm"));
    QCOMPARE(Form->StartFilm(Path), std::nullopt);
    CLICK(*Form, "Button3");
    QTest::qWait(100);
    Form->close();
    const std::uint64_t Frames = Form->FilmFrames();
    QVERIFY(!Form->FilmRecording());
    const TDecodedFilm Film = DecodeFilm(QFile::encodeName(Path).toStdString());
    QCOMPARE(QString::fromStdString(Film.Error), QString());
    QCOMPARE(QString::fromStdString(Film.Codec), QStringLiteral("vp9"));
    QVERIFY(Frames >= 3);
    QCOMPARE(Film.Frames.size(), std::size_t(Frames));
}

QTEST_MAIN(FilmTest)
#include "FilmTest.moc"
