/*
 * Small readers that each check one JSON value's kind, and where asked its range, then return it
 * typed, or else throw a TRefusal whose detail starts with the caller's What text naming the
 * value.
 */
#include "WorldStateFields.h"

#include "ValidWorld.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace wimmelfeld::worldfile {

void Refuse(TWorldFault Fault, std::string Detail, int Slot) {
    // Slot is 0 unless the caller names a beast's slot.
    throw TRefusal{TWorldFileError{Fault, Slot, std::move(Detail)}};
}

const TJson& Member(const TJson& Object, const char* Name) {
    const auto It = Object.find(Name);
    if (It == Object.end())
        Refuse(TWorldFault::BadState, std::string("no field \"") + Name + "\"");
    return *It;
}

std::int64_t IntegerOf(const TJson& Value, const std::string& What) {
    if (Value.is_number_unsigned()) {
        const std::uint64_t U = Value.get<std::uint64_t>();
        return U > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(U);
    }
    if (Value.is_number_integer())
        return Value.get<std::int64_t>();
    Refuse(TWorldFault::BadState, What + " is not an integer");
}

std::uint64_t UnsignedOf(const TJson& Value, const std::string& What) {
    // nlohmann keeps a non-negative integer literal as unsigned, so a negative number, a fraction
    // or a string fails here.
    if (!Value.is_number_unsigned())
        Refuse(TWorldFault::BadState, What + " is not an integer 0 or more");
    return Value.get<std::uint64_t>();
}

std::int64_t IntegerIn(const TJson& Value, const std::string& What, std::int64_t Min,
                       std::int64_t Max) {
    const std::int64_t Number = IntegerOf(Value, What);
    if (Number < Min || Number > Max)
        Refuse(TWorldFault::BadState, What + " " + RangeText(Number, Min, Max));
    return Number;
}

double RealOf(const TJson& Value, const std::string& What) {
    // An integer counts as a number too and is converted to double.
    if (!Value.is_number())
        Refuse(TWorldFault::BadState, What + " is not a number");
    return Value.get<double>();
}

std::string JsonText(double Value) {
    // The double is serialised through nlohmann's dump, so the message spells it as the file
    // would.
    return TJson(Value).dump();
}

const TJson& ArrayOf(const TJson& Value, const std::string& What, std::size_t Size) {
    if (!Value.is_array() || Value.size() != Size)
        Refuse(TWorldFault::BadState, What + " is not an array of " + std::to_string(Size));
    return Value;
}

void OnlyKnown(const TJson& Object, const std::string& What,
               std::initializer_list<std::string_view> Known) {
    // Each key is looked up in Known; the first unknown one ends the read.
    for (const auto& Item : Object.items())
        if (std::find(Known.begin(), Known.end(), Item.key()) == Known.end())
            Refuse(TWorldFault::BadState, "unknown field \"" + Item.key() + "\" in " + What);
}

} // namespace wimmelfeld::worldfile
