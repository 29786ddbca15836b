/*
 * Turns a refused load's fault, a save that is too large and a system error number into German
 * text, one reason per case. WorldFileRefusal wraps a fault's reason in the whole message: the
 * file's name, the reason, the English particulars where they add something, and
 * WorldFileUnchanged last. WorldFileRefusalInGerman reuses it with the particulars emptied.
 * SystemReasonInGerman works backwards from the system's own words to the number whose German text
 * SystemErrorReason gives.
 */
#include "WorldFileRefusal.h"

#include <cassert>
#include <cerrno>
#include <cstring>

namespace wimmelfeld {

const char WorldFileUnchanged[] = "Die bisherige Welt bleibt, wie sie war.";

std::string WorldFileRefusalReason(const TWorldFileError& Error) {
    // Each fault kind returns its own text; the texts with numbers build them from the constants
    // or from Error.Slot, so they follow the table's and the field's sizes.
    switch (Error.Fault) {
    case TWorldFault::NotPng:
        return "sie ist kein PNG-Bild";
    case TWorldFault::Damaged:
        return "das Bild ist unvollständig oder beschädigt";
    case TWorldFault::WrongPicture:
        return "das Bild hat nicht die Form einer gespeicherten Welt (" +
               std::to_string(FieldWidth) + " × " + std::to_string(FieldHeight) +
               " Bildpunkte, RGB mit 8 Bit je Farbe)";
    case TWorldFault::NoState:
        return "das Bild enthält keine gespeicherte Welt, es ist ein gewöhnliches Bild";
    case TWorldFault::UnknownVersion:
        return "die Welt ist in einem Format gespeichert, das dieses Programm nicht kennt";
    case TWorldFault::BadState:
        return "die gespeicherte Welt ist unvollständig oder falsch aufgebaut";
    case TWorldFault::Altered:
        return "das Bild wurde nach dem Speichern verändert und passt nicht mehr zur "
               "gespeicherten Welt";
    case TWorldFault::NotPacked:
        return "in der Tabelle der Tiere folgt ein lebendes Tier auf einen leeren Platz";
    case TWorldFault::TooManyBeasts:
        return "die Welt hat mehr lebende Tiere, als die Tabelle fasst (höchstens " +
               std::to_string(MaxBeasts) + ")";
    case TWorldFault::BadBeast:
        // Slot is the one-based slot given to Refuse; ReadBeasts passes 1 for the table's first
        // entry.
        return "Tier " + std::to_string(Error.Slot) +
               " hat einen Wert, den die Regeln nicht erlauben";
    case TWorldFault::BadRandomState:
        return "der gespeicherte Zustand des Zufallsgenerators ist ungültig";
    case TWorldFault::BadHistory:
        return "der gespeicherte Verlauf passt nicht zum Lauf";
    case TWorldFault::BadTicks:
        return "die Welt hat mehr Takte, als ein Lauf zählt, und könnte nicht weiterlaufen";
    case TWorldFault::BadConditions:
        return "die gespeicherten Bedingungen liegen außerhalb ihrer Grenzen oder ihre "
               "Änderungen passen nicht zum Lauf";
    case TWorldFault::BadLineage:
        return "der gespeicherte Stammbaum passt nicht zu den Tieren der Welt oder zu ihren Takten";
    }
    // No default above: a new kind without a text is a compiler warning, not a silent gap.
    assert(false);
    // Reached only with a Fault outside the listed kinds; with assertions off the reason is then
    // empty.
    return {};
}

std::string WorldFileRefusal(std::string_view ShownName, const TWorldFileError& Error) {
    std::string Text = "Die Datei „";
    Text += ShownName;
    Text += "“ wurde nicht geladen: " + WorldFileRefusalReason(Error) + '.';
    // "no world state in the PNG" says in English what the reason says in German.
    const bool Restates = Error.Fault == TWorldFault::NoState;
    // An empty Detail drops the particulars' paragraph, so the message has two paragraphs instead
    // of three.
    if (!Error.Detail.empty() && !Restates)
        Text += "\n\nEinzelheiten der Prüfung (englisch): " + Error.Detail;
    return Text + "\n\n" + WorldFileUnchanged;
}

std::string WorldFileRefusalInGerman(std::string_view ShownName, const TWorldFileError& Error) {
    // Fault and Slot are kept and Detail emptied: the reason, the beast's slot included, stays the
    // same, and the empty-detail rule leaves the English out.
    return WorldFileRefusal(ShownName, {Error.Fault, Error.Slot, std::string()});
}

std::string WorldTooLargeReason(const TWorldTooLarge& Error) {
    // In whole MiB, rounded up: "17 MiB" for one byte past 16 MiB would read as within it.
    const auto MiB = [](std::size_t Bytes) {
        // Adding 2^20 − 1 before the shift rounds up: 1 byte gives 1, exactly 2^20 bytes gives 1,
        // and 2^20 + 1 bytes gives 2.
        return std::to_string((Bytes + (std::size_t(1) << 20) - 1) >> 20);
    };
    return "sie ist zu groß: eine Weltdatei fasst höchstens " + MiB(Error.Max) +
           " MiB, diese bräuchte " + MiB(Error.Size) + " MiB";
}

std::string SystemErrorReason(int Errno) {
    // Numbers that mean the same to the user (no permission, too many open files, busy) share one
    // text.
    switch (Errno) {
    case ENOENT:
        return "die Datei oder der Ordner existiert nicht";
    case EACCES:
    case EPERM:
        return "dafür fehlt die Berechtigung";
    case EISDIR:
        return "das ist ein Ordner, keine Datei";
    case ENOTDIR:
        return "ein Teil des Pfads ist kein Ordner";
    case ENAMETOOLONG:
        return "der Name ist zu lang";
    case ELOOP:
        return "der Pfad enthält zu viele verschachtelte Verknüpfungen";
    case ENOSPC:
        return "auf dem Datenträger ist kein Platz mehr";
    case EDQUOT:
        return "das Speicherkontingent ist erschöpft";
    case EROFS:
        return "der Datenträger ist schreibgeschützt";
    case EIO:
        return "beim Lesen oder Schreiben des Datenträgers trat ein Fehler auf";
    case EFBIG:
        return "die Datei ist zu groß";
    case EMFILE:
    case ENFILE:
        return "zu viele Dateien sind gerade geöffnet";
    case ETXTBSY:
    case EBUSY:
        return "die Datei ist gerade in Gebrauch";
    case ENOMEM:
        return "der Arbeitsspeicher reicht nicht";
    case EPIPE:
        return "das lesende Programm hat die Verbindung beendet";
    case ENXIO:
        return "kein Programm liest aus der benannten Pipe";
    }
    // Any other number keeps its value and the C library's own text, so it can still be
    // identified.
    return "Systemfehler " + std::to_string(Errno) + " (" + std::strerror(Errno) + ")";
}

std::string SystemReasonInGerman(std::string_view Reason) {
    // This list must name the same numbers as SystemErrorReason's cases, or a number missing here
    // is never found from its text. The match is on the exact text strerror gives in this process,
    // so words from another source or language pass through unchanged.
    for (int Errno : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENAMETOOLONG, ELOOP, ENOSPC, EDQUOT,
                      EROFS, EIO, EFBIG, EMFILE, ENFILE, ETXTBSY, EBUSY, ENOMEM, EPIPE, ENXIO})
        if (Reason == std::strerror(Errno))
            return SystemErrorReason(Errno);
    return std::string(Reason);
}

} // namespace wimmelfeld
