#include "WorldFileRefusal.h"

#include <cassert>

namespace wimmelfeld {

const char WorldFileUnchanged[] = "Die bisherige Welt bleibt, wie sie war.";

std::string WorldFileRefusalReason(const TWorldFileError& Error) {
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
    return {};
}

std::string WorldFileRefusal(std::string_view ShownName, const TWorldFileError& Error) {
    std::string Text = "Die Datei „";
    Text += ShownName;
    Text += "“ wurde nicht geladen: " + WorldFileRefusalReason(Error) + '.';
    if (!Error.Detail.empty())
        Text += "\n\nEinzelheiten: " + Error.Detail;
    return Text + "\n\n" + WorldFileUnchanged;
}

} // namespace wimmelfeld
