// The program's main block: one main window, the message loop until it closes.
#include "Unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool Set(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value != nullptr && *Value != '\0';
}

} // namespace

int main(int argc, char* argv[]) {
    // Without any display Qt would abort with a page of plugin diagnostics; one plain line with
    // what to do serves better. A platform chosen explicitly is left to Qt.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
        std::fputs("wimmelfeld: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "not set); run it on a virtual one: xvfb-run ./build/wimmelfeld\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QApplication Application(argc, argv);
    TForm1 Form1;
    Form1.show();
    return Application.exec();
}
