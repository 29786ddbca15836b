// Takes the pictures of the real window for the README and the metainfo, on the offscreen
// platform, so that they can be taken anew after a change:
//
//   information.png    the main window as it opens, on the information page
//   feld.png           the field of seed 7 running, after TICKS ticks
//   verlauf.png        the history window "Verlauf" of that run
//   eigenschaften.png  the characteristics panel of a beast in the garden, opened by a click
//   abstammung.png     the history window with that beast's line of descent beside its chart
//   bedingungen.png    the conditions dialog ("Bedingungen …") as it opens over that run
//
//   screenshot OUTPUT-DIR [TICKS]     (TICKS default 600000)
#include "ConditionsDialog.h"
#include "GardenDrop.h"
#include "HistoryWindow.h"
#include "Unit1.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace {

// The main window is as large as the screen allows (1036 × 946 in its definition) and draws
// its controls in the upper left; its pictures show the area its visible controls cover.
bool Save(QWidget& Window, const QString& Dir, const char* Name, bool Covered = false) {
    const QString Path = Dir + QLatin1Char('/') + QLatin1String(Name);
    const QRect Area = Covered ? Window.childrenRect() : QRect(QPoint(0, 0), QSize(-1, -1));
    if (Window.grab(Area).save(Path))
        return true;
    std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(Path));
    return false;
}

// The first beast in the garden, where the turning habits differ most from the start; the
// first beast of all when the garden is empty.
int ChosenSlot(const wimmelfeld::TWorld& World) {
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot)
        if (wimmelfeld::InGarden(World.Beasts[Slot]))
            return Slot;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIR [TICKS]\n", argv[0]);
        return 2;
    }
    const unsigned long long Ticks = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 600000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    const QString Dir = QString::fromLocal8Bit(argv[1]);
    TForm1 Form;
    Form.setWindowState(Qt::WindowNoState);
    Form.show();
    QApplication::processEvents();
    bool Ok = Save(Form, Dir, "information.png", true);

    Form.Button7Click(); // "Simulation"
    Form.World().Randomize(7);
    Form.Button1Click(); // "Neu"
    // One tick per timer event, time-lapse off: the run stops at exactly Ticks, so the same
    // build takes the same pictures (a time-lapse frame would end wherever its 15 ms do).
    while (Form.Ticks() < Ticks)
        Form.Timer1Timer();
    // Running, as "Weiter" shows it; taken before the timer's first event can add a tick.
    Form.Button3Click();
    Ok = Save(Form, Dir, "feld.png", true) && Ok;
    Form.Button4Click(); // "Pause": the run stays at Ticks for the pictures that follow

    Form.Button8Click(); // "Verlauf"
    THistoryWindow& History = Form.HistoryWindow();
    History.resize(900, 760);
    QApplication::processEvents();
    History.Refresh();
    QApplication::processEvents();
    Ok = Save(History, Dir, "verlauf.png") && Ok;

    const wimmelfeld::TBeast& Beast = Form.World().Beasts[ChosenSlot(Form.World())];
    Form.Image1MouseDown(Qt::LeftButton, Beast.X, Beast.Y);
    QApplication::processEvents();
    Ok = Save(Form, Dir, "eigenschaften.png", true) && Ok;
    // The history window was open at the click, so it shows the beast's line beside its chart.
    History.resize(1200, 760);
    QApplication::processEvents();
    History.Refresh();
    QApplication::processEvents();
    Ok = Save(History, Dir, "abstammung.png") && Ok;

    Form.ShowConditionsClick(); // "Bedingungen …"
    QApplication::processEvents();
    Ok = Save(Form.ConditionsDialog(), Dir, "bedingungen.png") && Ok;
    return Ok ? 0 : 1;
}
