#include "WorldFile.h"

#include "PngWriter.h"
#include "Statistics.h"
#include "ValidWorld.h"

#include <nlohmann/json.hpp>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace wimmelfeld {

namespace {

using TJson = nlohmann::json;

// Ancillary (lowercase first letter: a viewer skips it), private (lowercase second), and not
// safe to copy (uppercase fourth): an editor that changes the pixels must drop it, since the
// state describes exactly these pixels.
constexpr char ChunkName[] = "wfST";
constexpr std::string_view FormatName = "wimmelfeld-world";
constexpr std::int64_t FormatVersion = 1;

// The beast record as one array: Alive, X, Y, OldX, OldY, Direction, Age, Generation, Energy,
// then the genes 1..6.
constexpr std::size_t BeastFields = 9 + GeneCount;
// A history row as one array: Seed, Tick, Population, InGarden, GenerationMax,
// GenerationMean, EnergyMean, then TurnMean, GardenTurnMean and FieldTurnMean for turns 1..6.
constexpr std::size_t RowFields = 7 + 3 * GeneCount;

// Limits for hostile files. Reading never allocates a row before the size is checked to be
// the field's, so the side limit only keeps libpng's own checks quiet; the chunk limit bounds
// every chunk libpng keeps: the state of a full history is about 1 MB.
constexpr png_uint_32 MaxSide = 8192;
constexpr png_alloc_size_t MaxChunkBytes = 8u << 20;
constexpr png_uint_32 MaxKeptChunks = 8;

// ---- Digest of the raster ----

// 64-bit FNV-1a over the R, G, B bytes of every pixel, row by row: the bytes of the image.
constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

std::uint64_t Fnv1a(std::uint64_t Hash, const unsigned char* Bytes, std::size_t Count) {
    for (std::size_t I = 0; I < Count; ++I) {
        Hash ^= Bytes[I];
        Hash *= FnvPrime;
    }
    return Hash;
}

std::uint64_t PictureDigest(const TFieldPicture& Picture) {
    std::uint64_t Hash = FnvOffset;
    std::array<unsigned char, 3> Bytes{};
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const TColor C = Picture.Pixel(X, Y);
            Bytes = {RedOf(C), GreenOf(C), BlueOf(C)};
            Hash = Fnv1a(Hash, Bytes.data(), Bytes.size());
        }
    return Hash;
}

// Sixteen lowercase hex digits: JSON numbers above 2^53 do not survive every reader.
std::string HexOf(std::uint64_t Value) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string Text(16, '0');
    for (int I = 15; I >= 0; --I, Value >>= 4)
        Text[std::size_t(I)] = Digits[Value & 15];
    return Text;
}

// ---- Refusals ----

// Thrown inside the decoder only, caught by DecodeWorldFile.
struct TRefusal {
    TWorldFileError Error;
};

[[noreturn]] void Refuse(TWorldFault Fault, std::string Detail, int Slot = 0) {
    throw TRefusal{TWorldFileError{Fault, Slot, std::move(Detail)}};
}

// ---- Reading the PNG ----

struct TPngRead {
    // Input.
    const unsigned char* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Position = 0;
    // Output.
    TFieldPicture* Picture = nullptr;
    std::uint64_t Digest = FnvOffset;
    std::vector<std::string> Chunks; // the data of each state chunk found
    std::vector<png_byte> Row = std::vector<png_byte>(std::size_t(FieldWidth) * 3);
    // Why it failed: libpng's message, copied without allocating inside its frames.
    TWorldFault Fault = TWorldFault::Damaged;
    std::string Detail;
    char PngMessage[160] = {};
};

void ReadBytes(png_structp Png, png_bytep Into, png_size_t Length) {
    auto* Read = static_cast<TPngRead*>(png_get_io_ptr(Png));
    if (Length > Read->Size - Read->Position)
        png_error(Png, "the file ends too early");
    std::memcpy(Into, Read->Data + Read->Position, Length);
    Read->Position += Length;
}

// Must not return: records the reason and jumps back to ReadPng's setjmp. libpng's messages
// are short English phrases ("IDAT: CRC error").
[[noreturn]] void OnReadError(png_structp Png, png_const_charp Message) {
    auto* Read = static_cast<TPngRead*>(png_get_error_ptr(Png));
    std::strncpy(Read->PngMessage, Message ? Message : "", sizeof Read->PngMessage - 1);
    png_longjmp(Png, 1);
}

void OnReadWarning(png_structp, png_const_charp) {}

// The libpng part: no object in this frame needs a destructor, so the jump back is safe.
bool ReadPngInto(TPngRead& Read) {
    png_structp Png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &Read, OnReadError, OnReadWarning);
    if (!Png) {
        Read.Detail = "cannot start the PNG decoder";
        return false;
    }
    png_infop Info = png_create_info_struct(Png);
    if (!Info || setjmp(png_jmpbuf(Png))) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        Read.Fault = TWorldFault::Damaged;
        Read.Detail = Read.PngMessage[0] ? Read.PngMessage : "out of memory";
        return false;
    }
    png_set_read_fn(Png, &Read, ReadBytes);
    // A checksum error in any chunk, the state's among them, is an error, not a warning;
    // so are libpng's "benign" errors such as extra compressed data.
    png_set_crc_action(Png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(Png, 0);
    png_set_user_limits(Png, MaxSide, MaxSide);
    png_set_chunk_cache_max(Png, MaxKeptChunks);
    png_set_chunk_malloc_max(Png, MaxChunkBytes);
    // Skip every ancillary chunk (text, colour profiles: nothing to allocate) but keep ours.
    png_set_keep_unknown_chunks(Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(Png, PNG_HANDLE_CHUNK_ALWAYS,
                                reinterpret_cast<png_const_bytep>(ChunkName), 1);
    png_read_info(Png, Info);

    png_uint_32 Width = 0, Height = 0;
    int Depth = 0, ColourType = 0, Interlace = 0;
    png_get_IHDR(Png, Info, &Width, &Height, &Depth, &ColourType, &Interlace, nullptr, nullptr);
    if (Width != png_uint_32(FieldWidth) || Height != png_uint_32(FieldHeight) || Depth != 8 ||
        ColourType != PNG_COLOR_TYPE_RGB || Interlace != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        Read.Fault = TWorldFault::WrongPicture;
        Read.Detail = "the picture is " + std::to_string(Width) + " x " + std::to_string(Height) +
                      ", bit depth " + std::to_string(Depth) + ", colour type " +
                      std::to_string(ColourType) +
                      (Interlace != PNG_INTERLACE_NONE ? ", interlaced" : "") +
                      "; a world is 800 x 600 8-bit RGB, not interlaced";
        return false;
    }
    png_read_update_info(Png, Info);
    if (png_get_rowbytes(Png, Info) != Read.Row.size()) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        Read.Fault = TWorldFault::WrongPicture;
        Read.Detail = "unexpected row length";
        return false;
    }
    for (int Y = 0; Y < FieldHeight; ++Y) {
        png_read_row(Png, Read.Row.data(), nullptr);
        Read.Digest = Fnv1a(Read.Digest, Read.Row.data(), Read.Row.size());
        for (int X = 0; X < FieldWidth; ++X) {
            const png_byte* P = &Read.Row[std::size_t(X) * 3];
            Read.Picture->SetPixel(X, Y, RGB(P[0], P[1], P[2]));
        }
    }
    // The state chunk follows the image data; the same info takes the chunks after it.
    png_read_end(Png, Info);
    png_unknown_chunkp Unknown = nullptr;
    const int Count = png_get_unknown_chunks(Png, Info, &Unknown);
    bool Copied = true;
    try {
        for (int I = 0; I < Count; ++I)
            if (std::memcmp(Unknown[I].name, ChunkName, 4) == 0)
                Read.Chunks.emplace_back(reinterpret_cast<const char*>(Unknown[I].data),
                                         Unknown[I].size);
    } catch (const std::bad_alloc&) {
        Copied = false;
    }
    png_destroy_read_struct(&Png, &Info, nullptr);
    if (!Copied)
        throw std::bad_alloc();
    return true;
}

// Refuses what is not a PNG, and a header that names a picture too large to be one of ours
// before libpng's own limit turns it into a damaged file.
void CheckSignature(std::string_view Bytes) {
    const auto* Data = reinterpret_cast<png_const_bytep>(Bytes.data());
    if (Bytes.empty() || png_sig_cmp(Data, 0, std::min<std::size_t>(Bytes.size(), 8)) != 0)
        Refuse(TWorldFault::NotPng, "no PNG signature");
    if (Bytes.size() < 8)
        Refuse(TWorldFault::Damaged, "the file ends in the PNG signature");
    // The first chunk: length 13, "IHDR", width, height (big-endian), ..., its CRC. Only a
    // header with a right checksum is judged here; libpng reports any other as damaged.
    if (Bytes.size() >= 33 && png_get_uint_32(Data + 8) == 13 &&
        std::memcmp(Data + 12, "IHDR", 4) == 0 &&
        crc32(0, Data + 12, 17) == png_get_uint_32(Data + 29)) {
        const png_uint_32 Width = png_get_uint_32(Data + 16);
        const png_uint_32 Height = png_get_uint_32(Data + 20);
        if (Width > MaxSide || Height > MaxSide)
            Refuse(TWorldFault::WrongPicture, "the picture is " + std::to_string(Width) + " x " +
                                                  std::to_string(Height) +
                                                  "; a world is 800 x 600");
    }
}

// ---- Fields of the state ----

const TJson& Member(const TJson& Object, const char* Name) {
    const auto It = Object.find(Name);
    if (It == Object.end())
        Refuse(TWorldFault::BadState, std::string("no field \"") + Name + "\"");
    return *It;
}

// An integer of any size as JSON has it; one beyond 64 bits signed reads as INT64_MAX, which
// every range check below refuses. Not an integer (a fraction, a string): BadState.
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
    if (!Value.is_number_unsigned())
        Refuse(TWorldFault::BadState, What + " is not an integer 0 or more");
    return Value.get<std::uint64_t>();
}

// An integer in Min..Max: BadState outside, for the fields whose range is their type.
std::int64_t IntegerIn(const TJson& Value, const std::string& What, std::int64_t Min,
                       std::int64_t Max) {
    const std::int64_t Number = IntegerOf(Value, What);
    if (Number < Min || Number > Max)
        Refuse(TWorldFault::BadState, What + " " + RangeText(Number, Min, Max));
    return Number;
}

double RealOf(const TJson& Value, const std::string& What) {
    if (!Value.is_number())
        Refuse(TWorldFault::BadState, What + " is not a number");
    return Value.get<double>();
}

// A real number as the state spells it, for the rules' messages.
std::string JsonText(double Value) {
    return TJson(Value).dump();
}

const TJson& ArrayOf(const TJson& Value, const std::string& What, std::size_t Size) {
    if (!Value.is_array() || Value.size() != Size)
        Refuse(TWorldFault::BadState, What + " is not an array of " + std::to_string(Size));
    return Value;
}

// ---- The beast table ----

void ReadBeasts(const TJson& Table, std::uint64_t Ticks, TBeastTable& Beasts) {
    if (!Table.is_array())
        Refuse(TWorldFault::BadState, "\"beasts\" is not an array");
    // Every entry a slot of BeastFields integers; the values are range-checked afterwards.
    std::vector<std::array<std::int64_t, BeastFields>> Values(Table.size());
    int Living = 0;
    for (std::size_t I = 0; I < Table.size(); ++I) {
        const std::string What = "slot " + std::to_string(I + 1);
        const TJson& Entry = ArrayOf(Table[I], What, BeastFields);
        for (std::size_t F = 0; F < BeastFields; ++F)
            Values[I][F] = IntegerOf(Entry[F], What + " field " + std::to_string(F + 1));
        Living += Values[I][0] != 0;
    }
    if (Living > MaxBeasts)
        Refuse(TWorldFault::TooManyBeasts,
               std::to_string(Living) + " beasts, at most " + std::to_string(MaxBeasts));
    if (Table.size() != std::size_t(MaxBeasts))
        Refuse(TWorldFault::BadState,
               std::to_string(Table.size()) + " slots, the table has " + std::to_string(MaxBeasts));
    int FirstEmpty = 0;
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot) {
        const std::int64_t Alive = Values[std::size_t(Slot - 1)][0];
        if (Alive != 0 && Alive != 1)
            Refuse(TWorldFault::BadBeast, "alive " + RangeText(Alive, 0, 1), Slot);
        if (Alive == 0 && FirstEmpty == 0)
            FirstEmpty = Slot;
        if (Alive == 1 && FirstEmpty != 0)
            Refuse(TWorldFault::NotPacked, "a beast in slot " + std::to_string(Slot) +
                                               " after the empty slot " +
                                               std::to_string(FirstEmpty));
    }
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot) {
        const auto& V = Values[std::size_t(Slot - 1)];
        // Every field's type first, so that the record holds exactly the numbers of the file.
        static constexpr const char* Names[BeastFields] = {
            "alive",   "X",      "Y",          "last drawn X", "last drawn Y",
            "heading", "age",    "generation", "energy",       "gene 1",
            "gene 2",  "gene 3", "gene 4",     "gene 5",       "gene 6"};
        for (std::size_t F = 1; F < BeastFields; ++F)
            if (V[F] < INT32_MIN || V[F] > INT32_MAX)
                Refuse(TWorldFault::BadBeast,
                       std::string(Names[F]) + " " + RangeText(V[F], INT32_MIN, INT32_MAX), Slot);
        if (V[5] < 0 || V[5] > 255)
            Refuse(TWorldFault::BadBeast, "heading " + RangeText(V[5], 1, MaxHeading), Slot);
        TBeast& B = Beasts[Slot];
        B.Alive = std::uint8_t(V[0]);
        B.X = std::int32_t(V[1]);
        B.Y = std::int32_t(V[2]);
        B.OldX = std::int32_t(V[3]);
        B.OldY = std::int32_t(V[4]);
        B.Direction = std::uint8_t(V[5]);
        B.Age = std::int32_t(V[6]);
        B.Generation = std::int32_t(V[7]);
        B.Energy = std::int32_t(V[8]);
        for (int K = 1; K <= GeneCount; ++K)
            B.Genes[K] = std::int32_t(V[std::size_t(8 + K)]);
        std::string Why;
        if (!(B.Alive ? CheckLivingBeast(B, Ticks, Why) : CheckEmptySlot(B, Why)))
            Refuse(TWorldFault::BadBeast, Why, Slot);
    }
}

TJson BeastJson(const TBeast& B) {
    TJson Entry = TJson::array(
        {B.Alive, B.X, B.Y, B.OldX, B.OldY, B.Direction, B.Age, B.Generation, B.Energy});
    for (int K = 1; K <= GeneCount; ++K)
        Entry.push_back(B.Genes[K]);
    return Entry;
}

// ---- The history ----

TJson RowJson(const TStatisticsRow& Row) {
    const TStatistics& S = Row.Stats;
    TJson Entry = TJson::array({Row.Seed, Row.Tick, S.Population, S.InGarden, S.GenerationMax,
                                S.GenerationMean, S.EnergyMean});
    for (const TTurnMeans* Means : {&S.TurnMean, &S.GardenTurnMean, &S.FieldTurnMean})
        for (double Mean : *Means)
            Entry.push_back(Mean);
    return Entry;
}

void ReadHistory(const TJson& Object, std::uint64_t Ticks, THistory& History) {
    if (!Object.is_object())
        Refuse(TWorldFault::BadState, "\"history\" is not an object");
    const std::uint64_t Stride = UnsignedOf(Member(Object, "stride"), "history stride");
    const TJson& Table = Member(Object, "rows");
    if (!Table.is_array())
        Refuse(TWorldFault::BadState, "history rows are not an array");
    // Checked before reading them all: a longer list cannot be restored anyway.
    if (Table.size() > History.Capacity())
        Refuse(TWorldFault::BadHistory, std::to_string(Table.size()) + " rows, at most " +
                                            std::to_string(History.Capacity()));
    std::vector<TStatisticsRow> Rows(Table.size());
    for (std::size_t I = 0; I < Table.size(); ++I) {
        const std::string What = "history row " + std::to_string(I + 1);
        const TJson& Entry = ArrayOf(Table[I], What, RowFields);
        TStatisticsRow& Row = Rows[I];
        TStatistics& S = Row.Stats;
        Row.Seed = std::uint32_t(IntegerIn(Entry[0], What + " seed", 0, UINT32_MAX));
        Row.Tick = UnsignedOf(Entry[1], What + " tick");
        S.Population = int(IntegerIn(Entry[2], What + " population", INT32_MIN, INT32_MAX));
        S.InGarden = int(IntegerIn(Entry[3], What + " in the garden", INT32_MIN, INT32_MAX));
        S.GenerationMax =
            int(IntegerIn(Entry[4], What + " largest generation", INT32_MIN, INT32_MAX));
        S.GenerationMean = RealOf(Entry[5], What + " mean generation");
        S.EnergyMean = RealOf(Entry[6], What + " mean energy");
        std::size_t F = 7;
        for (TTurnMeans* Means : {&S.TurnMean, &S.GardenTurnMean, &S.FieldTurnMean})
            for (double& Mean : *Means)
                Mean = RealOf(Entry[F++], What + " turn chance");
        std::string Why;
        if (!CheckHistoryRow(Row, Ticks, JsonText, Why))
            Refuse(TWorldFault::BadHistory, What + ": " + Why);
    }
    std::string Why;
    if (!History.Restore(Stride, Rows, Why) || !CheckHistoryFit(History, Ticks, Why))
        Refuse(TWorldFault::BadHistory, Why);
}

// ---- The whole state ----

void ReadState(const std::string& Text, std::uint64_t Digest, TLoadedWorld& Loaded) {
    // Without exceptions: malformed text gives a discarded value. nlohmann's parser keeps its
    // nesting on the heap, so a deep file cannot exhaust the stack.
    const TJson State = TJson::parse(Text, nullptr, false);
    if (State.is_discarded())
        Refuse(TWorldFault::BadState, "the state is not valid JSON");
    if (!State.is_object())
        Refuse(TWorldFault::BadState, "the state is not a JSON object");
    const TJson& Format = Member(State, "format");
    if (!Format.is_string() || Format.get<std::string>() != FormatName)
        Refuse(TWorldFault::BadState, "the format is not \"" + std::string(FormatName) + "\"");
    const std::int64_t Version = IntegerOf(Member(State, "version"), "the version");
    if (Version != FormatVersion)
        Refuse(TWorldFault::UnknownVersion, "version " + std::to_string(Version) +
                                                ", this program reads version " +
                                                std::to_string(FormatVersion));

    const TJson& Saved = Member(State, "pictureDigest");
    if (!Saved.is_string())
        Refuse(TWorldFault::BadState, "the picture digest is not a string");
    if (Saved.get<std::string>() != HexOf(Digest))
        Refuse(TWorldFault::Altered, "the pixels' digest is " + HexOf(Digest) + ", saved " +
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

    ReadBeasts(Member(State, "beasts"), Loaded.Run.Ticks, Loaded.Beasts);

    const TJson& Random = Member(State, "random");
    if (!Random.is_string())
        Refuse(TWorldFault::BadState, "the random state is not a string");
    if (!TMtRandom::ValidState(Random.get<std::string>()))
        Refuse(TWorldFault::BadRandomState,
               "not 624 words below 2^32 and an index 0 to 624, or all zero");
    Loaded.RandomState = Random.get<std::string>();

    ReadHistory(Member(State, "history"), Loaded.Run.Ticks, Loaded.Run.History);
}

TDecodedWorld Decode(std::string_view Bytes) {
    CheckSignature(Bytes);
    auto Loaded = std::make_unique<TLoadedWorld>();
    TPngRead Read;
    Read.Data = reinterpret_cast<const unsigned char*>(Bytes.data());
    Read.Size = Bytes.size();
    Read.Picture = &Loaded->Picture;
    if (!ReadPngInto(Read))
        Refuse(Read.Fault, Read.Detail);
    if (Read.Chunks.empty())
        Refuse(TWorldFault::NoState, "no world state in the PNG");
    if (Read.Chunks.size() > 1)
        Refuse(TWorldFault::BadState, std::to_string(Read.Chunks.size()) + " world states");
    ReadState(Read.Chunks.front(), Read.Digest, *Loaded);
    return TDecodedWorld{std::move(Loaded), {}};
}

} // namespace

std::string EncodeWorldFile(const TWorld& World, const TWorldRun& Run) {
    TJson Beasts = TJson::array();
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        Beasts.push_back(BeastJson(World.Beasts[Slot]));
    TJson Rows = TJson::array();
    for (const TStatisticsRow& Row : Run.History.Rows())
        Rows.push_back(RowJson(Row));
    TJson State = {
        {"format", FormatName},
        {"version", FormatVersion},
        {"seed", Run.Seed},
        {"ticks", Run.Ticks},
        {"pictureDigest", HexOf(PictureDigest(World.Picture))},
        {"penColor", World.Picture.PenColor},
        {"brushColor", World.Picture.BrushColor},
        {"lastTurn", World.LastTurn},
        {"random", World.RandomState()},
        {"beasts", std::move(Beasts)},
        {"history", {{"stride", Run.History.Stride()}, {"rows", std::move(Rows)}}},
    };
    // dump writes each double in the shortest form that reads back to the same bits.
    const std::string Text = State.dump();
    return EncodePng(World.Picture, TPngChunk{std::string_view(ChunkName, 4), Text});
}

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

void ApplyWorldFile(const TLoadedWorld& Loaded, TWorld& World) {
    // The turn tables beside the slots need nothing: TWorld remakes a slot's table whenever
    // its genes differ from those the table was made for, and a table is a function of the
    // genes alone, so one made for other beasts with the same genes is the same table.
    World.Picture = Loaded.Picture;
    World.Beasts = Loaded.Beasts;
    World.LastTurn = Loaded.LastTurn;
    if (!World.SetRandomState(Loaded.RandomState))
        throw std::invalid_argument("ApplyWorldFile: the random state was not checked");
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

std::optional<TReadError> ReadWorldFile(const std::string& Path, std::string& Bytes) {
    return ReadWholeFile(Path, MaxWorldFileSize, Bytes);
}

} // namespace wimmelfeld
