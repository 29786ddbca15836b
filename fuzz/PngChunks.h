// A PNG's bytes taken apart into its chunks and put together again, each chunk with its length
// and a right checksum: how the fuzzer's mutator and the world file's tests change one chunk
// (the state) and still hand the reader a whole file, so that the check they aim at is the one
// that fires and not the checksum's. Plain C++ with zlib's crc32.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld::test {

// The eight bytes that every PNG begins with.
inline constexpr std::string_view PngSignature{"\x89PNG\r\n\x1a\n", 8};

struct TChunk {
    std::string Type; // four letters
    std::string Data;
};

// Appends to Chunks the chunks after the first eight bytes of Png (the signature, not looked
// at); false when there are fewer than eight or the rest does not split into whole chunks,
// with the whole chunks before the fault appended.
bool SplitPngChunks(std::string_view Png, std::vector<TChunk>& Chunks);

// Signature, then each chunk of Chunks with its length and a right CRC.
std::string JoinPngChunks(std::string_view Signature, const std::vector<TChunk>& Chunks);

} // namespace wimmelfeld::test
