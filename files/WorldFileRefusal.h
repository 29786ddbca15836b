// Why a world file was not loaded, in the German words that the window and the browser page
// show: one home for the texts, so that both faces refuse a file alike.
#pragma once

#include "WorldFile.h"

#include <string>
#include <string_view>

namespace wimmelfeld {

// What every refusal closes with: loading is all or nothing.
extern const char WorldFileUnchanged[]; // "Die bisherige Welt bleibt, wie sie war."

// The reason for Error, completing "Die Datei „…“ wurde nicht geladen: …" (UTF-8, without the
// full stop): "sie ist kein PNG-Bild".
std::string WorldFileRefusalReason(const TWorldFileError& Error);

// The whole message for the file shown as ShownName: the file, the reason, the particulars (in
// English, as the file's checks give them) and that nothing changed, in paragraphs parted by
// an empty line.
std::string WorldFileRefusal(std::string_view ShownName, const TWorldFileError& Error);

} // namespace wimmelfeld
