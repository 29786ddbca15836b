#include "CommandLine.h"

#include "VersionText.h"

#include <CLI/CLI.hpp>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace wimmelfeld::cli {

namespace {

// Thrown from the checks and readers that CLI11 calls while it reads, so that the reading
// stops at the first fault from the left, as the programs' grammar has it. CLI11 catches only
// its own ValidationError there.
struct TRefused {
    TRefusal Refusal;
};

} // namespace

struct TCommandLine::TState {
    struct TRule {
        CLI::Option* Named;
        CLI::Option* Other;
        bool Excludes; // else Named needs Other
        std::string Reason;
    };

    explicit TState(const TProgram& Program)
        : Program(Program), App("", std::string(Program.Name)) {
        App.set_help_flag(); // CLI11 has "-h,--help" unasked; each program names its own
    }

    std::size_t OperandsTaken() const { return Operand ? Operand->count() : 0; }

    // Called by CLI11 once it has taken an option's words (the option, and its value if it
    // takes one), before the option's reader. CLI11 reads more than the programs' grammar:
    // "-hV" as -h -V, "-ofile" as -o file, any next word as a value ("--table --seed" gives
    // --table the file "--seed"), and a repeated option as a new value; these are refused
    // here, and so is a value after '=' for an option that takes none, which the split of
    // "--name=value" has left as the next word. Keeps the option's word as typed for the
    // reader's refusal.
    void CheckStep(const CLI::Option* Option, bool TakesValue) {
        // The words before this option went to options before it, to CLI11's extras or to the
        // operand, one each.
        const std::size_t Start = StepEnd + (App.remaining().size() - ExtrasAtStepEnd) +
                                  (OperandsTaken() - OperandsAtStepEnd);
        const std::size_t End = Words.size() - Pending.size();
        assert(Start < End);
        const std::string& Word = Words[Start];
        if (!Word.starts_with("--") && Word.size() != 2)
            throw TRefused{Program.RefuseWord(Word)};
        assert(End - Start == (TakesValue ? 2u : 1u));
        if (TakesValue && !Attached[Start + 1] && Words[Start + 1].starts_with("--"))
            throw TRefused{{Word, "missing value"}};
        if (!TakesValue && End < Words.size() && Attached[End])
            throw TRefused{{Word, "takes no value"}};
        if (!Given.insert(Option).second && !Repeatable.contains(Option))
            throw TRefused{{Word, "given more than once"}};
        StepEnd = End;
        ExtrasAtStepEnd = App.remaining().size();
        OperandsAtStepEnd = OperandsTaken();
        Typed = Word;
    }

    // Makes CLI11 call CheckStep as soon as it has read Option, ahead of the option's own
    // validators and callback.
    void CheckSteps(CLI::Option* Option, bool TakesValue) {
        Option->trigger_on_parse()->check(
            [this, Option, TakesValue](const std::string&) {
                CheckStep(Option, TakesValue);
                return std::string();
            },
            "", "step");
    }

    // The first rule broken, in the order declared.
    TRefusal BrokenRule() const {
        for (const TRule& Rule : Rules) {
            const bool Named = Rule.Named->count() > 0;
            const bool Other = Rule.Other->count() > 0;
            if (Named && (Rule.Excludes ? Other : !Other))
                return {Rule.Named->get_name(), Rule.Reason};
        }
        assert(!"CLI11 refused a combination that no rule names");
        return {};
    }

    std::string Line(const TRefusal& Refusal) const {
        std::string Text(Program.Name);
        Text += ": ";
        Text += Refusal.Argument;
        Text += ": ";
        Text += Refusal.Reason;
        return Text;
    }

    const TProgram& Program;
    CLI::App App;
    std::vector<TRule> Rules;
    CLI::Option* Operand = nullptr;

    // The arguments as CLI11 reads them: "--name=value" as two words, the value marked as
    // attached, so that an empty value stays one and a value like "--x" is no option. CLI11
    // takes words from the end of Pending as it reads.
    std::vector<std::string> Words;
    std::vector<bool> Attached;
    std::vector<std::string> Pending;
    // Where the last option's words ended, and how many words CLI11 had set aside as extras
    // and given to the operand by then.
    std::size_t StepEnd = 0;
    std::size_t ExtrasAtStepEnd = 0;
    std::size_t OperandsAtStepEnd = 0;
    std::set<const CLI::Option*> Given;
    std::set<const CLI::Option*> Repeatable;
    std::string Typed; // the word of the option being read, for its reader's refusal
};

TReader FileName(std::string& Path, TReader Check) {
    return [&Path, Check = std::move(Check)](const std::string& Text) {
        if (Text.empty())
            return std::string("empty file name");
        if (Check)
            if (std::string Fault = Check(Text); !Fault.empty())
                return Fault;
        Path = Text;
        return std::string();
    };
}

TCommandLine::TCommandLine(const TProgram& Program) : State(std::make_unique<TState>(Program)) {}

TCommandLine::~TCommandLine() = default;

CLI::Option* TCommandLine::Value(const std::string& Names, TReader Read) {
    TState& S = *State;
    CLI::Option* Option =
        S.App.add_option(Names, [&S, Read = std::move(Read)](const CLI::results_t& Results) {
            if (std::string Fault = Read(Results.front()); !Fault.empty())
                throw TRefused{{S.Typed, std::move(Fault)}};
            return true;
        });
    S.CheckSteps(Option, true);
    return Option;
}

CLI::Option* TCommandLine::Repeated(const std::string& Names, TReader Read) {
    CLI::Option* Option = Value(Names, std::move(Read));
    State->Repeatable.insert(Option);
    return Option;
}

CLI::Option* TCommandLine::Switch(const std::string& Names, std::function<void()> On) {
    CLI::Option* Option = State->App.add_flag_callback(Names, std::move(On));
    State->CheckSteps(Option, false);
    return Option;
}

void TCommandLine::HelpFlag(const std::string& Names) {
    // CLI11 answers help once all is read; here the first --help from the left decides.
    CLI::Option* Option = State->App.set_help_flag(Names);
    State->CheckSteps(Option, false);
    Option->each([](const std::string&) { throw CLI::CallForHelp(); });
}

void TCommandLine::VersionFlag(const std::string& Names) {
    const std::string_view Name = State->Program.Name;
    CLI::Option* Option = State->App.set_version_flag(Names, [Name] { return VersionText(Name); });
    State->CheckSteps(Option, false);
}

void TCommandLine::Operand(const std::string& Name,
                           std::function<void(const std::string& Text)> Read) {
    assert(!State->Operand);
    State->Operand =
        State->App.add_option(Name, [Read = std::move(Read)](const CLI::results_t& Results) {
            Read(Results.front());
            return true;
        });
    // CLI11 gives the operand every word it does not read as an option, "-1" and "---x" too;
    // in the grammar a word that starts with '-' is an option, but for "-" (standard input).
    // A word that the check refuses goes to CLI11's extras, in its place among the faults.
    State->App.validate_positionals();
    State->Operand->check([](const std::string& Word) {
        return Word.starts_with('-') && Word != "-" ? std::string("an option") : std::string();
    });
}

void TCommandLine::Excludes(CLI::Option* Named, CLI::Option* Other, std::string Reason) {
    Named->excludes(Other);
    State->Rules.push_back({Named, Other, true, std::move(Reason)});
}

void TCommandLine::Needs(CLI::Option* Named, CLI::Option* Other, std::string Reason) {
    Named->needs(Other);
    State->Rules.push_back({Named, Other, false, std::move(Reason)});
}

TCommand TCommandLine::Parse(std::span<const std::string_view> Args, std::string& Message) {
    TState& S = *State;
    assert(S.Words.empty()); // once
    for (const std::string_view Arg : Args) {
        const std::size_t Equals = Arg.find('=');
        const bool Joined = Arg.starts_with("--") && Equals != std::string_view::npos;
        S.Words.emplace_back(Joined ? Arg.substr(0, Equals) : Arg);
        S.Attached.push_back(false);
        if (Joined) {
            S.Words.emplace_back(Arg.substr(Equals + 1));
            S.Attached.push_back(true);
        }
    }
    S.Pending.assign(S.Words.rbegin(), S.Words.rend());

    TCommand Command = TCommand::Run;
    std::optional<TRefusal> Fault;
    try {
        S.App.parse(S.Pending);
    } catch (const TRefused& Refused) {
        Fault = Refused.Refusal;
    } catch (const CLI::CallForHelp&) {
        Command = TCommand::Help;
    } catch (const CLI::CallForVersion&) {
        Command = TCommand::Version;
    } catch (const CLI::ArgumentMismatch&) {
        // CLI11 takes any next word as the value, so this is the last word, an option.
        Fault = TRefusal{S.Words.back(), "missing value"};
    } catch (const CLI::ExcludesError&) {
        Fault = S.BrokenRule();
    } catch (const CLI::RequiresError&) {
        Fault = S.BrokenRule();
    } catch (const CLI::ExtrasError&) {
        // refused below
    } catch (const CLI::ParseError& Error) {
        assert(!"CLI11 refused the arguments in a way that the grammar does not know");
        Fault = TRefusal{"command line", Error.what()};
    }
    // A word that no option took came before whatever ended the reading: it is the first
    // fault. CLI11 keeps "--" there as well, as its end of the options, which the programs'
    // grammar does not have.
    if (const std::vector<std::string> Extras = S.App.remaining(); !Extras.empty())
        Fault = S.Program.RefuseWord(Extras.front());
    if (Fault) {
        Message = S.Line(*Fault);
        return TCommand::Refuse;
    }
    return Command;
}

std::string TCommandLine::Line(const TRefusal& Refusal) const {
    return State->Line(Refusal);
}

int Answer(const TProgram& Program, TCommand Command, const std::string& Message, std::FILE* Out,
           std::FILE* Err) {
    assert(Command != TCommand::Run);
    if (Command == TCommand::Refuse) {
        std::fprintf(Err, "%s\n", Message.c_str());
        return ExitBadArguments;
    }
    const std::string Text =
        Command == TCommand::Help ? Program.HelpText() : VersionText(Program.Name);
    errno = 0;
    if (std::fwrite(Text.data(), 1, Text.size(), Out) != Text.size() || std::fflush(Out) != 0) {
        const std::string Name(Program.Name);
        std::fprintf(Err, "%s: cannot write standard output: %s\n", Name.c_str(),
                     std::strerror(errno != 0 ? errno : EIO));
        return ExitFileError;
    }
    return ExitDone;
}

} // namespace wimmelfeld::cli
