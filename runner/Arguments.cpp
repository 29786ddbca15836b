/*
 * Reads the runner's command line into a TRunOptions, then checks the options against one another.
 * ParseArguments gives a cli::TCommandLine one reader per option, each writing straight into the
 * result's options, and declares which options exclude or need others. Only when the parse yields
 * a Run command do the cross-checks follow, in the order condition options, file-name
 * placeholders, phylogeny format. The first refusal turns the command into Refuse, with the
 * message the command line formats. SweepRuns and PathForRun then give the sweep's size and each
 * run's file names from the accepted options.
 */
#include "Arguments.h"

#include "DecimalNumber.h"
#include "FilmWriter.h"
#include "PhylogenyNewick.h"
#include "Quote.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace wimmelfeld::runner {

namespace {

// The largest 64-bit count. It bounds ticks, row intervals and run numbers, and it is the ceiling
// a sweep's run count is checked against.
constexpr std::uint64_t AnyCount = std::numeric_limits<std::uint64_t>::max();

// The largest 32-bit seed, held as a 64-bit bound so that Number reads seeds with the same bounds
// as every other number.
constexpr std::uint64_t AnySeed = std::numeric_limits<std::uint32_t>::max();

// Strips one std::optional, so that Number builds the right value for plain fields such as Jobs
// and also for optional ones such as Seed and Reseed.
template <typename T> struct TNumberType { using Type = T; };
template <typename T> struct TNumberType<std::optional<T>> { using Type = T; };

// A number from Min to Max into Target. Not CLI11's own reading of numbers, which takes "0x10"
// as 16, "010" as 8 and a sign.
template <typename T> cli::TReader Number(std::uint64_t Min, std::uint64_t Max, T& Target) {
    // The reader keeps a reference to Target, which lives in the parse result. Target is written
    // only when ReadDecimal returns no fault, so a refused value leaves the field's default in
    // place.
    return [Min, Max, &Target](const std::string& Text) {
        std::uint64_t Value = 0;
        std::string Fault = ReadDecimal(Min, Max, Text, Value);
        if (Fault.empty())
            Target = typename TNumberType<T>::Type(Value);
        return Fault;
    };
}

// A word that starts with '-' is refused as an unknown option, and any other word as a stray
// argument. For example, "-x" is named as an unknown option, while "foo" is quoted as a stray
// argument.
cli::TRefusal RefuseWord(std::string_view Word) {
    if (Word.starts_with('-'))
        return {Shortened(Word), std::string(cli::UnknownOption)};
    return {QuoteShortened(Word), "stray argument (see --help)"};
}

// A sweep writes one file of each kind per run, so its names must differ by the seed and by
// the combination.
std::optional<cli::TRefusal> CheckPlaceholders(const TRunOptions& Run) {
    // Several seeds means more than one. Combinations counts as several whenever it is not 1, and
    // the zero case is already refused by CheckConditionOptions, which ParseArguments runs first.
    const bool Seeds = Run.Seeds.Count() > 1, Combinations = Run.Conditions.Combinations() != 1;
    // The five file options are checked in this order, and the first path missing a needed
    // placeholder is refused under its option's name. An empty path means the option was not
    // given.
    for (const auto& [Name, Path] :
         {std::pair{"--table", &Run.TablePath}, std::pair{"--picture", &Run.PicturePath},
          std::pair{"--save", &Run.SavePath}, std::pair{"--phylogeny", &Run.PhylogenyPath},
          std::pair{"--film", &Run.FilmPath}}) {
        if (Path->empty())
            continue;
        // For example, --seeds 1-3 with --table run.csv is refused, while run-{seed}.csv passes.
        if (Seeds && Path->find(SeedPlaceholder) == std::string::npos)
            return cli::TRefusal{Name, QuoteShortened(*Path) +
                                           " needs {seed} in its name when several seeds run"};
        if (Combinations && Path->find(VaryPlaceholder) == std::string::npos)
            return cli::TRefusal{Name, QuoteShortened(*Path) +
                                           " needs {vary} in its name when --vary gives several "
                                           "combinations"};
    }
    return std::nullopt;
}

// The CSV is the full record of the tree whatever is asked; only Newick merges its chains.
std::optional<cli::TRefusal> CheckPhylogenyFormat(const TRunOptions& Run) {
    if (Run.PhylogenyUnifurcations && !IsNewickPath(Run.PhylogenyPath))
        return cli::TRefusal{"--phylogeny-unifurcations",
                             "only for a Newick FILE (" + std::string(NewickExtensions) +
                                 "); the phylogeny CSV of " + QuoteShortened(Run.PhylogenyPath) +
                                 " has a row for every beast anyway"};
    return std::nullopt;
}

// What the condition options ask of one another and of the rest of the run, once all are read.
std::optional<cli::TRefusal> CheckConditionOptions(const TRunOptions& Run) {
    const TConditionPlan& Plan = Run.Conditions;
    // The first condition found both in a --vary and in --set is refused, so each condition has a
    // single source of values.
    for (const TVaryOption& Vary : Plan.Vary)
        for (const TConditionValue& Set : Plan.Set)
            if (Set.Condition == Vary.Condition)
                return cli::TRefusal{"--vary", std::string(ConditionTable[Vary.Condition].Name) +
                                                   " is also given to --set (give it to one "
                                                   "of them)"};
    // A loaded world goes on; it makes no new world that would read these.
    if (!Run.LoadPath.empty()) {
        // Whether the condition at this place of ConditionTable is read only when a new world is
        // made.
        const auto NewWorld = [](int Condition) { return ConditionTable[Condition].NewWorld; };
        const auto Refusal = [](const char* Option, int Condition) {
            return cli::TRefusal{Option, std::string(ConditionTable[Condition].Name) +
                                             " is a new world's condition, which a loaded "
                                             "world never reads"};
        };
        // The first offending --set entry is reported before any --vary entry.
        for (const TConditionValue& Set : Plan.Set)
            if (NewWorld(Set.Condition))
                return Refusal("--set", Set.Condition);
        for (const TVaryOption& Vary : Plan.Vary)
            if (NewWorld(Vary.Condition))
                return Refusal("--vary", Vary.Condition);
    }
    const std::uint64_t Combinations = Plan.Combinations();
    const std::uint64_t Seeds = std::max<std::uint64_t>(Run.Seeds.Count(), 1);
    // Both bounds are checked by division, so the product can never wrap. Seeds is at least 1,
    // which makes the division sound and counts a run without --seeds as one seed. For example,
    // with 3 seeds, up to AnyCount / 3 combinations pass.
    if (Combinations == 0 || Combinations > AnyCount / Seeds)
        return cli::TRefusal{"--vary", "the combinations for every seed are more runs than a "
                                       "sweep counts (" +
                                           std::to_string(AnyCount) + ")"};
    // After the check above, Combinations * Seeds fits. ParseRunSpan already keeps First <= Last,
    // so only Last needs checking. For example, 3 combinations for 2 seeds make 6 runs, and --runs
    // 5-7 is refused.
    if (Run.Runs && Run.Runs->Last > Combinations * Seeds)
        return cli::TRefusal{"--runs", "run " + std::to_string(Run.Runs->Last) +
                                           " is past the last of the sweep's " +
                                           std::to_string(Combinations * Seeds) + " runs"};
    return std::nullopt;
}

// "A" or "A-B", runs numbered from 1, A <= B.
std::string ParseRunSpan(std::string_view Text, std::optional<TRunSpan>& Runs) {
    // Without a dash, Dash is npos, so the whole text is read as First and Last copies it. "11-20"
    // gives 11 to 20, while "20-11" is refused with the hint "write 11-20". Runs is assigned only
    // when everything is read.
    const std::size_t Dash = Text.find('-');
    TRunSpan Span;
    std::string Fault = ReadDecimal(1, AnyCount, Text.substr(0, Dash), Span.First);
    Span.Last = Span.First;
    if (Fault.empty() && Dash != std::string_view::npos)
        Fault = ReadDecimal(1, AnyCount, Text.substr(Dash + 1), Span.Last);
    if (!Fault.empty())
        return Fault + " (write a run number or a range such as 11-20)";
    if (Span.First > Span.Last)
        return "range " + QuoteShortened(Text) + " runs backwards (write " +
               std::to_string(Span.Last) + "-" + std::to_string(Span.First) + ")";
    Runs = Span;
    return {};
}

} // namespace

// The runner's name, help text and refuser, handed to every cli::TCommandLine this file builds.
const cli::TProgram Program{"wimmelfeld-run", HelpText, RefuseWord};

// The number of combinations times the number of seeds, with no --seeds counting as one. For
// options that ParseArguments accepted, the product fits, because CheckConditionOptions refuses
// any larger one. For example, 12 combinations and 10 seeds give 120 runs.
std::uint64_t SweepRuns(const TRunOptions& Options) {
    return Options.Conditions.Combinations() * std::max<std::uint64_t>(Options.Seeds.Count(), 1);
}

// Scans Path from left to right for whichever placeholder comes first, copies the text before it,
// puts in the seed's digits or the combination, and goes on after the placeholder. Replaced text
// is never rescanned, because Start moves through Path, not Result. For example,
// "run-{seed}-{vary}.csv" with seed 7 and combination "a=1" gives "run-7-a=1.csv".
std::string PathForRun(std::string_view Path, std::uint32_t Seed, const std::string* Combination) {
    const std::string Digits = std::to_string(Seed);
    std::string Result;
    for (std::size_t Start = 0;;) {
        const std::size_t AtSeed = Path.find(SeedPlaceholder, Start);
        const std::size_t AtVary =
            Combination ? Path.find(VaryPlaceholder, Start) : std::string_view::npos;
        // When neither placeholder is found, Found is npos, and substr copies the rest of Path
        // before the return. The two placeholders differ, so AtSeed and AtVary are only equal when
        // both are npos.
        const std::size_t Found = std::min(AtSeed, AtVary);
        Result += Path.substr(Start, Found - Start);
        if (Found == std::string_view::npos)
            return Result;
        if (Found == AtSeed) {
            Result += Digits;
            Start = Found + SeedPlaceholder.size();
        } else {
            Result += *Combination;
            Start = Found + VaryPlaceholder.size();
        }
    }
}

// A null combination leaves every {vary} exactly as written.
std::string PathForSeed(std::string_view Path, std::uint32_t Seed) {
    return PathForRun(Path, Seed, nullptr);
}

// Each reader writes into Result.Options. The option handles kept in variables are the ones named
// later in Excludes and Needs.
TParsed ParseArguments(std::span<const std::string_view> Args) {
    TParsed Result;
    TRunOptions& Run = Result.Options;
    cli::TCommandLine Line(Program);
    // Seeds are read from 0 to 2^32 - 1, as decimal digits only.
    CLI::Option* Seed = Line.Value("--seed", Number(0, AnySeed, Run.Seed));
    CLI::Option* Seeds = Line.Value(
        "--seeds", [&Run](const std::string& Text) { return ParseSeedList(Text, Run.Seeds); });
    // Jobs can be given only from 1 to MaxJobs, so the 0 that means one per core can only come
    // from leaving --jobs out.
    Line.Value("--jobs", Number(1, MaxJobs, Run.Jobs));
    // Zero ticks are allowed (the run gives only its first row), while a row interval of 0 is
    // refused.
    Line.Value("--ticks", Number(0, AnyCount, Run.Ticks));
    Line.Value("--every", Number(1, AnyCount, Run.Every));
    Line.Value("--table", cli::FileName(Run.TablePath));
    Line.Value("--picture", cli::FileName(Run.PicturePath));
    Line.Value("--save", cli::FileName(Run.SavePath));
    CLI::Option* Phylogeny = Line.Value("--phylogeny", cli::FileName(Run.PhylogenyPath));
    CLI::Option* PhylogenyAll = Line.Switch("--phylogeny-all", [&Run] { Run.PhylogenyAll = true; });
    CLI::Option* Unifurcations =
        Line.Switch("--phylogeny-unifurcations", [&Run] { Run.PhylogenyUnifurcations = true; });
    // A film path without a film extension is refused at once, when the option is read, and not
    // later when the film is made.
    CLI::Option* Film =
        Line.Value("--film", cli::FileName(Run.FilmPath, [](const std::string& Path) {
                       return FilmFormatForPath(Path)
                                  ? std::string()
                                  : QuoteShortened(Path) + " has no film extension (" +
                                        std::string(FilmExtensions) + ")";
                   }));
    CLI::Option* FilmEvery = Line.Value("--film-every", Number(1, AnyCount, Run.FilmEvery));
    CLI::Option* FilmColours = Line.Switch("--film-colours", [&Run] { Run.FilmColours = true; });
    CLI::Option* FilmTrails = Line.Switch("--film-trails", [&Run] { Run.FilmTrails = true; });
    CLI::Option* Load = Line.Value("--load", cli::FileName(Run.LoadPath));
    CLI::Option* Reseed = Line.Value("--reseed", Number(0, AnySeed, Run.Reseed));
    Line.Switch("--no-header", [&Run] { Run.Header = false; });
    // --set is a single value whose commas hold all its conditions, while --change and --vary may
    // be repeated.
    Line.Value("--set", [&Run](const std::string& Text) {
        return ParseSetOption(Text, Run.Conditions.Set);
    });
    // Each change is first read on its own and then merged by AddChange, whose fault, empty on
    // success, becomes the option's answer.
    Line.Repeated("--change", [&Run](const std::string& Text) {
        TChangeOption Change;
        std::string Fault = ParseChangeOption(Text, Change);
        return Fault.empty() ? AddChange(Run.Conditions.Changes, Change) : Fault;
    });
    // Values repeated within one --vary are refused by ParseVaryOption, and a condition repeated
    // across several --vary options is refused here. Both refusals keep the sweep from running a
    // world twice.
    Line.Repeated("--vary", [&Run](const std::string& Text) {
        TVaryOption Vary;
        if (std::string Fault = ParseVaryOption(Text, Vary); !Fault.empty())
            return Fault;
        for (const TVaryOption& Earlier : Run.Conditions.Vary)
            if (Earlier.Condition == Vary.Condition)
                return std::string(ConditionTable[Vary.Condition].Name) +
                       " is varied twice (give all its values to one --vary)";
        Run.Conditions.Vary.push_back(std::move(Vary));
        return std::string();
    });
    Line.Value("--runs", [&Run](const std::string& Text) { return ParseRunSpan(Text, Run.Runs); });
    Line.Switch("--conditions", [&Run] { Run.ListConditions = true; });
    Line.HelpFlag("-h,--help");
    Line.VersionFlag("-V,--version");

    // These rules compare options by whether they were given, so they apply to any order on the
    // line.
    Line.Excludes(Seeds, Seed, "cannot be given with --seed (one seed or a list)");
    Line.Excludes(Seed, Load,
                  "a loaded world goes on with its own random source (--reseed N gives it a new "
                  "seed)");
    Line.Excludes(Seeds, Load,
                  "cannot be given with --load (one world is loaded; --reseed N branches it)");
    Line.Needs(Reseed, Load, "only with --load (a new world takes --seed)");
    Line.Needs(PhylogenyAll, Phylogeny, "only with --phylogeny (it keeps every beast in its tree)");
    Line.Needs(Unifurcations, Phylogeny,
               "only with --phylogeny (it keeps every ancestor as a node of the Newick tree)");
    Line.Needs(FilmEvery, Film, "only with --film (it sets the ticks between the film's frames)");
    Line.Needs(FilmColours, Film, "only with --film (it colours the beasts in the film)");
    Line.Needs(FilmTrails, Film, "only with --film (it draws the beasts' trails in the film)");

    // Line.Parse sets the command and fills Result.Message. --help, --version and refused parses
    // skip the cross-checks below.
    Result.Command = Line.Parse(Args, Result.Message);
    if (Result.Command == TCommand::Run) {
        // The condition check goes first: it refuses a zero or overflowing sweep before
        // CheckPlaceholders relies on the number of combinations.
        std::optional<cli::TRefusal> Fault = CheckConditionOptions(Run);
        if (!Fault)
            Fault = CheckPlaceholders(Run);
        if (!Fault)
            Fault = CheckPhylogenyFormat(Run);
        if (Fault) {
            Result.Command = TCommand::Refuse;
            // The first refusal replaces the command and is formatted by the command line itself,
            // like its own refusals.
            Result.Message = Line.Line(*Fault);
        }
    }
    return Result;
}

// The help text for -h and --help. Its option descriptions, defaults and ranges (1 to 1024 jobs,
// seeds up to 4294967295) match the readers and constants above, so a change to either needs the
// other.
std::string HelpText() {
    return "Usage: wimmelfeld-run [--seed N | --seeds LIST] [--jobs N] [--ticks N] [--every N]\n"
           "                      [--table FILE] [--picture FILE] [--save FILE] [--no-header]\n"
           "                      [--phylogeny FILE [--phylogeny-all]\n"
           "                      [--phylogeny-unifurcations]]\n"
           "                      [--film FILE [--film-every N] [--film-colours]\n"
           "                      [--film-trails]]\n"
           "                      [--set NAME=VALUE,...] [--change TICK:NAME=VALUE,...]...\n"
           "                      [--vary NAME=V1,V2,...]... [--runs A-B]\n"
           "       wimmelfeld-run --load FILE [--reseed N] [--ticks N] ...\n"
           "       wimmelfeld-run --conditions\n"
           "\n"
           "Makes a new Wimmelfeld world and runs it for a number of ticks without a window.\n"
           "Writes CSV statistics to standard output: a row after the new world (tick 0),\n"
           "after every N-th tick and after the last tick; the mean turn chances come for all\n"
           "beasts, for those in the garden and for those on the open field. To see the run\n"
           "as a chart:\n"
           "\n"
           "  wimmelfeld-run --seed 7 --ticks 1000000 --every 1000 | wimmelfeld-plot -o seed7.svg\n"
           "\n"
           "  --seed N        seed of the random source, 0 to 4294967295 (default: taken from\n"
           "                  the clock; every row shows the seed, so the run can be repeated)\n"
           "  --seeds LIST    run one world for each seed of LIST, such as 1-100,250: seeds and\n"
           "                  ranges joined by commas, each seed once; the rows come ordered by\n"
           "                  seed as LIST gives them, then by tick, under one header\n"
           "  --jobs N        run up to N worlds at once, 1 to 1024 (default: one per core);\n"
           "                  the output is the same for every N\n"
           "  --ticks N       ticks to run, 0 or more (default 10000)\n"
           "  --every N       a statistics row after every N-th tick, 1 or more (default 1000)\n"
           "  --table FILE    after the last tick, write the beast table to FILE as CSV\n"
           "  --picture FILE  after the last tick, write the field picture to FILE as an\n"
           "                  800 x 600 PNG\n"
           "  --save FILE     after the last tick, write the world to FILE: the field as a PNG\n"
           "                  that carries the whole state, to go on from with --load\n"
           "  --phylogeny FILE\n"
           "                  after the last tick, write the tree of the living beasts and their\n"
           "                  ancestors to FILE: Newick when FILE ends in .nwk, .newick, .tre or\n"
           "                  .tree, in any case (branch lengths in ticks, each stretch of a line\n"
           "                  that did not branch one branch), else the ALife phylogeny CSV; with\n"
           "                  --load, the tree goes on from the one the world file carries; once\n"
           "                  the population died out, the tree of the living is empty (a Newick\n"
           "                  FILE empty, the CSV its header only)\n"
           "  --phylogeny-all with --phylogeny: keep every beast ever born in the tree, not only\n"
           "                  the ancestors of the living (memory grows with the run); with\n"
           "                  --load, only for a world saved with it\n"
           "  --phylogeny-unifurcations\n"
           "                  with a Newick --phylogeny: every ancestor a node of its own, not\n"
           "                  one branch for each stretch of a line that did not branch\n"
           "  --film FILE     make a film of the field, a frame of 800 x 600 pixels of the run's\n"
           "                  first tick and of every N-th tick, 30 frames to a second: MP4\n"
           "                  (H.264) when FILE ends in .mp4, WebM (VP9) when in .webm\n"
           "  --film-every N  with --film: a frame after every N-th tick, 1 or more (default\n"
           "                  1000)\n"
           "  --film-colours  with --film: each beast in the colour of its habit, its most\n"
           "                  likely turn (the chart's turn colours; a tie in grey)\n"
           "  --film-trails   with --film: each beast's path over its last 200 ticks behind\n"
           "                  it, a thin line fading with age\n"
           "  --load FILE     go on from a world written by --save (or saved in the window)\n"
           "                  instead of a new world; the ticks count on from the saved ones,\n"
           "                  and the first row is the loaded world's\n"
           "  --reseed N      with --load: seed the random source anew with N, to branch\n"
           "                  several futures from one saved past\n"
           "  --no-header     leave out the CSV header, to append to the rows of other runs\n"
           "  --set NAME=VALUE,...\n"
           "                  run under these conditions (see --conditions); with --load they\n"
           "                  are set after loading, from the loaded tick on\n"
           "  --change TICK:NAME=VALUE,...\n"
           "                  change conditions after tick TICK, before the next; may be given\n"
           "                  again for other ticks; not the conditions of a new world\n"
           "  --vary NAME=V1,V2,...\n"
           "                  run each value of a condition; several --vary run every\n"
           "                  combination, the first --vary outermost and the last changing\n"
           "                  fastest, each combination for every seed in turn\n"
           "  --runs A-B      run only runs A to B of the sweep, numbered from 1 in the order\n"
           "                  of its rows, under the whole sweep's header, to split it up\n"
           "  --conditions    list the conditions with their defaults, units, ranges and\n"
           "                  meanings\n"
           "  -h, --help      show this text\n"
           "  -V, --version   show the version\n"
           "\n"
           "A value follows its option as \"--seed 7\" or \"--seed=7\"; numbers are decimal "
           "digits.\n"
           "With several seeds, FILE must contain {seed}, which is replaced by each run's seed\n"
           "(--table 'run-{seed}.csv'); it may be used with one seed as well. With several\n"
           "combinations of --vary, FILE must also contain {vary}, which is replaced by the\n"
           "run's values, such as garden-radius=20,food-energy=10.\n"
           "A condition that is away from its default anywhere in the run adds a column of\n"
           "its name after the statistics, with its value in force at each row's tick.\n"
           "A device or FIFO (/dev/stdout) is written directly; other files appear only when\n"
           "complete, and --table, --picture, --save, --phylogeny and --film must name different\n"
           "files; a film needs a regular file.\n"
           "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments or a\n"
           "file that is not a sound world file.\n";
}

} // namespace wimmelfeld::runner
