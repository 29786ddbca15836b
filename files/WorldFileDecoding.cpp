#include "WorldFile.h"

#include "PictureDigest.h"
#include "PngReader.h"
#include "StateCompression.h"
#include "ValidWorld.h"
#include "WorldFileFormat.h"
#include "WorldLineageReader.h"
#include "WorldStateFields.h"
#include "WorldStateReaders.h"

#include <algorithm>
#include <vector>

namespace wimmelfeld {

namespace {

using namespace worldfile;

// The state's text as JSON, held to one rule for the whole file: only what a writer of it
// writes. JSON text alone (RFC 8259): no byte-order mark and no NUL, which nlohmann's parser
// would skip or stop at, and no object with one field twice (the parser keeps the last).
// Nested at most MaxNesting deep, refused as soon as the text goes deeper.
TJson ParseState(const std::string& Text) {
    if (Text.starts_with("\xEF\xBB\xBF"))
        Refuse(TWorldFault::BadState, "the state begins with a byte-order mark");
    if (const std::size_t Nul = Text.find('\0'); Nul != std::string::npos)
        Refuse(TWorldFault::BadState, "a NUL byte in the state at byte " + std::to_string(Nul));
    std::vector<std::vector<std::string>> Open; // the fields of each object being read
    const TJson::parser_callback_t Check = [&Open](int Depth, TJson::parse_event_t Event,
                                                   TJson& Parsed) {
        using TEvent = TJson::parse_event_t;
        switch (Event) {
        case TEvent::object_start:
        case TEvent::array_start:
            // Depth counts the containers around this one.
            if (Depth >= MaxNesting)
                Refuse(TWorldFault::BadState,
                       "the state nests deeper than " + std::to_string(MaxNesting));
            if (Event == TEvent::object_start)
                Open.emplace_back();
            break;
        case TEvent::key: {
            std::vector<std::string>& Fields = Open.back();
            const std::string& Name = Parsed.get_ref<const std::string&>();
            if (std::find(Fields.begin(), Fields.end(), Name) != Fields.end())
                Refuse(TWorldFault::BadState, "the field \"" + Name + "\" twice in one object");
            Fields.push_back(Name);
            break;
        }
        case TEvent::object_end:
            Open.pop_back();
            break;
        default:
            break;
        }
        return true;
    };
    // Without exceptions: malformed text gives a discarded value. nlohmann's parser keeps its
    // nesting on the heap, so a deep file cannot exhaust the stack.
    TJson State = TJson::parse(Text, Check, false);
    if (State.is_discarded())
        Refuse(TWorldFault::BadState, "the state is not valid JSON");
    return State;
}

// Packed: the chunk held a zlib stream (version 4 on), not plain text (versions 1 to 3).
void ReadState(const std::string& Text, bool Packed, TLoadedWorld& Loaded) {
    const TJson State = ParseState(Text);
    if (!State.is_object())
        Refuse(TWorldFault::BadState, "the state is not a JSON object");
    const TJson& Format = Member(State, "format");
    if (!Format.is_string() || Format.get<std::string>() != FormatName)
        Refuse(TWorldFault::BadState, "the format is not \"" + std::string(FormatName) + "\"");
    const std::int64_t Version = IntegerOf(Member(State, "version"), "the version");
    if (Version < PlainVersion || Version > PackedVersion)
        Refuse(TWorldFault::UnknownVersion,
               "version " + std::to_string(Version) + ", this program reads versions " +
                   std::to_string(PlainVersion) + " to " + std::to_string(PackedVersion));
    if (Packed != (Version >= PackedVersion))
        Refuse(TWorldFault::BadState, "a version " + std::to_string(Version) + " state " +
                                          (Packed ? "compressed" : "as plain text"));
    // Which version may have "conditions" and "lineage" is theirs to say, below.
    OnlyKnown(State, "the state",
              {"format", "version", "seed", "ticks", "pictureDigest", "penColor", "brushColor",
               "lastTurn", "random", "beasts", "history", "conditions", "lineage"});

    const TJson& Saved = Member(State, "pictureDigest");
    if (!Saved.is_string())
        Refuse(TWorldFault::BadState, "the picture digest is not a string");
    const std::string Digest = PictureDigest(Loaded.Picture);
    if (Saved.get<std::string>() != Digest)
        Refuse(TWorldFault::Altered, "the pixels' digest is " + Digest + ", saved " +
                                         Saved.get<std::string>().substr(0, 16));

    Loaded.Run.Seed = std::uint32_t(IntegerIn(Member(State, "seed"), "the seed", 0, UINT32_MAX));
    Loaded.Run.Ticks = UnsignedOf(Member(State, "ticks"), "the tick count");
    if (std::string Why; !CheckTicks(Loaded.Run.Ticks, Why))
        Refuse(TWorldFault::BadTicks, Why);
    Loaded.Picture.PenColor =
        TColor(IntegerIn(Member(State, "penColor"), "the pen colour", 0, 0xFFFFFF));
    Loaded.Picture.BrushColor =
        TColor(IntegerIn(Member(State, "brushColor"), "the brush colour", 0, 0xFFFFFF));
    Loaded.LastTurn = std::uint8_t(IntegerIn(Member(State, "lastTurn"), "the last turn", 1, 6));

    ReadConditions(State, Version, Loaded.Run);
    // What the beasts and the history may hold follows from the conditions they were made under.
    const TBeastLimits Limits =
        BeastLimits(Loaded.Run.StartConditions, Loaded.Run.Changes, Loaded.Run.Ticks);

    ReadBeasts(Member(State, "beasts"), Loaded.Run.Ticks, Limits, Loaded.Beasts);

    const TJson& Random = Member(State, "random");
    if (!Random.is_string())
        Refuse(TWorldFault::BadState, "the random state is not a string");
    if (!TMtRandom::ValidState(Random.get<std::string>()))
        Refuse(TWorldFault::BadRandomState,
               "not 624 words below 2^32 and an index 0 to 624, or all zero");
    Loaded.RandomState = Random.get<std::string>();

    ReadHistory(Member(State, "history"), Loaded.Run.Ticks, Limits, Version, Loaded.Run.History);

    ReadLineage(State, Version, Loaded.Beasts, Loaded.Run.Ticks, Loaded.Run);
}

// The fault of a world file for the fault of its PNG.
TWorldFault FaultOf(TPngReadError::TKind Kind) {
    switch (Kind) {
    case TPngReadError::TKind::NotPng:
        return TWorldFault::NotPng;
    case TPngReadError::TKind::Damaged:
        return TWorldFault::Damaged;
    case TPngReadError::TKind::WrongPicture:
        return TWorldFault::WrongPicture;
    }
    return TWorldFault::Damaged;
}

TDecodedWorld Decode(std::string_view Bytes) {
    auto Loaded = std::make_unique<TLoadedWorld>();
    std::vector<std::string> States;
    if (const auto Error = DecodePng(Bytes, ChunkName, MaxStateChunkBytes, Loaded->Picture, States))
        Refuse(FaultOf(Error->Kind), Error->Detail);
    if (States.empty())
        Refuse(TWorldFault::NoState, "no world state in the PNG");
    if (States.size() > 1)
        Refuse(TWorldFault::BadState, std::to_string(States.size()) + " world states");
    // Versions 1 to 3 wrote the text itself, which begins with its object; version 4 a zlib
    // stream, whose first byte is never "{" (its method is 8, deflate).
    const std::string& Data = States.front();
    if (Data.starts_with('{')) {
        ReadState(Data, false, *Loaded);
    } else {
        std::string Why;
        const std::optional<std::string> Text = InflateText(Data, MaxStateTextBytes, Why);
        if (!Text)
            Refuse(TWorldFault::BadState, Why);
        ReadState(*Text, true, *Loaded);
    }
    return TDecodedWorld{std::move(Loaded), {}};
}

} // namespace

TDecodedWorld DecodeWorldFile(std::string_view Bytes) {
    try {
        return Decode(Bytes);
    } catch (const TRefusal& Refusal) {
        return TDecodedWorld{nullptr, Refusal.Error};
    } catch (const std::bad_alloc&) {
        return TDecodedWorld{nullptr, {TWorldFault::BadState, 0, "out of memory"}};
    } catch (const std::exception& Error) {
        // nlohmann's type errors and the like: the checks above should leave none.
        return TDecodedWorld{nullptr, {TWorldFault::BadState, 0, Error.what()}};
    }
}

std::optional<TReadError> ReadWorldFile(const std::string& Path, std::string& Bytes) {
    return ReadWholeFile(Path, MaxWorldFileSize, Bytes);
}

} // namespace wimmelfeld
