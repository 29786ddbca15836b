// Takes the README's picture of the history window from the real window on the offscreen
// platform: seed 7, "Neu", the time-lapse up to a number of ticks, then the window "Verlauf".
//
//   screenshot OUTPUT.png [TICKS]
#include "HistoryWindow.h"
#include "Unit1.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [TICKS]\n", argv[0]);
        return 2;
    }
    const unsigned long long Ticks = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 600000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    TForm1 Form;
    Form.setWindowState(Qt::WindowNoState);
    Form.show();
    Form.Button7Click();
    Form.World().Randomize(7);
    Form.Button1Click();
    Form.SetTimeLapse(true);
    while (Form.Ticks() < Ticks)
        Form.Timer1Timer();
    Form.Button8Click();
    THistoryWindow& History = Form.HistoryWindow();
    History.resize(900, 760);
    QApplication::processEvents();
    History.Refresh();
    QApplication::processEvents();
    if (!History.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
