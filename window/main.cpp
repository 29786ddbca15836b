// The program's main block: --help and --version without a window, then one main window and
// the message loop until it closes.
#include "AtomicFile.h"
#include "QtGerman.h"
#include "Unit1.h"
#include "VersionText.h"
#include "WindowArguments.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

bool Set(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value != nullptr && *Value != '\0';
}

// The application id: the name of the desktop entry, the metainfo and the icon, and the app id
// that the window reports to a Wayland compositor so that docks match it with its entry.
constexpr char ApplicationId[] = "io.github.wimmelfeld.Wimmelfeld";

// Prints Text on stdout; exit status 1 when it cannot be written (a closed pipe, a full disk).
int Answer(const std::string& Text) {
    const bool Written = std::fputs(Text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return Written ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string_view> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TWindowStart Start = ReadWindowArguments(Args);
    if (Start.Command == TWindowCommand::Help)
        return Answer(WindowHelpText());
    if (Start.Command == TWindowCommand::Version)
        return Answer(wimmelfeld::VersionText("wimmelfeld"));

    // Without any display Qt would abort with a page of plugin diagnostics; one plain line with
    // what to do serves better. A platform chosen explicitly is left to Qt.
    if (!Start.PlatformChosen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") &&
        !Set("QT_QPA_PLATFORM")) {
        std::fputs(NoDisplayMessage(argc > 0 ? argv[0] : "").c_str(), stderr);
        return EXIT_FAILURE;
    }
    // A film being recorded, or a file being saved, leaves no temporary file beside its path
    // when the window is ended by a signal (a logout, Ctrl+C in the terminal it started from).
    wimmelfeld::RemoveTemporaryFileOnSignals();
    QApplication Application(argc, argv);
    LoadQtGerman(Application); // without Qt's translations its dialogs speak English
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ApplicationId));
    TForm1 Form1;
    Form1.show();
    return Application.exec();
}
