// libFuzzer's custom mutator for world files, only in the fuzzer build: a mutation that changes
// a chunk breaks its checksum, and the reader then stops at "damaged" before the state's checks.
// So half the mutations change the state chunk's text alone and wrap it with a right checksum;
// the other half change the bytes as they are, and then half of those get all checksums made
// right again, so that changes to the header and the image data also go deeper.
#include "PngChunks.h"
#include "StateCompression.h"
#include "WorldFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* Data, std::size_t Size, std::size_t MaxSize);

namespace {

using wimmelfeld::test::TChunk;

// The chunks after the signature; false when the bytes do not split into whole chunks.
bool Split(const std::uint8_t* Data, std::size_t Size, std::vector<TChunk>& Chunks) {
    return wimmelfeld::test::SplitPngChunks(
        std::string_view(reinterpret_cast<const char*>(Data), Size), Chunks);
}

// Signature's eight bytes (a mutation may have changed them: they stay as they are), then
// Chunks, into Out; 0 when they take more than MaxSize.
std::size_t Join(const std::uint8_t* Signature, const std::vector<TChunk>& Chunks,
                 std::uint8_t* Out, std::size_t MaxSize) {
    const std::string Bytes = wimmelfeld::test::JoinPngChunks(
        std::string_view(reinterpret_cast<const char*>(Signature), 8), Chunks);
    if (Bytes.size() > MaxSize)
        return 0;
    std::memcpy(Out, Bytes.data(), Bytes.size());
    return Bytes.size();
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* Data, std::size_t Size,
                                               std::size_t MaxSize, unsigned int Seed) {
    std::minstd_rand Random(Seed);
    std::vector<TChunk> Chunks;
    const bool Whole = Random() % 2 == 0;
    if (!Split(Data, Size, Chunks) || Whole) {
        const std::size_t Mutated = LLVMFuzzerMutate(Data, Size, MaxSize);
        Chunks.clear();
        if (Random() % 2 == 0 && Split(Data, Mutated, Chunks)) {
            const std::size_t Fixed = Join(Data, Chunks, Data, MaxSize);
            return Fixed ? Fixed : Mutated;
        }
        return Mutated;
    }
    for (TChunk& Chunk : Chunks)
        if (Chunk.Type == "wfST") {
            // Version 4 and later: the text inside the zlib stream, compressed again after.
            std::string Why;
            const bool Packed = !Chunk.Data.starts_with('{');
            const std::optional<std::string> Inflated =
                Packed ? wimmelfeld::InflateText(Chunk.Data, wimmelfeld::MaxStateTextBytes, Why)
                       : std::optional<std::string>(Chunk.Data);
            if (!Inflated)
                break;
            // Room for the text to grow by what the whole file may still grow (the compressed
            // text stays well within it).
            const std::size_t Room = Inflated->size() + (MaxSize > Size ? MaxSize - Size : 0);
            std::string Text = *Inflated;
            Text.resize(Room);
            const std::size_t Length = LLVMFuzzerMutate(
                reinterpret_cast<std::uint8_t*>(Text.data()), Inflated->size(), Room);
            Text.resize(Length);
            Chunk.Data = Packed ? wimmelfeld::DeflateText(Text) : Text;
            break;
        }
    const std::size_t Joined = Join(Data, Chunks, Data, MaxSize);
    return Joined ? Joined : LLVMFuzzerMutate(Data, Size, MaxSize);
}
