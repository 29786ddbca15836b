#include "WorldFile.h"

#include <stdexcept>

namespace wimmelfeld {

void ApplyWorldFile(const TLoadedWorld& Loaded, TRun& Run) {
    TWorld& World = Run.World();
    // The turn tables beside the slots need nothing: TWorld remakes a slot's table whenever
    // its genes differ from those the table was made for, and a table is a function of the
    // genes alone, so one made for other beasts with the same genes is the same table.
    World.Picture = Loaded.Picture;
    World.Beasts = Loaded.Beasts;
    World.LastTurn = Loaded.LastTurn;
    if (!World.SetRandomState(Loaded.RandomState))
        throw std::invalid_argument("ApplyWorldFile: the random state was not checked");
    Run.TakeOver(Loaded.Run.Seed, Loaded.Run.Ticks, Loaded.Run.History, Loaded.Run.StartConditions,
                 Loaded.Run.Changes, Loaded.Run.Lineage ? &*Loaded.Run.Lineage : nullptr);
    World.ShowCount();
}

std::string TWorldFileError::Message() const {
    const char* Kind = "";
    switch (Fault) {
    case TWorldFault::NotPng:
        Kind = "not a PNG file";
        break;
    case TWorldFault::Damaged:
        Kind = "the PNG file is damaged";
        break;
    case TWorldFault::WrongPicture:
        Kind = "the picture is not a world's field";
        break;
    case TWorldFault::NoState:
        Kind = "the PNG holds no saved world";
        break;
    case TWorldFault::UnknownVersion:
        Kind = "a world file of another version";
        break;
    case TWorldFault::BadState:
        Kind = "the saved world is malformed";
        break;
    case TWorldFault::Altered:
        Kind = "the picture was changed after the world was saved";
        break;
    case TWorldFault::NotPacked:
        Kind = "the beast table has gaps";
        break;
    case TWorldFault::TooManyBeasts:
        Kind = "too many beasts";
        break;
    case TWorldFault::BadBeast:
        Kind = "a beast outside the rules";
        break;
    case TWorldFault::BadRandomState:
        Kind = "the random state is unusable";
        break;
    case TWorldFault::BadHistory:
        Kind = "the history does not fit the run";
        break;
    case TWorldFault::BadTicks:
        Kind = "the tick count leaves no room to run on";
        break;
    case TWorldFault::BadConditions:
        Kind = "the saved conditions are outside the rules";
        break;
    case TWorldFault::BadLineage:
        Kind = "the saved tree of descent does not fit the world";
        break;
    }
    std::string Text = Fault == TWorldFault::BadBeast ? "beast " + std::to_string(Slot) : Kind;
    if (!Detail.empty())
        Text += ": " + Detail;
    else if (Fault == TWorldFault::BadBeast)
        Text += std::string(": ") + Kind;
    // One line whatever libpng or the file put into the detail.
    for (char& C : Text)
        if (C == '\n' || C == '\r')
            C = ' ';
    return Text;
}

} // namespace wimmelfeld
