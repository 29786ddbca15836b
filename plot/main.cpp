// wimmelfeld-plot: draws the runner's statistics CSV as a figure in an SVG, PNG or PDF file.
#include "Plotter.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Qt's own notices go out in the program's manner, "wimmelfeld-plot: ...". Dropped: the notice
// that XDG_RUNTIME_DIR is unset, which Qt prints on every start outside a desktop session
// (over ssh, in a script) and which does not touch a program that writes where it is told.
void ForwardQtMessage(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type == QtDebugMsg || Type == QtInfoMsg || Message.startsWith(u"QStandardPaths: "))
        return;
    std::fprintf(stderr, "wimmelfeld-plot: %s\n", Message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    // The figure is drawn offscreen, so the program runs without a display (over ssh, in a
    // script); a platform the user chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name: the arguments are the plot's, and an input file called
    // "-style" must not change Qt's looks.
    qInstallMessageHandler(ForwardQtMessage);
    char Name[] = "wimmelfeld-plot";
    char* QtArgv[] = {Name, nullptr};
    int QtArgc = 1;
    QApplication Application(QtArgc, QtArgv);

    const std::vector<std::string_view> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return wimmelfeld::plot::PlotProgram(Args, stdin, stdout, stderr);
}
