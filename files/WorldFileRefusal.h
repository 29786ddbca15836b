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

// The whole message for the file shown as ShownName: the file, the reason, the particulars and
// that nothing changed, in paragraphs parted by an empty line. The particulars are the file
// checks' own words (English: which value, which chunk, for a report of the fault), marked as
// such; where they only restate the reason they are left out.
std::string WorldFileRefusal(std::string_view ShownName, const TWorldFileError& Error);
// The same wholly in German, for the page, which speaks German only: the German reason is the
// whole of the particulars, and the checks' English words are left out.
std::string WorldFileRefusalInGerman(std::string_view ShownName, const TWorldFileError& Error);

// Why the world was not saved, completing "Die Welt konnte nicht gespeichert werden: …"
// (UTF-8, without the full stop).
std::string WorldTooLargeReason(const TWorldTooLarge& Error);

// What the system's error number Errno means, in German (UTF-8), completing "… konnte nicht
// gelesen werden: …" without the full stop: "die Datei oder der Ordner existiert nicht". A
// number without a German text is named with the system's own words and its number.
std::string SystemErrorReason(int Errno);
// Reason in German when it is the system's text of an error number that SystemErrorReason
// words (a film's writer gives the system's words, not the number); else Reason as it is.
std::string SystemReasonInGerman(std::string_view Reason);

} // namespace wimmelfeld
