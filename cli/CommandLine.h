// The manners that the command-line programs share, on CLI11: a program declares its options,
// their readers and their exclusions once, CLI11 reads the arguments, and this keeps the
// programs' grammar and answers in their manner.
//
// The grammar: a value follows its option as the next argument or after '=' ("--seed 7",
// "--seed=7", "-o FILE"); an argument that starts with "--" is never a value unless written
// after '='; a short option stands alone ("-h", never "-hV" or "-oFILE"); no option is given
// twice, but for those declared Repeated. The first fault, --help or --version from the left
// decides; the exclusions are checked once every argument is read. A refusal is one line on stderr,
// "PROGRAM: ARGUMENT: reason", with exit status 2.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace CLI {
class Option;
} // namespace CLI

namespace wimmelfeld::cli {

constexpr int ExitDone = 0;
constexpr int ExitFileError = 1;    // a file or standard output could not be read or written
constexpr int ExitBadArguments = 2; // the command line was refused

// What a command line asks for.
enum class TCommand {
    Run,     // the program's work, as its options say
    Help,    // print the program's help text on stdout
    Version, // print the shared version text on stdout
    Refuse,  // the message holds the one-line reason; exit status 2
};

// A program's reading of its command line: its options, or why it does not run them.
template <typename TOptions> struct TParsed {
    TCommand Command = TCommand::Run;
    TOptions Options;
    std::string Message; // for Refuse: the whole line, without its line feed
};

// Why an argument is refused: the argument as the message shows it, and the reason.
struct TRefusal {
    std::string Argument;
    std::string Reason;
};

struct TProgram {
    std::string_view Name; // as installed, e.g. "wimmelfeld-run"; it starts every message
    std::string (*HelpText)();
    // The refusal of an argument that no option takes: an unknown option ("--sead", "-s",
    // "-hV"), or a word that no operand takes (the runner takes none, the plotter one CSV).
    TRefusal (*RefuseWord)(std::string_view Word);
};

constexpr std::string_view UnknownOption = "unknown option (see --help)";

// Reads a value's text: stores what it says and returns an empty string, or returns why the
// text is refused (the reason alone; the refusal adds the program and the option as typed).
using TReader = std::function<std::string(const std::string& Text)>;

// A reader of a file name: any text but the empty one. Check, when given, refuses more and
// Path is set only when it accepts.
TReader FileName(std::string& Path, TReader Check = {});

// One program's command line. Declare the options, then Parse once.
class TCommandLine {
public:
    explicit TCommandLine(const TProgram& Program);
    ~TCommandLine();
    TCommandLine(const TCommandLine&) = delete;
    TCommandLine& operator=(const TCommandLine&) = delete;

    // Names in CLI11's form, such as "-o,--output".
    CLI::Option* Value(const std::string& Names, TReader Read);
    // A value option that may be given several times; Read takes each value, left to right.
    CLI::Option* Repeated(const std::string& Names, TReader Read);
    CLI::Option* Switch(const std::string& Names, std::function<void()> On);
    void HelpFlag(const std::string& Names);
    void VersionFlag(const std::string& Names);
    // The one word that is neither an option nor an option's value; a further one is refused
    // by the program's RefuseWord. Read must accept every text.
    void Operand(const std::string& Name, std::function<void(const std::string& Text)> Read);

    // Named given with Other is refused as "Named: Reason"; the first of the declarations
    // that a command line breaks is the one reported.
    void Excludes(CLI::Option* Named, CLI::Option* Other, std::string Reason);
    // Named given without Other is refused as "Named: Reason".
    void Needs(CLI::Option* Named, CLI::Option* Other, std::string Reason);

    // Reads the arguments after the program's name. For Refuse, Message gets the whole line.
    TCommand Parse(std::span<const std::string_view> Args, std::string& Message);

    // "PROGRAM: ARGUMENT: reason", for refusals that the program finds after Parse.
    std::string Line(const TRefusal& Refusal) const;

private:
    struct TState;
    std::unique_ptr<TState> State;
};

// Answers a command line that asks for no run: the refusal on Err (ExitBadArguments), or the
// help or version text on Out (ExitDone; ExitFileError, said on Err, when Out cannot take it).
int Answer(const TProgram& Program, TCommand Command, const std::string& Message, std::FILE* Out,
           std::FILE* Err);

template <typename TOptions>
int Answer(const TProgram& Program, const TParsed<TOptions>& Parsed, std::FILE* Out,
           std::FILE* Err) {
    return Answer(Program, Parsed.Command, Parsed.Message, Out, Err);
}

} // namespace wimmelfeld::cli
