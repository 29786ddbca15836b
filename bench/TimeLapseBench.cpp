// The time-lapse's throughput in the real window on Qt's offscreen platform: ticks per second
// and frames (repaints of the field) per second while the world runs with "Zeitraffer" on.
//
//   wimmelfeld-timelapse-bench [--seconds S] [--full-table] [--history] [--interval MS]
//                              [--colours] [--trails] [--heat] [--film FILE]
//
// --full-table takes all 300 slots at the start of every frame (energies and ages topped up
// between frames; a frame may outlast them); --history shows
// the history window during the run; --interval sets the speed bar to MS milliseconds
// between timer events (default 1, the bar's right end); --colours, --trails and --heat turn
// on the field's overlays "Farben", "Spuren" and "Aufenthalt"; --film records a film of the
// run into FILE as "Film aufnehmen" does. Beside the wall-clock figures, the CPU time of the
// window's thread (the ticks per CPU second hold on a loaded machine, where the wall-clock
// ticks depend on the share of a core the window gets) and of the whole process (the film's
// worker thread).
#include "HistoryWindow.h"
#include "Rules.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <sys/resource.h>

namespace {

// Counts the paints of one widget.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(Watched, Event);
    }
};

void FillTable(wimmelfeld::TWorld& World) {
    World.ClearBeasts();
    for (int Slot = 1; Slot <= wimmelfeld::MaxBeasts; ++Slot) {
        wimmelfeld::TBeast& B = World.Beasts[Slot];
        B.Alive = 1;
        B.X = B.OldX = 5 + (Slot * 37) % 790;
        B.Y = B.OldY = 5 + (Slot * 53) % 590;
        B.Direction = std::uint8_t(1 + Slot % 6);
        B.Generation = 1;
        B.Energy = wimmelfeld::MaxEnergy;
        B.Genes[1 + Slot % 6] = Slot % 7 - 3;
    }
    World.DrawBeasts();
}

// CPU seconds of Who: RUSAGE_THREAD (the calling thread) or RUSAGE_SELF (every thread).
double CpuSeconds(int Who) {
    rusage Usage{};
    getrusage(Who, &Usage);
    return double(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
           double(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    double Seconds = 5;
    bool FullTable = false, ShowHistory = false;
    wimmelfeld::TOverlayOptions Overlays;
    int Interval = 1;
    QString FilmPath;
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (Arg == "--seconds" && I + 1 < argc)
            Seconds = std::atof(argv[++I]);
        else if (Arg == "--interval" && I + 1 < argc)
            Interval = std::atoi(argv[++I]);
        else if (Arg == "--full-table")
            FullTable = true;
        else if (Arg == "--history")
            ShowHistory = true;
        else if (Arg == "--colours")
            Overlays.Colours = true;
        else if (Arg == "--trails")
            Overlays.Trails = true;
        else if (Arg == "--heat")
            Overlays.Heat = true;
        else if (Arg == "--film" && I + 1 < argc)
            FilmPath = QString::fromLocal8Bit(argv[++I]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--seconds S] [--full-table] [--history] [--interval MS] "
                         "[--colours] [--trails] [--heat] [--film FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    TForm1 Form;
    Form.setWindowState(Qt::WindowNoState);
    Form.show();
    Form.Button7Click(); // the simulation screen

    // A settled world: seed 7, past the first die-off (20 000 ticks: 20 to 80 beasts).
    Form.World().Randomize(7);
    Form.Button1Click();
    Form.SetTimeLapse(true);
    while (Form.Ticks() < 20000)
        Form.Timer1Timer();
    if (FullTable)
        FillTable(Form.World());
    if (ShowHistory)
        Form.Button8Click();
    Form.SetOverlays(Overlays);
    Form.findChild<QScrollBar*>(QStringLiteral("ScrollBar1"))
        ->setValue(201 - Interval); // the bar's position p gives 201 - p milliseconds

    TPaintCounter Counter;
    Form.findChild<QWidget*>(QStringLiteral("Image1"))->installEventFilter(&Counter);
    QTimer TopUp; // between frames: nobody starves, so every slot stays taken
    QObject::connect(&TopUp, &QTimer::timeout, [&Form] {
        for (int Slot = 1; Form.World().Beasts.Occupied(Slot); ++Slot) {
            // Young again too, so that no beast tries to divide: the scenario is the full
            // table of the world's own benchmark.
            Form.World().Beasts[Slot].Energy = wimmelfeld::MaxEnergy;
            Form.World().Beasts[Slot].Age = 1;
        }
    });
    if (FullTable)
        TopUp.start(5);

    const std::uint64_t StartTicks = Form.Ticks();
    std::uint64_t BeastSteps = 0;
    QTimer Sample; // the population, to turn ticks into beast-steps
    std::uint64_t LastTicks = StartTicks;
    QObject::connect(&Sample, &QTimer::timeout, [&] {
        BeastSteps += (Form.Ticks() - LastTicks) * std::uint64_t(Form.World().CountBeasts());
        LastTicks = Form.Ticks();
    });
    Sample.start(0);
    if (!FilmPath.isEmpty())
        if (const auto Fault = Form.StartFilm(FilmPath)) {
            std::fprintf(stderr, "%s\n", qPrintable(*Fault));
            return 1;
        }
    QElapsedTimer Clock;
    Clock.start();
    const double WindowCpuStart = CpuSeconds(RUSAGE_THREAD);
    const double ProcessCpuStart = CpuSeconds(RUSAGE_SELF);
    Form.Button3Click(); // "Weiter"
    // At the end the film is finished before quitting (which would close the window and so
    // finish it too), so that the time it takes is measured apart.
    double Elapsed = 0, WindowCpu = 0, Finishing = 0;
    std::optional<QString> FilmFault;
    QTimer::singleShot(int(Seconds * 1000), Qt::PreciseTimer, &Application, [&] {
        Elapsed = Clock.nsecsElapsed() / 1e9;
        WindowCpu = CpuSeconds(RUSAGE_THREAD) - WindowCpuStart;
        Form.Button4Click();
        QElapsedTimer Finish;
        Finish.start();
        FilmFault = Form.StopFilm();
        Finishing = Finish.nsecsElapsed() / 1e9;
        Application.quit();
    });
    Application.exec();
    if (FilmFault) {
        std::fprintf(stderr, "%s\n", qPrintable(*FilmFault));
        return 1;
    }
    const std::uint64_t FilmFrames = Form.FilmFrames(); // with those due at the stop
    const double ProcessCpu = CpuSeconds(RUSAGE_SELF) - ProcessCpuStart;

    const double Ticks = double(Form.Ticks() - StartTicks);
    std::printf("scenario: %s, timer interval %d ms, history window %s\n",
                FullTable ? "full table (300 beasts)" : "settled world, seed 7", Interval,
                ShowHistory ? "shown" : "closed");
    std::printf("overlays:%s%s%s%s\n", Overlays.Colours ? " colours" : "",
                Overlays.Trails ? " trails" : "", Overlays.Heat ? " heat" : "",
                Overlays.Any() ? "" : " none");
    std::printf("ticks: %.0f in %.2f s = %.0f ticks/s\n", Ticks, Elapsed, Ticks / Elapsed);
    std::printf("frames: %d = %.1f frames/s\n", Counter.Paints, Counter.Paints / Elapsed);
    std::printf("beast-steps: %.2f M/s; population at the end %d\n", BeastSteps / Elapsed / 1e6,
                Form.World().CountBeasts());
    std::printf("window thread: %.2f s of CPU (%.0f %% of the time) = %.0f ticks per CPU second\n",
                WindowCpu, 100 * WindowCpu / Elapsed, Ticks / WindowCpu);
    std::printf("process: %.2f s of CPU, the film's finishing included\n", ProcessCpu);
    if (!FilmPath.isEmpty())
        std::printf("film: %llu frames = %.2f s of film in %.2f s; finished in %.2f s more\n",
                    static_cast<unsigned long long>(FilmFrames),
                    double(FilmFrames) / wimmelfeld::FilmFramesPerSecond, Elapsed, Finishing);
    return 0;
}
