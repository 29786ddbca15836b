#include "RunStart.h"

namespace wimmelfeld::runner {

TRunStart StartRun(const TRunOptions& Options, const TLoadedWorld* Loaded, std::uint32_t Seed,
                   std::uint64_t Combination) {
    TRunStart Start;
    Start.Run = std::make_unique<TRun>(Seed);
    TRun& Run = *Start.Run;
    // The history is kept only for --save, which writes it into the world file.
    Run.KeepHistory(!Options.SavePath.empty());
    // The lineage gives each row its mrca_tick; --phylogeny-all keeps all of it. A loaded world
    // brings its own tree, or none.
    Run.KeepLineage(true, Options.PhylogenyAll);
    const TConditionPlan& Plan = Options.Conditions;
    if (!Loaded) {
        const TConditions Conditions = Plan.Start(TConditions(), Combination);
        Run.SetConditions(Conditions); // the new world's conditions, the run's start conditions
        Run.NewWorld();                // what "Neu" does
        Start.Schedule = Plan.ChangesFrom(Conditions);
        return Start;
    }
    ApplyWorldFile(*Loaded, Run);
    if (Options.Reseed) {
        Run.Randomize(*Options.Reseed);
        // Every row from the loaded tick on names the new seed, a history started there too.
        Run.TakeOver(*Options.Reseed, Run.Ticks(), Loaded->Run.History, Run.Lineage());
    }
    const TConditions Conditions = Plan.Start(Run.Conditions(), Combination);
    Start.Schedule = Plan.ChangesFrom(Conditions);
    Start.Schedule.insert(Start.Schedule.begin(), TConditionChange{Run.Ticks(), Conditions});
    return Start;
}

} // namespace wimmelfeld::runner
