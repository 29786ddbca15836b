// The fields of a world file's state read one at a time, each refused in plain words when it
// is missing or of the wrong kind: what the parts' readers (the table, the history, the
// conditions, the tree) build on. For the world file's own pieces.
#pragma once

#include "WorldFile.h"
#include "WorldFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace wimmelfeld::worldfile {

// Thrown inside the decoder only, caught by DecodeWorldFile.
struct TRefusal {
    TWorldFileError Error;
};

[[noreturn]] void Refuse(TWorldFault Fault, std::string Detail, int Slot = 0);

// Object's field Name; BadState when there is none.
const TJson& Member(const TJson& Object, const char* Name);

// An integer of any size as JSON has it; one beyond 64 bits signed reads as INT64_MAX, which
// every range check refuses. Not an integer (a fraction, a string): BadState.
std::int64_t IntegerOf(const TJson& Value, const std::string& What);

std::uint64_t UnsignedOf(const TJson& Value, const std::string& What);

// An integer in Min..Max: BadState outside, for the fields whose range is their type.
std::int64_t IntegerIn(const TJson& Value, const std::string& What, std::int64_t Min,
                       std::int64_t Max);

double RealOf(const TJson& Value, const std::string& What);

// A real number as the state spells it, for the rules' messages.
std::string JsonText(double Value);

const TJson& ArrayOf(const TJson& Value, const std::string& What, std::size_t Size);

// Refuses a field of Object that Known does not name: the file holds nothing that this reader
// would drop.
void OnlyKnown(const TJson& Object, const std::string& What,
               std::initializer_list<std::string_view> Known);

} // namespace wimmelfeld::worldfile
