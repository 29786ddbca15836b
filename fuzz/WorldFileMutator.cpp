// libFuzzer's custom mutator for world files, only in the fuzzer build: a mutation that changes
// a chunk breaks its checksum, and the reader then stops at "damaged" before the state's checks.
// So half the mutations change the state chunk's text alone and wrap it with a right checksum;
// the other half change the bytes as they are, and then half of those get all checksums made
// right again, so that changes to the header and the image data also go deeper.
#include "StateCompression.h"
#include "WorldFile.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* Data, std::size_t Size, std::size_t MaxSize);

namespace {

struct TChunk {
    std::string Type;
    std::string Data;
};

std::uint32_t ReadWord(const std::uint8_t* P) {
    return std::uint32_t(P[0]) << 24 | std::uint32_t(P[1]) << 16 | std::uint32_t(P[2]) << 8 | P[3];
}

void AppendWord(std::string& Out, std::uint32_t Value) {
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        Out.push_back(char(Value >> Shift));
}

// The chunks after the signature; false when the bytes do not split into whole chunks.
bool Split(const std::uint8_t* Data, std::size_t Size, std::vector<TChunk>& Chunks) {
    if (Size < 8)
        return false;
    std::size_t Position = 8;
    while (Position + 12 <= Size) {
        const std::uint32_t Length = ReadWord(Data + Position);
        if (Length > Size - Position - 12)
            return false;
        Chunks.push_back({std::string(reinterpret_cast<const char*>(Data + Position + 4), 4),
                          std::string(reinterpret_cast<const char*>(Data + Position + 8), Length)});
        Position += 12 + Length;
    }
    return Position == Size;
}

std::size_t Join(const std::uint8_t* Signature, const std::vector<TChunk>& Chunks,
                 std::uint8_t* Out, std::size_t MaxSize) {
    std::string Bytes(reinterpret_cast<const char*>(Signature), 8);
    for (const TChunk& Chunk : Chunks) {
        AppendWord(Bytes, std::uint32_t(Chunk.Data.size()));
        const std::string Body = Chunk.Type + Chunk.Data;
        Bytes += Body;
        AppendWord(Bytes, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Body.data()),
                                              uInt(Body.size()))));
    }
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
