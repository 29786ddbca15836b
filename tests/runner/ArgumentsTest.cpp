// The command line: what is accepted and what it means, what is refused and how.
#include "Arguments.h"
#include "RunnerTestSupport.h"
#include "VersionText.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace wimmelfeld::runner::test {
namespace {

struct TRefusal {
    std::vector<std::string> Args;
    std::string Message; // the whole line on stderr, without "wimmelfeld-run: " and LF
};

void PrintTo(const TRefusal& Case, std::ostream* Stream) {
    for (const std::string& A : Case.Args)
        *Stream << '[' << A << "] ";
}

class RefusedArguments : public testing::TestWithParam<TRefusal> {};

// The built program itself: exit status 2, one line on stderr naming the argument, nothing on
// stdout (no header of a run that did not start).
TEST_P(RefusedArguments, ExitTwoWithOneLineNamingTheArgument) {
    const TRefusal& Case = GetParam();
    const TRunResult Result = RunBinary(Case.Args);
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Err, "wimmelfeld-run: " + Case.Message + "\n");
    EXPECT_EQ(Result.Out, "");
}

const std::string NotWhole = " is not a whole number (decimal digits only)";
const std::string SeedRange = " is out of range (0 to 4294967295)";
const std::string TicksRange = " is out of range (0 to 18446744073709551615)";
const std::string EveryRange = " is out of range (1 to 18446744073709551615)";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArguments,
    testing::Values(
        // missing values: at the end, or another option in the value's place
        TRefusal{{"--seed"}, "--seed: missing value"},
        TRefusal{{"--ticks", "--seed", "3"}, "--ticks: missing value"},
        TRefusal{{"--table", "--picture", "p.png"}, "--table: missing value"},
        // not whole numbers: letters after digits, sign, blanks, other notations, nothing
        TRefusal{{"--seed", "12abc"}, "--seed: '12abc'" + NotWhole},
        TRefusal{{"--seed", "+5"}, "--seed: '+5'" + NotWhole},
        TRefusal{{"--ticks", " 5"}, "--ticks: ' 5'" + NotWhole},
        TRefusal{{"--ticks=1.5"}, "--ticks: '1.5'" + NotWhole},
        TRefusal{{"--every", "0x10"}, "--every: '0x10'" + NotWhole},
        TRefusal{{"--every", "1e3"}, "--every: '1e3'" + NotWhole},
        TRefusal{{"--seed="}, "--seed: ''" + NotWhole},
        TRefusal{{"--seed", ""}, "--seed: ''" + NotWhole},
        // out of range: just past each end, far past, and negative
        TRefusal{{"--seed", "4294967296"}, "--seed: '4294967296'" + SeedRange},
        TRefusal{{"--seed=-1"}, "--seed: '-1'" + SeedRange},
        TRefusal{{"--seed", "99999999999999999999999"},
                 "--seed: '99999999999999999999999'" + SeedRange},
        TRefusal{{"--ticks", "18446744073709551616"},
                 "--ticks: '18446744073709551616'" + TicksRange},
        TRefusal{{"--ticks", "-3"}, "--ticks: '-3'" + TicksRange},
        TRefusal{{"--every", "0"}, "--every: '0'" + EveryRange},
        // unknown options, with and without a value attached
        TRefusal{{"--sead", "7"}, "--sead: unknown option (see --help)"},
        TRefusal{{"--sead=7"}, "--sead: unknown option (see --help)"},
        TRefusal{{"-s", "7"}, "-s: unknown option (see --help)"},
        TRefusal{{"-"}, "-: unknown option (see --help)"},
        TRefusal{{"--s\x1b[2J\x1b[H"}, "--s\\x1b[2J\\x1b[H: unknown option (see --help)"},
        // stray arguments, alone or after a complete option
        TRefusal{{"7"}, "'7': stray argument (see --help)"},
        TRefusal{{"--ticks", "5", "extra"}, "'extra': stray argument (see --help)"},
        // the rest
        TRefusal{{"--seed", "1", "--seed=2"}, "--seed: given more than once"},
        TRefusal{{"--help=yes"}, "--help: takes no value"},
        TRefusal{{"--table="}, "--table: empty file name"},
        // left to right, the first fault is the one reported
        TRefusal{{"--bogus", "--seed", "x"}, "--bogus: unknown option (see --help)"},
        TRefusal{{"--seed", "x", "--bogus"}, "--seed: 'x'" + NotWhole},
        TRefusal{{"--bogus", "--help"}, "--bogus: unknown option (see --help)"},
        TRefusal{{"--seed", "1", "--seed", "x"}, "--seed: given more than once"},
        // every single argument before the options that exclude one another
        TRefusal{{"--seeds", "1", "--seed", "2", "7"}, "'7': stray argument (see --help)"},
        // short options stand alone, "--" ends no options, a dash and digits is no number
        TRefusal{{"-hV"}, "-hV: unknown option (see --help)"},
        TRefusal{{"-V=1"}, "-V=1: unknown option (see --help)"},
        TRefusal{{"--", "--help"}, "--: unknown option (see --help)"},
        TRefusal{{"-1"}, "-1: unknown option (see --help)"},
        // an empty value after '=' is the value, not a sign to take the next argument
        TRefusal{{"--help="}, "--help: takes no value"},
        TRefusal{{"--seed=", "5"}, "--seed: ''" + NotWhole}));

// Seed lists, jobs, the header and the files of a sweep.
const std::string NotSeed = " is not a seed (decimal digits, or two joined by '-')";

INSTANTIATE_TEST_SUITE_P(
    Sweeps, RefusedArguments,
    testing::Values(
        TRefusal{{"--seeds="}, "--seeds: empty seed list"},
        TRefusal{{"--seeds", "1,,2"}, "--seeds: empty part at character 3 of '1,,2'"},
        TRefusal{{"--seeds", "1,2,"}, "--seeds: empty part at character 5 of '1,2,'"},
        TRefusal{{"--seeds", ",1"}, "--seeds: empty part at character 1 of ',1'"},
        TRefusal{{"--seeds", "9-3"}, "--seeds: range '9-3' runs backwards (write 3-9)"},
        TRefusal{{"--seeds", "4294967296"},
                 "--seeds: '4294967296' is out of range (0 to 4294967295)"},
        TRefusal{{"--seeds", "1-99999999999999999999"},
                 "--seeds: '99999999999999999999' is out of range (0 to 4294967295)"},
        TRefusal{{"--seeds", "1,5,1"}, "--seeds: seed 1 is named twice (in 1 and 1)"},
        TRefusal{{"--seeds", "1-10,20,5-6"}, "--seeds: seed 5 is named twice (in 1-10 and 5-6)"},
        TRefusal{{"--seeds", "a"}, "--seeds: 'a'" + NotSeed},
        TRefusal{{"--seeds", "1-2-3"}, "--seeds: '1-2-3'" + NotSeed},
        TRefusal{{"--seeds", "3-"}, "--seeds: '3-'" + NotSeed},
        TRefusal{{"--seeds", "1 ,2"}, "--seeds: '1 '" + NotSeed},
        TRefusal{{"--seeds", "+4"}, "--seeds: '+4'" + NotSeed},
        // what a terminal would act on is shown as escapes
        TRefusal{{"--seeds", "1\r\x1b[31mX"}, "--seeds: '1\\r\\x1b[31mX'" + NotSeed},
        TRefusal{{"--seed", "1", "--seeds", "2-3"},
                 "--seeds: cannot be given with --seed (one seed or a list)"},
        TRefusal{{"--seeds", "1-2", "--seed=1"},
                 "--seeds: cannot be given with --seed (one seed or a list)"},
        TRefusal{{"--jobs", "0"}, "--jobs: '0' is out of range (1 to 1024)"},
        TRefusal{{"--jobs", "1025"}, "--jobs: '1025' is out of range (1 to 1024)"},
        TRefusal{{"--no-header=yes"}, "--no-header: takes no value"},
        TRefusal{{"--no-header", "--no-header"}, "--no-header: given more than once"},
        TRefusal{{"--seeds", "1-2", "--table", "t.csv"},
                 "--table: 't.csv' needs {seed} in its name when several seeds run"},
        TRefusal{{"--seeds", "1,3", "--table", "{seed}.csv", "--picture", "p.png"},
                 "--picture: 'p.png' needs {seed} in its name when several seeds run"},
        TRefusal{{"--seeds", "1,3", "--save", "run\t{seed\n"},
                 "--save: 'run\\t{seed\\n' needs {seed} in its name when several seeds run"},
        TRefusal{{"--seeds", "1,3", "--save", "{seed"},
                 "--save: '{seed' needs {seed} in its name when several seeds run"},
        // one seed's files must still differ from each other
        TRefusal{{"--seeds", "4,5", "--table", "x{seed}", "--picture", "./x{seed}"},
                 "--picture: './x4' is the same file as --table 'x4' (give two different "
                 "files)"}));

// The lineage's file: named per run in a sweep like the others. With --load, whether the
// file carries a tree is the runner's to say, once it has read it (SavedWorldTest).
INSTANTIATE_TEST_SUITE_P(
    Lineage, RefusedArguments,
    testing::Values(
        TRefusal{{"--phylogeny-all"},
                 "--phylogeny-all: only with --phylogeny (it keeps every beast in its tree)"},
        TRefusal{{"--phylogeny-unifurcations"},
                 "--phylogeny-unifurcations: only with --phylogeny (it keeps every ancestor as a "
                 "node of the Newick tree)"},
        // the CSV is the whole record whatever is asked
        TRefusal{{"--phylogeny", "t.csv", "--phylogeny-unifurcations"},
                 "--phylogeny-unifurcations: only for a Newick FILE (.nwk, .newick, .tre or "
                 ".tree); the phylogeny CSV of 't.csv' has a row for every beast anyway"},
        TRefusal{{"--phylogeny="}, "--phylogeny: empty file name"},
        TRefusal{{"--seeds", "1-2", "--phylogeny", "t.nwk"},
                 "--phylogeny: 't.nwk' needs {seed} in its name when several seeds run"},
        TRefusal{{"--vary", "step-cost=1,2", "--phylogeny", "{seed}.csv"},
                 "--phylogeny: '{seed}.csv' needs {vary} in its name when --vary gives several "
                 "combinations"},
        TRefusal{{"--table", "a", "--phylogeny", "./a"},
                 "--phylogeny: './a' is the same file as --table 'a' (give two different "
                 "files)"}));

// The film: its extension (case aside, as for the charts), its frames' spacing, and its name
// in a sweep.
const std::string NoFilmExtension = " has no film extension (.mp4 or .webm)";

INSTANTIATE_TEST_SUITE_P(
    Film, RefusedArguments,
    testing::Values(
        TRefusal{{"--film", "run.avi"}, "--film: 'run.avi'" + NoFilmExtension},
        TRefusal{{"--film", "run"}, "--film: 'run'" + NoFilmExtension},
        TRefusal{{"--film", "dir/.mp4"}, "--film: 'dir/.mp4'" + NoFilmExtension},
        TRefusal{{"--film", "run.mp4.png"}, "--film: 'run.mp4.png'" + NoFilmExtension},
        TRefusal{{"--film="}, "--film: empty file name"},
        TRefusal{{"--film"}, "--film: missing value"},
        TRefusal{{"--film", "f.mp4", "--film-every", "0"}, "--film-every: '0'" + EveryRange},
        TRefusal{{"--film", "f.mp4", "--film-every", "1e3"}, "--film-every: '1e3'" + NotWhole},
        TRefusal{{"--film-every", "10"},
                 "--film-every: only with --film (it sets the ticks between the film's frames)"},
        TRefusal{{"--film", "a.mp4", "--film", "b.mp4"}, "--film: given more than once"},
        TRefusal{{"--film-colours"},
                 "--film-colours: only with --film (it colours the beasts in the film)"},
        TRefusal{{"--film-trails", "--seed", "1"},
                 "--film-trails: only with --film (it draws the beasts' trails in the film)"},
        TRefusal{{"--film", "f.mp4", "--film-trails=yes"}, "--film-trails: takes no value"},
        TRefusal{{"--seeds", "1-2", "--film", "f.webm"},
                 "--film: 'f.webm' needs {seed} in its name when several seeds run"},
        TRefusal{{"--vary", "step-cost=1,2", "--film", "{seed}.mp4"},
                 "--film: '{seed}.mp4' needs {vary} in its name when --vary gives several "
                 "combinations"},
        TRefusal{{"--picture", "a.mp4", "--film", "./a.mp4"},
                 "--film: './a.mp4' is the same file as --picture 'a.mp4' (give two different "
                 "files)"}));

// "First,First+1,...,Last".
std::string ValueList(int First, int Last) {
    std::string Text = std::to_string(First);
    for (int Value = First + 1; Value <= Last; ++Value)
        Text.append(",").append(std::to_string(Value));
    return Text;
}

// The conditions: names, values, ranges, the field, and the options among themselves.
const std::string Nearest = " (the nearest is garden-radius; --conditions lists them all)";
const std::string OutsideField =
    ": the garden and the last seeded beast's box must lie inside the field";

INSTANTIATE_TEST_SUITE_P(
    Conditions, RefusedArguments,
    testing::Values(
        // unknown names, with the nearest known one
        TRefusal{{"--set", "garden-radus=3"}, "--set: unknown condition 'garden-radus'" + Nearest},
        TRefusal{{"--vary", "Garden-Radius=3,4"},
                 "--vary: unknown condition 'Garden-Radius'" + Nearest},
        TRefusal{{"--change", "10:gardenradius=3"},
                 "--change: unknown condition 'gardenradius'" + Nearest},
        TRefusal{{"--set", "food-energy=3,=4"}, "--set: no condition named before '='"},
        // values: out of range at each end, negative, not a number
        TRefusal{{"--set", "garden-radius=300"},
                 "--set: garden-radius: '300' is out of range (0 to 299)"},
        TRefusal{{"--set", "seed-beasts=0"}, "--set: seed-beasts: '0' is out of range (1 to 300)"},
        TRefusal{{"--vary", "mutation-step=0,101"},
                 "--vary: mutation-step: '101' is out of range (0 to 100)"},
        TRefusal{{"--change", "5:step-cost=-1"},
                 "--change: step-cost: '-1' is out of range (0 to 1500)"},
        TRefusal{{"--set", "food-energy=1e3"},
                 "--set: food-energy: '1e3' is not a whole number (decimal digits only)"},
        TRefusal{{"--set", "food-energy="},
                 "--set: food-energy: '' is not a whole number (decimal digits only)"},
        TRefusal{{"--set", "max-energy=99999999999999999999"},
                 "--set: max-energy: '99999999999999999999' is out of range (1 to 1000000)"},
        // the garden and the seeding box outside the field: at the default centre, by the
        // box alone (a garden of radius 0), in one combination of a grid, after a change
        TRefusal{{"--set", "garden-x=10"},
                 "--set: garden-x 10, allowed 49 to 750 with garden-radius 49" + OutsideField},
        TRefusal{{"--set", "garden-radius=0,garden-y=24"},
                 "--set: garden-y 24, allowed 25 to 580 with garden-radius 0" + OutsideField},
        TRefusal{{"--vary", "garden-radius=20,200", "--vary", "food-energy=1,2", "--vary",
                  "garden-x=300,100", "--set", "garden-y=300"},
                 "--vary: garden-radius=200,garden-x=100: garden-x 100, allowed 200 to 599 with "
                 "garden-radius 200" +
                     OutsideField},
        TRefusal{{"--set", "garden-y=500", "--change", "10:garden-radius=100"},
                 "--change: after tick 10: garden-y 500, allowed 100 to 499 with garden-radius "
                 "100" +
                     OutsideField},
        TRefusal{{"--vary", "garden-x=700,400", "--change", "10:garden-radius=100"},
                 "--change: garden-x=700: after tick 10: garden-x 700, allowed 100 to 699 with "
                 "garden-radius 100" +
                     OutsideField},
        // a new world's conditions change with no change during a run
        TRefusal{{"--change", "5:food-energy=3,showers=3"},
                 "--change: showers is a new world's condition, which no change during a run "
                 "reaches (give it with --set)"},
        TRefusal{{"--change", "5:seed-energy=3"},
                 "--change: seed-energy is a new world's condition, which no change during a run "
                 "reaches (give it with --set)"},
        // a change after the run's last tick would never be made
        TRefusal{{"--ticks", "100", "--change", "101:food-energy=3"},
                 "--change: tick 101 is after the run's last tick 100, so the change would "
                 "never be made"},
        TRefusal{{"--change", "20000:food-energy=3", "--change", "5:food-energy=4"},
                 "--change: tick 20000 is after the run's last tick 10000, so the change would "
                 "never be made"},
        // a condition twice: in one option, at one tick, in two --vary, in --set and --vary
        TRefusal{{"--set", "food-energy=3,step-cost=2,food-energy=4"},
                 "--set: food-energy is given twice"},
        TRefusal{{"--change", "9:food-energy=3,food-energy=4"},
                 "--change: food-energy is given twice"},
        TRefusal{{"--change", "9:food-energy=3", "--change", "9:step-cost=2,food-energy=4"},
                 "--change: food-energy changes twice after tick 9"},
        TRefusal{{"--vary", "garden-radius=20,80,20"}, "--vary: garden-radius 20 is given twice"},
        TRefusal{{"--vary", "food-energy=1", "--vary", "food-energy=2"},
                 "--vary: food-energy is varied twice (give all its values to one --vary)"},
        TRefusal{{"--vary", "food-energy=1,2", "--set", "food-energy=3"},
                 "--vary: food-energy is also given to --set (give it to one of them)"},
        TRefusal{{"--set", "food-energy=3", "--set", "step-cost=2"}, "--set: given more than once"},
        // --vary without values
        TRefusal{{"--vary", "garden-radius"},
                 "--vary: garden-radius has no values (write garden-radius=V1,V2,...)"},
        TRefusal{{"--vary=garden-radius="},
                 "--vary: garden-radius has no values (write garden-radius=V1,V2,...)"},
        TRefusal{{"--vary"}, "--vary: missing value"},
        // malformed
        TRefusal{{"--set="}, "--set: no condition given (write NAME=VALUE, see --conditions)"},
        TRefusal{{"--set", "food-energy"}, "--set: 'food-energy' is not NAME=VALUE"},
        TRefusal{{"--set", "food-energy=3,"},
                 "--set: empty part at character 15 of 'food-energy=3,'"},
        TRefusal{{"--vary", "food-energy=3,,4"},
                 "--vary: food-energy: empty part at character 3 of '3,,4'"},
        TRefusal{{"--change", "food-energy=3"},
                 "--change: 'food-energy=3' is not TICK:NAME=VALUE[,NAME=VALUE...]"},
        TRefusal{{"--change", ":food-energy=3"},
                 "--change: tick '' is not a whole number (decimal digits only)"},
        TRefusal{{"--change", "9223372036854775809:food-energy=3"},
                 "--change: tick '9223372036854775809' is out of range (0 to "
                 "9223372036854775808)"},
        TRefusal{{"--change", "5:"},
                 "--change: no condition given (write NAME=VALUE, see --conditions)"},
        TRefusal{{"--conditions=yes"}, "--conditions: takes no value"},
        // the files of a grid must differ by the combination, and the blocks lie in the sweep
        TRefusal{{"--vary", "food-energy=1,2", "--table", "t.csv"},
                 "--table: 't.csv' needs {vary} in its name when --vary gives several "
                 "combinations"},
        TRefusal{{"--vary", "food-energy=1,2", "--seeds", "1-2", "--save", "{vary}.png"},
                 "--save: '{vary}.png' needs {seed} in its name when several seeds run"},
        TRefusal{{"--vary", "food-energy=1,2", "--seeds", "1-3", "--runs", "7"},
                 "--runs: run 7 is past the last of the sweep's 6 runs"},
        TRefusal{{"--runs", "3-2"}, "--runs: range '3-2' runs backwards (write 2-3)"},
        TRefusal{{"--runs", "0"},
                 "--runs: '0' is out of range (1 to 18446744073709551615) (write a run number "
                 "or a range such as 11-20)"},
        // 2^32 seeds of 1001 x 1001 x 1501 x 1501 combinations pass 2^64 runs
        TRefusal{{"--seeds", "0-4294967295", "--vary", "open-drops=" + ValueList(0, 1000), "--vary",
                  "garden-drops=" + ValueList(0, 1000), "--vary",
                  "food-energy=" + ValueList(0, 1500), "--vary", "step-cost=" + ValueList(0, 1500)},
                 "--vary: the combinations for every seed are more runs than a sweep counts "
                 "(18446744073709551615)"}));

// What the condition options put into the run: the values as written, the changes in the
// order of their ticks with those at one tick joined, the --vary options in the order given.
struct TConditionCase {
    std::vector<std::string> Args;
    TConditionPlan Plan;
};

void PrintTo(const TConditionCase& Case, std::ostream* Stream) {
    for (const std::string& A : Case.Args)
        *Stream << '[' << A << "] ";
}

TConditionValue Value(std::string_view Name, int Value) {
    return {int(FindCondition(Name) - ConditionTable.data()), Value};
}

TVaryOption Vary(std::string_view Name, std::vector<int> Values) {
    return {Value(Name, 0).Condition, std::move(Values)};
}

class AcceptedConditions : public testing::TestWithParam<TConditionCase> {};

TEST_P(AcceptedConditions, GiveTheirPlan) {
    const TConditionCase& Case = GetParam();
    const std::vector<std::string_view> Views(Case.Args.begin(), Case.Args.end());
    const TParsed Parsed = ParseArguments(Views);
    ASSERT_EQ(Parsed.Command, TCommand::Run) << Parsed.Message;
    EXPECT_TRUE(Parsed.Options.Conditions == Case.Plan);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedConditions,
    testing::Values(
        TConditionCase{{"--set=garden-radius=20,food-energy=010"},
                       {{Value("garden-radius", 20), Value("food-energy", 10)}, {}, {}}},
        TConditionCase{
            {"--set", "showers=0,seed-beasts=300,max-energy=1000000"},
            {{Value("showers", 0), Value("seed-beasts", 300), Value("max-energy", 1000000)},
             {},
             {}}},
        TConditionCase{
            {"--change", "500:food-energy=1", "--change", "100:step-cost=2",
             "--change=500:max-energy=9,garden-drops=0", "--change", "0:open-drops=5"},
            {{},
             {{0, {Value("open-drops", 5)}},
              {100, {Value("step-cost", 2)}},
              {500, {Value("food-energy", 1), Value("max-energy", 9), Value("garden-drops", 0)}}},
             {}}},
        TConditionCase{{"--vary", "garden-radius=80,20", "--set", "food-energy=3", "--vary",
                        "mutation-step=0", "--change", "7:garden-radius=30"},
                       {{Value("food-energy", 3)},
                        {{7, {Value("garden-radius", 30)}}},
                        {Vary("garden-radius", {80, 20}), Vary("mutation-step", {0})}}}));

struct TAccepted {
    std::vector<std::string> Args;
    std::optional<std::uint32_t> Seed;
    std::uint64_t Ticks;
    std::uint64_t Every;
    std::string Table;
    std::string Picture;
};

void PrintTo(const TAccepted& Case, std::ostream* Stream) {
    for (const std::string& A : Case.Args)
        *Stream << '[' << A << "] ";
}

class AcceptedArguments : public testing::TestWithParam<TAccepted> {};

TEST_P(AcceptedArguments, GiveTheRunAskedFor) {
    const TAccepted& Case = GetParam();
    const std::vector<std::string_view> Views(Case.Args.begin(), Case.Args.end());
    const TParsed Parsed = ParseArguments(Views);
    ASSERT_EQ(Parsed.Command, TCommand::Run) << Parsed.Message;
    EXPECT_EQ(Parsed.Options.Seed, Case.Seed);
    EXPECT_EQ(Parsed.Options.Ticks, Case.Ticks);
    EXPECT_EQ(Parsed.Options.Every, Case.Every);
    EXPECT_EQ(Parsed.Options.TablePath, Case.Table);
    EXPECT_EQ(Parsed.Options.PicturePath, Case.Picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedArguments,
    testing::Values(
        TAccepted{{}, std::nullopt, 10000, 1000, "", ""},
        TAccepted{{"--seed", "7"}, 7u, 10000, 1000, "", ""},
        TAccepted{{"--seed=0"}, 0u, 10000, 1000, "", ""},
        TAccepted{{"--seed", "4294967295"}, 4294967295u, 10000, 1000, "", ""},
        TAccepted{{"--seed", "007"}, 7u, 10000, 1000, "", ""},
        TAccepted{{"--ticks", "0", "--every=1"}, std::nullopt, 0, 1, "", ""},
        TAccepted{{"--ticks=18446744073709551615", "--every", "18446744073709551615"},
                  std::nullopt,
                  18446744073709551615u,
                  18446744073709551615u,
                  "",
                  ""},
        TAccepted{
            {"--table", "t.csv", "--picture=p.png"}, std::nullopt, 10000, 1000, "t.csv", "p.png"},
        // only the first '=' separates; a single dash is a file name, not an option
        TAccepted{{"--table=a=b.csv", "--picture", "-p.png"},
                  std::nullopt,
                  10000,
                  1000,
                  "a=b.csv",
                  "-p.png"},
        TAccepted{{"--every", "250", "--seed", "3", "--ticks", "900"}, 3u, 900, 250, "", ""},
        // a value after '=' may look like an option, one after a blank like a short one;
        // numbers are decimal, with no octal for a leading 0
        TAccepted{{"--table=--t.csv", "--picture", "-h", "--seed", "010", "--every", "0100"},
                  10u,
                  10000,
                  100,
                  "--t.csv",
                  "-h"}));

struct TInformation {
    std::vector<std::string> Args;
    std::string Out;
};

void PrintTo(const TInformation& Case, std::ostream* Stream) {
    for (const std::string& A : Case.Args)
        *Stream << '[' << A << "] ";
}

class InformationRequests : public testing::TestWithParam<TInformation> {};

// --help and --version answer on stdout with exit status 0 and run nothing.
TEST_P(InformationRequests, AnswerOnStdout) {
    const TInformation& Case = GetParam();
    const TRunResult Result = RunBinary(Case.Args);
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InformationRequests,
    testing::Values(TInformation{{"--version"}, wimmelfeld::VersionText("wimmelfeld-run")},
                    TInformation{{"--help"}, HelpText()}, TInformation{{"-h"}, HelpText()},
                    TInformation{{"-V"}, wimmelfeld::VersionText("wimmelfeld-run")},
                    TInformation{{"--seed", "5", "--help"}, HelpText()},
                    // the first of --help, --version and a fault decides
                    TInformation{{"--version", "--bogus"},
                                 wimmelfeld::VersionText("wimmelfeld-run")}));

class InformationOnFullStdout : public testing::TestWithParam<std::string> {};

// An answer that cannot be written is a failure, not a success with nothing shown.
TEST_P(InformationOnFullStdout, ExitsOneNamingStandardOutput) {
    const TRunResult Result = RunBinary({GetParam()}, "/dev/full");
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "wimmelfeld-run: cannot write standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, InformationOnFullStdout,
                         testing::Values("--help", "--version", "-h", "-V", "--conditions"));

struct TLongArgument {
    std::string Label;
    std::vector<std::string> Args;
    std::string Start, End; // of the line on stderr
};

void PrintTo(const TLongArgument& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class LongArgument : public testing::TestWithParam<TLongArgument> {};

// A value of 100 000 characters is shown by its start and end, on a line a terminal holds.
TEST_P(LongArgument, IsCutInTheMessage) {
    const TLongArgument& Case = GetParam();
    const TRunResult Result = RunBinary(Case.Args);
    EXPECT_EQ(Result.Status, 2);
    EXPECT_LE(Result.Err.size(), 250u);
    EXPECT_TRUE(Result.Err.starts_with("wimmelfeld-run: " + Case.Start)) << Result.Err;
    EXPECT_TRUE(Result.Err.ends_with(Case.End + "\n")) << Result.Err;
    EXPECT_NE(Result.Err.find("..."), std::string::npos) << Result.Err;
    EXPECT_TRUE(IsUtf8(Result.Err)) << Result.Err;
}

const std::string Long(100000, 'x');

// Start followed by Count umlauts of two bytes each (appended: a literal + a temporary
// string trips a false -Wrestrict in GCC 12).
std::string WithUmlauts(std::string Start, std::size_t Count) {
    for (std::size_t I = 0; I < Count; ++I)
        Start += "\u00e4";
    return Start;
}

INSTANTIATE_TEST_SUITE_P(Cases, LongArgument,
                         testing::Values(TLongArgument{"Number",
                                                       {std::string("--seed=").append(Long)},
                                                       "--seed: 'xxxxxxxxxx",
                                                       "xxxxx'" + NotWhole},
                                         TLongArgument{"UnknownOption",
                                                       {std::string("--").append(Long)},
                                                       "--xxxxxxxxxx",
                                                       "xxxxx: unknown option (see --help)"},
                                         TLongArgument{"Stray",
                                                       {std::string("7").append(Long)},
                                                       "'7xxxxxxxxx",
                                                       "xxxxx': stray argument (see --help)"},
                                         // odd lengths around the cut, in two-byte characters
                                         TLongArgument{"Utf8Value",
                                                       {"--ticks", WithUmlauts("a", 50000)},
                                                       "--ticks: 'a\u00e4",
                                                       "\u00e4'" + NotWhole},
                                         TLongArgument{"Utf8Stray",
                                                       {WithUmlauts("b", 50001)},
                                                       "'b\u00e4",
                                                       "\u00e4': stray argument (see --help)"}),
                         [](const testing::TestParamInfo<TLongArgument>& Info) {
                             return Info.param.Label;
                         });

} // namespace
} // namespace wimmelfeld::runner::test
