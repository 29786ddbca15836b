/*
 * Test helpers that take a world file apart and put it back together. A world file is a PNG whose
 * chunks are split and rejoined here, and one chunk holds the state as JSON text, either plain or
 * deflated. StateData, StateTextOf, RawStateOf and StateOf read that state out, and StateOf also
 * expands lineage chains into full nodes. WithStateText, WithPackedText, WithState and
 * WithoutState write a changed state back by replacing or dropping that chunk, and AsVersion
 * chains both directions to rewrite a file under another version number. OtherPng builds other
 * PNGs through libpng, and the remaining helpers drive runs and compare their results.
 */
#include "WorldFileTestSupport.h"

#include "StateCompression.h"
#include "Statistics.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <optional>
#include <stdexcept>

namespace wimmelfeld::test {

namespace {

// libpng write callback: the io pointer is the std::string given to png_set_write_fn in OtherPng,
// so every block libpng emits is appended to it in order.
void Append(png_structp Png, png_bytep Data, png_size_t Length) {
    static_cast<std::string*>(png_get_io_ptr(Png))->append(reinterpret_cast<char*>(Data), Length);
}

} // namespace

std::vector<TChunk> SplitPng(const std::string& Png) {
    std::vector<TChunk> Chunks;
    // EXPECT rather than ASSERT, so a wrong signature is reported but splitting still goes ahead.
    EXPECT_EQ(Png.substr(0, 8), PngSignature);
    EXPECT_TRUE(SplitPngChunks(Png, Chunks))
        << "the bytes after chunk " << Chunks.size() << " are no whole chunk";
    return Chunks;
}

std::string JoinPng(const std::vector<TChunk>& Chunks) {
    return JoinPngChunks(PngSignature, Chunks);
}

std::string StateData(const std::string& File) {
    // The first state chunk found wins.
    for (const TChunk& Chunk : SplitPng(File))
        if (Chunk.Type == StateChunk)
            return Chunk.Data;
    // Non-fatal failure; callers get an empty string and keep running.
    ADD_FAILURE() << "no state chunk";
    return {};
}

std::string StateTextOf(const std::string& File) {
    const std::string Data = StateData(File);
    // Plain JSON text begins with '{'; any other data is taken as deflated and inflated with
    // MaxStateTextBytes as the limit.
    if (Data.starts_with('{'))
        return Data;
    std::string Why;
    const std::optional<std::string> Text = InflateText(Data, MaxStateTextBytes, Why);
    EXPECT_TRUE(Text) << Why;
    return Text.value_or("");
}

TJson RawStateOf(const std::string& File) {
    return TJson::parse(StateTextOf(File));
}

TJson StateOf(const std::string& File) {
    TJson State = RawStateOf(File);
    const auto Lineage = State.find("lineage");
    // Files with no lineage object, or one without chains, come back unchanged.
    if (Lineage == State.end() || !Lineage->is_object() || !Lineage->contains("chains"))
        return State;
    // Each step of a chain as the node it makes (NodeFields), after the node it follows.
    TJson& Nodes = State["lineage"]["nodes"];
    // A chain starts with the id of an existing node, and each later step holds deltas from the
    // node before it. For example, with Before id 10, index 3 of 40 and generation 2, a step
    // starting [2, 5] makes id 12, ancestor 10, index 2 of 40, index 3 of 45 and generation 3.
    // Each gene is Before's plus the step's, and step fields 2 to 4 are copied.
    for (const TJson& Chain : State["lineage"]["chains"]) {
        TJson Before;
        // Nodes grows as chains expand, so a chain may start from a node an earlier chain made;
        // the last match is taken.
        for (const TJson& Node : Nodes)
            if (Node[0] == Chain[0])
                Before = Node;
        EXPECT_FALSE(Before.is_null()) << "a chain after node " << Chain[0];
        // A chain whose start was not found adds no nodes.
        for (std::size_t I = 1; I < Chain.size() && !Before.is_null(); ++I) {
            const TJson& Step = Chain[I];
            const std::uint64_t Origin = Before[3].get<std::uint64_t>();
            TJson Node = TJson::array(
                {Before[0].get<std::uint64_t>() + Step[0].get<std::uint64_t>(), Before[0], Origin,
                 Step[1].is_null() ? TJson(nullptr) : TJson(Origin + Step[1].get<std::uint64_t>()),
                 Before[4].get<std::int64_t>() + 1});
            for (std::size_t K = 0; K < std::size_t(GeneCount); ++K)
                Node.push_back(Before[5 + K].get<std::int64_t>() + Step[5 + K].get<std::int64_t>());
            Node.push_back(Step[2]);
            Node.push_back(Step[3]);
            Node.push_back(Step[4]);
            Nodes.push_back(Node);
            Before = Node;
        }
    }
    // Chains are emptied so that a state written back with WithState and read again is not
    // expanded twice.
    State["lineage"]["chains"] = TJson::array();
    return State;
}

std::string WithStateText(const std::string& File, const std::string& Text) {
    std::vector<TChunk> Chunks = SplitPng(File);
    // Every state chunk is replaced; a file without one comes back with no state added.
    for (TChunk& Chunk : Chunks)
        if (Chunk.Type == StateChunk)
            Chunk.Data = Text;
    return JoinPng(Chunks);
}

std::string WithPackedText(const std::string& File, const std::string& Text) {
    return WithStateText(File, DeflateText(Text));
}

std::string WithState(const std::string& File, const TJson& State) {
    const auto Version = State.find("version");
    // Version 4 and above are written deflated; a missing or non-integer version is written as
    // plain text.
    const bool Packed =
        Version != State.end() && Version->is_number_integer() && Version->get<std::int64_t>() >= 4;
    return Packed ? WithPackedText(File, State.dump()) : WithStateText(File, State.dump());
}

std::string WithoutState(const std::string& File) {
    std::vector<TChunk> Chunks = SplitPng(File);
    std::erase_if(Chunks, [](const TChunk& C) { return C.Type == StateChunk; });
    return JoinPng(Chunks);
}

std::string OtherPng(int Width, int Height, int Depth, int ColourType, bool Interlaced,
                     const std::string* Text) {
    std::string Bytes;
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = png_create_info_struct(Png);
    // Palette and gray images fall through to one channel.
    const int Channels = ColourType == PNG_COLOR_TYPE_RGB          ? 3
                         : ColourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : ColourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
    // Bytes per row are Width times channels, doubled at depth 16, plus one; width 3 RGBA at depth
    // 16 gives 25.
    std::vector<png_byte> Row(std::size_t(Width) * Channels * (Depth == 16 ? 2 : 1) + 1, 0x5A);
    // libpng reports errors by longjmp to here, so the structs are freed before the exception is
    // thrown.
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        throw std::runtime_error("test PNG failed");
    }
    png_set_write_fn(Png, &Bytes, Append, nullptr);
    png_set_IHDR(Png, Info, png_uint_32(Width), png_uint_32(Height), Depth, ColourType,
                 Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (ColourType == PNG_COLOR_TYPE_PALETTE) {
        png_color Palette[1] = {{44, 61, 88}};
        png_set_PLTE(Png, Info, Palette, 1);
    }
    png_write_info(Png, Info);
    // An Adam7 image needs every row written once per pass, and png_set_interlace_handling returns
    // the pass count.
    const int Passes = Interlaced ? png_set_interlace_handling(Png) : 1;
    // Palette images use index 0, the only entry set in the palette above.
    std::fill(Row.begin(), Row.end(), png_byte(ColourType == PNG_COLOR_TYPE_PALETTE ? 0 : 0x5A));
    for (int Pass = 0; Pass < Passes; ++Pass)
        for (int Y = 0; Y < Height; ++Y)
            png_write_row(Png, Row.data());
    // The state chunk is written after the image data, so it lands before IEND.
    if (Text)
        png_write_chunk(Png, reinterpret_cast<png_const_bytep>(StateChunk),
                        reinterpret_cast<png_const_bytep>(Text->data()), Text->size());
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return Bytes;
}

void Advance(TRun& Run, std::uint64_t Ticks) {
    for (std::uint64_t I = 0; I < Ticks; ++I)
        Run.Step();
}

void StartRun(TRun& Run, std::uint32_t Seed) {
    Run.Randomize(Seed);
    Run.NewWorld();
}

bool SameRows(const std::vector<TStatisticsRow>& A, const std::vector<TStatisticsRow>& B) {
    auto Same = [](const TStatisticsRow& X, const TStatisticsRow& Y) {
        const TStatistics& S = X.Stats;
        const TStatistics& T = Y.Stats;
        return X.Seed == Y.Seed && X.Tick == Y.Tick && S.Population == T.Population &&
               S.InGarden == T.InGarden && S.GenerationMax == T.GenerationMax &&
               S.GenerationMean == T.GenerationMean && S.EnergyMean == T.EnergyMean &&
               S.TurnMean == T.TurnMean && S.GardenTurnMean == T.GardenTurnMean &&
               S.FieldTurnMean == T.FieldTurnMean && S.GardenHabit == T.GardenHabit &&
               S.FieldHabit == T.FieldHabit && S.HabitsKnown == T.HabitsKnown &&
               S.MrcaTick == T.MrcaTick;
    };
    // The four-iterator std::equal returns false when the lengths differ. Means are compared with
    // ==, so rows must match bit for bit.
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), Same);
}

std::string AsVersion(const std::string& File, int Version) {
    TJson State = StateOf(File);
    State["version"] = Version;
    // StateOf has already expanded the chains into nodes, so only the now empty chains key is
    // dropped.
    if (Version == 3) { // the tree with every node in full
        State["lineage"].erase("chains");
        return WithState(File, State);
    }
    // For other versions the lineage is removed and each history row is cut to its first 7 + 3 *
    // GeneCount fields.
    State.erase("lineage");
    constexpr std::size_t OldRowFields = 7 + 3 * GeneCount;
    for (TJson& Row : State["history"]["rows"])
        Row.erase(Row.begin() + OldRowFields, Row.end());
    State["version"] = Version;
    return WithState(File, State);
}

std::string LineageDifference(const TLineage* A, const TLineage* B) {
    // Two nulls count as equal; otherwise the message names the side that has a lineage.
    if (!A || !B)
        return A == B ? "" : A ? "only the first has a lineage" : "only the second has a lineage";
    if (A->LastId() != B->LastId())
        return "last id " + std::to_string(A->LastId()) + " and " + std::to_string(B->LastId());
    if (A->KeepsAll() != B->KeepsAll())
        return "one keeps all";
    // Slots are numbered 1 to MaxBeasts inclusive.
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        if (A->IdAt(Slot) != B->IdAt(Slot))
            return "slot " + std::to_string(Slot);
    // The sizes are checked first, so looking up A's ids in B is enough to catch any difference
    // between the two id sets.
    if (A->Nodes().size() != B->Nodes().size())
        return std::to_string(A->Nodes().size()) + " and " + std::to_string(B->Nodes().size()) +
               " nodes";
    for (const auto& [Id, N] : A->Nodes()) {
        const auto Found = B->Nodes().find(Id);
        if (Found == B->Nodes().end())
            return "node " + std::to_string(Id) + " only in the first";
        const TLineageNode& M = Found->second;
        // Children are compared as sorted copies, so their order does not count.
        auto Halves = [](const TLineageNode& Node) {
            auto Sorted = Node.Children;
            std::sort(Sorted.begin(), Sorted.end());
            return Sorted;
        };
        if (N.Ancestor != M.Ancestor || N.Origin != M.Origin || N.End != M.End ||
            N.Generation != M.Generation || !(N.Genes == M.Genes) || N.X != M.X || N.Y != M.Y ||
            N.Garden != M.Garden || N.Living != M.Living || Halves(N) != Halves(M))
            return "node " + std::to_string(Id);
    }
    if (A->Mrca() != B->Mrca())
        return "common ancestor";
    // An empty string means no difference; each earlier return names the first difference found.
    return "";
}

} // namespace wimmelfeld::test
