/*
 * Finds What in SaveNames and inserts the seed, and for every name but the history's also the
 * tick, before the extension; an unknown What gives an empty string.
 */
#include "FileNames.h"

namespace wimmelfeld::figure {

std::string SaveFileName(std::string_view What, std::uint32_t Seed, std::uint64_t Tick) {
    for (const auto& [Name, Plain] : SaveNames) {
        if (Name != What)
            continue;
        const std::size_t Dot = Plain.rfind('.');
        std::string File(Plain.substr(0, Dot));
        File += '-' + std::to_string(Seed);
        if (Plain != HistoryFileName)
            File += "-t" + std::to_string(Tick);
        File += Plain.substr(Dot);
        return File;
    }
    return {};
}

} // namespace wimmelfeld::figure
