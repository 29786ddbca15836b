// A saved world: the field as an ordinary 800 x 600 8-bit RGB PNG, the very bytes that
// wimmelfeld-run --picture writes, so that any image viewer shows it, and the whole state in a
// private ancillary chunk beside the pixels: the beast table (every slot), the last turn, the
// random source's state, the seed, the ticks since the new world, the history, for a run that
// did not keep every condition at its default, the start conditions and every change with its
// tick, and, for a run that keeps a lineage, the beasts' ids and the tree of descent. Loading
// it and running on gives the same bytes, rows and tree as a run that never stopped.
#pragma once

#include "FieldPicture.h"
#include "History.h"
#include "Run.h"
#include "WholeFile.h"
#include "World.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld {

// What a world file holds beside the world object, as TRun keeps it.
struct TWorldRun {
    std::uint32_t Seed = 0;  // the seed the random source was last seeded with
    std::uint64_t Ticks = 0; // ticks since the new world
    THistory History;        // the statistics so far; may be empty
    // The conditions at the new world and the changes since, as TRun records them: the
    // defaults and none in a file that does not name them.
    TConditions StartConditions;
    std::vector<TConditionChange> Changes;
    // The ids and the tree, checked against the table and the ticks; none in a file of a run
    // that kept no lineage (and in every file of versions 1 and 2).
    std::optional<TLineage> Lineage;
};

// The world file's bytes for Run. Throws TWorldTooLarge for a world too large to save (its
// tree of descent grown beyond the limits below), std::runtime_error when libpng fails (in
// practice only when memory runs out).
std::string EncodeWorldFile(const TRun& Run);

// Why a file was refused. The text of each kind is the caller's (English on the command
// line, German in the window); Detail adds the particulars in plain English words.
enum class TWorldFault {
    NotPng,         // not a PNG at all
    Damaged,        // a PNG cut short or with a chunk that fails its checksum
    WrongPicture,   // not 800 x 600 8-bit RGB
    NoState,        // a PNG without the world's chunk
    UnknownVersion, // a world file of another format version
    BadState,       // the chunk is not the expected structure (missing or mistyped fields)
    Altered,        // the pixels are not those the state was saved with
    NotPacked,      // a living beast after an empty slot
    TooManyBeasts,  // more than MaxBeasts living beasts
    BadBeast,       // a field of a beast outside what the rules allow (Slot says which)
    BadRandomState, // the random source's state does not parse or cannot run
    BadHistory,     // the history's rows or stride do not fit the run
    BadTicks,       // more ticks than a run counts (MaxTicks): no room to run on
    BadConditions,  // a condition out of its range, or changes out of order or after the ticks
    BadLineage,     // the ids or the tree of descent do not fit the table or the ticks
};

struct TWorldFileError {
    TWorldFault Fault = TWorldFault::BadState;
    int Slot = 0;       // for BadBeast: the slot 1..MaxBeasts
    std::string Detail; // e.g. "energy 0, allowed 1 to 1500"; may be empty

    // One English line, e.g. "beast 5: energy 0, allowed 1 to 1500".
    std::string Message() const;
};

// A world file decoded and checked, not yet put into a world.
struct TLoadedWorld {
    TFieldPicture Picture;
    TBeastTable Beasts;
    std::uint8_t LastTurn = 1;
    std::string RandomState; // std::mt19937's text form, checked
    TWorldRun Run;
};

struct TDecodedWorld {
    std::unique_ptr<TLoadedWorld> World; // null when refused
    TWorldFileError Error;               // why, when World is null
};

// The limits of a world file, which its writer and its reader share: the writer refuses to
// write what the reader would refuse, so that every file written loads. A file of 10^6 ticks
// is about 300 kB, one of 10^8 ticks a few MB (most of it the trunk of the tree of descent).
// - The whole file: anything beyond is not a world file, and is refused before it is read
//   whole into memory.
constexpr std::size_t MaxWorldFileSize = std::size_t(64) << 20; // bytes
// - The state chunk as it stands in the file, compressed.
constexpr std::size_t MaxStateChunkBytes = std::size_t(16) << 20; // bytes
// - The state's JSON text, inflated: bounds what a small hostile chunk can make the reader
//   allocate.
constexpr std::size_t MaxStateTextBytes = std::size_t(64) << 20; // bytes

// Thrown by EncodeWorldFile for a world whose file would pass one of those limits; what()
// says which, in plain English, and Size and Max give the figures (bytes) for other words.
struct TWorldTooLarge : std::runtime_error {
    TWorldTooLarge(const std::string& What, std::size_t Size, std::size_t Max)
        : std::runtime_error(What), Size(Size), Max(Max) {}
    std::size_t Size, Max;
};

// Reads the world file at Path into Bytes: ReadWholeFile with MaxWorldFileSize.
std::optional<TReadError> ReadWorldFile(const std::string& Path, std::string& Bytes);

// Decodes and checks Bytes; touches no world. Never throws for any input.
TDecodedWorld DecodeWorldFile(std::string_view Bytes);

// Puts a checked state into Run: picture, table, last turn, random source, seed, ticks,
// history, conditions (the file's start conditions and changes, and those in force) and the
// lineage (the file's, or none). After it, Run runs on exactly as the saved run would have.
void ApplyWorldFile(const TLoadedWorld& Loaded, TRun& Run);

} // namespace wimmelfeld
