// What the window program makes of its command line before Qt sees it: --help and --version
// answer on standard output without a window and without a display; every other argument is
// left to Qt as one of its own options (-platform, -style, -reverse and so on).
#pragma once

#include <span>
#include <string>
#include <string_view>

enum class TWindowCommand {
    Window,  // open the window
    Help,    // print WindowHelpText() on stdout
    Version, // print the shared version text on stdout
};

struct TWindowStart {
    TWindowCommand Command = TWindowCommand::Window;
    bool PlatformChosen = false; // -platform NAME was given: Qt decides, the display check not
};

// Reads the arguments after the program name, left to right; the first --help or --version
// decides. The value of a Qt option that takes one is skipped, so "-qwindowtitle --help" is a
// window titled "--help", as Qt reads it. Qt accepts its options with "-" or "--".
TWindowStart ReadWindowArguments(std::span<const std::string_view> Args);

std::string WindowHelpText();

// The one line shown when there is no display to open the window on. Program is the name the
// program was started as (argv[0]), so that the advice can be pasted as it stands.
std::string NoDisplayMessage(std::string_view Program);
