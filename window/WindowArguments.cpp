/*
 * Sorts the window program's command line before Qt sees it. ReadWindowArguments walks the
 * arguments once and stops at the first --help or --version. For every other argument it strips
 * one or two dashes with QtOptionName and looks the name up in QtOptionsWithValue, so that the
 * value of such an option is skipped rather than read as a command. WindowHelpText and
 * NoDisplayMessage build the texts the program prints for help and when it has no display.
 */
#include "WindowArguments.h"

#include <algorithm>
#include <array>

namespace {

// Qt's own options that take the next argument as their value (QGuiApplication, QApplication
// and the X11 platform), without their leading dash.
constexpr std::array<std::string_view, 13> QtOptionsWithValue{"platform",
                                                              "platformpluginpath",
                                                              "platformtheme",
                                                              "plugin",
                                                              "qwindowgeometry",
                                                              "qwindowicon",
                                                              "qwindowtitle",
                                                              "display",
                                                              "geometry",
                                                              "title",
                                                              "name",
                                                              "style",
                                                              "stylesheet"};

// "-style" and "--style" name the same Qt option; returns it without its dashes, or an empty
// view for an argument that is not an option. --help and --version keep their two dashes.
std::string_view QtOptionName(std::string_view Argument) {
    // An argument without a leading dash gives an empty view, which matches no entry of the table,
    // so a plain word is passed over.
    if (!Argument.starts_with('-'))
        return {};
    // "--" is tested first so that "--style" and "-style" both give "style"; "---style" would give
    // "-style", which matches nothing.
    Argument.remove_prefix(Argument.starts_with("--") ? 2 : 1);
    return Argument;
}

} // namespace

TWindowStart ReadWindowArguments(std::span<const std::string_view> Args) {
    TWindowStart Start;
    for (std::size_t I = 0; I < Args.size(); ++I) {
        // Compared before any dash stripping, so only the exact two-dash spellings count; "-help"
        // becomes "help", matches no Qt option and is skipped.
        if (Args[I] == "--help") {
            Start.Command = TWindowCommand::Help;
            return Start;
        }
        if (Args[I] == "--version") {
            Start.Command = TWindowCommand::Version;
            return Start;
        }
        // An option that takes a value but stands last has no value to skip; it is passed over
        // like any other argument, and the loop ends.
        const std::string_view Name = QtOptionName(Args[I]);
        if (std::find(QtOptionsWithValue.begin(), QtOptionsWithValue.end(), Name) ==
                QtOptionsWithValue.end() ||
            I + 1 >= Args.size())
            continue;
        if (Name == "platform")
            Start.PlatformChosen = true;
        ++I; // the option's value, whatever it looks like
    }
    return Start;
}

std::string WindowHelpText() {
    return "Usage: wimmelfeld [QT-OPTION]...\n"
           "\n"
           "Opens the Wimmelfeld window: beasts on a field of 800 x 600 pixels eat the food\n"
           "that rains down, starve and divide, and their inherited turning habits change\n"
           "over the generations. \"Neu\" makes a new world, \"Weiter\" runs it, a click on a\n"
           "beast shows its characteristics, \"Verlauf\" (F2) the history of the run and\n"
           "\"Zeitraffer\" (F3) runs it in time-lapse. The window's texts are German.\n"
           "\n"
           "  --help     show this text\n"
           "  --version  show the version\n"
           "\n"
           "Every other argument goes to Qt as one of its own options, for example:\n"
           "  -platform NAME  the display platform (xcb, wayland, offscreen, ...)\n"
           "  -style NAME     the widget style (Fusion, Windows)\n"
           "  -reverse        lay the window out from right to left\n"
           "\n"
           "The window needs a display: DISPLAY or WAYLAND_DISPLAY set, or a platform chosen\n"
           "with -platform or QT_QPA_PLATFORM. Without one, run it on a virtual display:\n"
           "\n"
           "  xvfb-run wimmelfeld\n"
           "\n"
           "For runs without a window see wimmelfeld-run, for charts of them wimmelfeld-plot.\n"
           "Exit status: 0 the window was closed, 1 no display to open it on.\n";
}

std::string NoDisplayMessage(std::string_view Program) {
    // An empty argv[0] falls back to the program's usual name, so the advice still names a command
    // that can be pasted.
    const std::string Name = Program.empty() ? std::string("wimmelfeld") : std::string(Program);
    return Name +
           ": no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); run it "
           "on a virtual one: xvfb-run " +
           Name + "\n";
}
