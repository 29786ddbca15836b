// Helpers for the world file's tests: a PNG taken apart into chunks and put together again with
// right checksums, the state chunk's JSON read and replaced, and the worlds the tests save.
#pragma once

#include "PngChunks.h"
#include "Run.h"
#include "WorldFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace wimmelfeld::test {

using TJson = nlohmann::json;

inline constexpr char StateChunk[] = "wfST";

// The chunks after the signature of a well-formed PNG (the test fails for anything else).
std::vector<TChunk> SplitPng(const std::string& Png);
// The signature, then each chunk with its length and a right CRC.
std::string JoinPng(const std::vector<TChunk>& Chunks);

// The state chunk's data as it stands, and its JSON text (inflated from version 4 on).
std::string StateData(const std::string& File);
std::string StateTextOf(const std::string& File);
// The state's JSON as written, and as the tests change it: a tree's chains (version 4) taken
// apart into the nodes they stand for, every node in full among "nodes" and no chain, which
// the reader takes alike.
TJson RawStateOf(const std::string& File);
TJson StateOf(const std::string& File);
// File with the state chunk replaced (a right CRC, so that the check under test is the one
// that fires): by State, compressed for version 4 and later as the writer does; by Text as it
// is; by Text compressed.
std::string WithState(const std::string& File, const TJson& State);
std::string WithStateText(const std::string& File, const std::string& Text);
std::string WithPackedText(const std::string& File, const std::string& Text);
// File without its state chunk.
std::string WithoutState(const std::string& File);
// File as the writer of Version 1, 2 or 3 wrote it: for 3, the plain text with every node of
// the tree in full; for 1 and 2, no lineage, history rows without the habit shares and the
// common ancestor. The conditions stay as they are (version 2 needs them).
std::string AsVersion(const std::string& File, int Version);

// A PNG of any size and format with an optional state chunk (Text), written with libpng.
std::string OtherPng(int Width, int Height, int Depth, int ColourType, bool Interlaced,
                     const std::string* Text);

// Advances Run by Ticks, as the window's timer does.
void Advance(TRun& Run, std::uint64_t Ticks);

// A new world from Seed with its first history row, as the window starts one.
void StartRun(TRun& Run, std::uint32_t Seed);

// Exact equality of rows (doubles bit for bit through ==; none is NaN).
bool SameRows(const std::vector<TStatisticsRow>& A, const std::vector<TStatisticsRow>& B);

// Where two lineages differ ("" where they do not): the last id, the mode, the slots' ids,
// every node's fields, its halves (as a set: a restored lone half may sit in either place)
// and its living count, and the common ancestor. Two absent lineages are the same.
std::string LineageDifference(const TLineage* A, const TLineage* B);

} // namespace wimmelfeld::test
