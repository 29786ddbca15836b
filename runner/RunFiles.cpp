#include "RunFiles.h"

#include "BeastTableCsv.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "PngWriter.h"
#include "Quote.h"
#include "WorldFile.h"

#include <optional>

namespace wimmelfeld::runner {

std::string TableFile(const TRunEnd& End) {
    return BeastTableCsv(End.Run.World().Beasts);
}

std::string PictureFile(const TRunEnd& End) {
    return EncodePng(End.Run.World().Picture);
}

std::string SavedWorldFile(const TRunEnd& End) {
    return EncodeWorldFile(End.Run);
}

// Newick or the CSV by the path's extension. The tree of a population that died out holds
// nothing (unless it keeps every beast): a Newick file is then empty, since no Newick tree is
// without a node, and a note says why.
std::string PhylogenyFile(const TRunEnd& End) {
    const TLineage& Lineage = *End.Run.Lineage();
    if (Lineage.Nodes().empty()) {
        const std::optional<std::uint64_t> Tick = Lineage.DiedOut();
        // A world loaded with an empty tree keeps no record of its last beast's death.
        End.Notes.push_back(
            "--phylogeny: the tree in " + QuoteShortened(End.Path) +
            " is empty: the population died out " +
            (Tick ? "at tick " + std::to_string(*Tick) : "by tick " + std::to_string(End.First)));
    }
    if (!IsNewickPath(End.Path))
        return PhylogenyCsv(Lineage);
    return PhylogenyNewick(Lineage, End.Run.Ticks(),
                           End.Options.PhylogenyUnifurcations ? TNewickChains::Kept
                                                              : TNewickChains::Merged);
}

void AddRunFiles(const TRun& Run, const TRunOptions& Options, const std::string* Combination,
                 std::uint64_t First, std::vector<std::pair<std::string, std::string>>& Files,
                 std::vector<std::string>& Notes) {
    for (const TTarget& Target : Targets) {
        const std::string& Template = Options.*Target.Path;
        if (Template.empty())
            continue;
        std::string Path = PathForRun(Template, Run.Seed(), Combination);
        std::string Bytes = Target.Bytes({Run, Options, First, Path, Notes});
        Files.emplace_back(std::move(Path), std::move(Bytes));
    }
}

} // namespace wimmelfeld::runner
