#include "FieldOverlays.h"

#include "Habit.h"
#include "OverlayColours.h"
#include "Run.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace wimmelfeld {

namespace {

constexpr std::size_t Index(int X, int Y) {
    return std::size_t(Y) * FieldWidth + std::size_t(X);
}

// Over laid on Under with Alpha 256ths of it, in the raster's form.
inline TNativePixel Blend(TNativePixel Under, TNativePixel Over, int Alpha) {
    const auto Channel = [Under, Over, Alpha](int Shift) {
        const int U = int(Under >> Shift) & 0xFF, O = int(Over >> Shift) & 0xFF;
        return TNativePixel((U * (256 - Alpha) + O * Alpha) >> 8) << Shift;
    };
    return 0xFF000000u | Channel(16) | Channel(8) | Channel(0);
}

// The heat map's levels: a count's level is log(1 + count) / log(1 + most), so that the few
// pixels of the garden's centre, visited thousands of times, do not leave the rest of the field
// dark; cut into Levels steps, each with the least count that reaches it.
constexpr int Levels = 64;

void PaintHeat(const THeatMap& Heat, std::uint32_t* Rgb) {
    const std::uint32_t Most = Heat.Max();
    if (Most == 0)
        return;
    std::array<std::uint32_t, Levels> Least{};
    std::array<TNativePixel, Levels> Colour{};
    const double Span = std::log1p(double(Most));
    for (int Level = 0; Level < Levels; ++Level) {
        const double Part = double(Level) / (Levels - 1);
        Least[std::size_t(Level)] =
            Level == 0 ? 1 : std::uint32_t(std::ceil(std::expm1(Part * Span) - 1e-9));
        Colour[std::size_t(Level)] = NativeOf(HeatColour(Part));
    }
    // The levels of the counts up to LookedUp in a table, made once a frame: a search per
    // pixel cost more than the rest of the frame's painting.
    constexpr std::uint32_t LookedUp = 4095;
    std::array<std::uint8_t, LookedUp + 1> LevelOf;
    const std::uint32_t Listed = std::min(Most, LookedUp);
    for (std::uint32_t Count = 0, Level = 0; Count <= Listed; ++Count) {
        while (Level + 1 < Levels && Least[Level + 1] <= Count)
            ++Level;
        LevelOf[Count] = std::uint8_t(Level);
    }
    const std::uint32_t* Counts = Heat.Counts();
    for (std::size_t P = 0; P < std::size_t(FieldWidth) * FieldHeight; ++P) {
        const std::uint32_t Count = Counts[P];
        if (Count == 0)
            continue;
        const std::size_t Level =
            Count <= LookedUp ? LevelOf[Count]
                              : std::size_t(std::upper_bound(Least.begin(), Least.end(), Count) -
                                            Least.begin() - 1);
        Rgb[P] = Blend(Rgb[P], Colour[Level], HeatOpacity);
    }
}

// A trail as a line through its points, oldest first, each pixel blended once per segment:
// the newest at TrailOpacity, fading linearly with age.
void PaintTrail(const TTrail& Trail, TNativePixel Colour, std::uint32_t* Rgb) {
    const auto Plot = [Rgb, Colour](int X, int Y, int Alpha) {
        if (TFieldPicture::Inside(X, Y))
            Rgb[Index(X, Y)] = Blend(Rgb[Index(X, Y)], Colour, Alpha);
    };
    const int Size = Trail.Size();
    const auto AlphaAt = [Size](int Point) {
        const int Age = Size - 1 - Point;
        return TrailOpacity * (TTrail::Length - Age) / TTrail::Length;
    };
    TTrailPoint From = Trail.At(0);
    Plot(From.X, From.Y, AlphaAt(0));
    for (int Point = 1; Point < Size; ++Point) {
        const TTrailPoint To = Trail.At(Point);
        const int Alpha = AlphaAt(Point);
        // Bresenham from From to To, From itself left out (the segment before drew it).
        const int DX = std::abs(To.X - From.X), DY = -std::abs(To.Y - From.Y);
        const int SX = From.X < To.X ? 1 : -1, SY = From.Y < To.Y ? 1 : -1;
        int X = From.X, Y = From.Y, Error = DX + DY;
        while (X != To.X || Y != To.Y) {
            const int Twice = 2 * Error;
            if (Twice >= DY) {
                Error += DY;
                X += SX;
            }
            if (Twice <= DX) {
                Error += DX;
                Y += SY;
            }
            Plot(X, Y, Alpha);
        }
        From = To;
    }
}

} // namespace

void TFieldOverlays::Record(const TRun& Run, TOverlayOptions What) {
    if (What.Trails)
        FTrails.Record(Run);
    if (What.Heat)
        FHeat.Record(Run.World());
}

void TFieldOverlays::Clear() {
    FTrails.Clear();
    FHeat.Clear();
}

void TFieldOverlays::Paint(const TRun& Run, TOverlayOptions Options, std::uint32_t* Rgb) const {
    const TFieldPicture& Picture = Run.World().Picture;
    std::memcpy(Rgb, Picture.NativeData(), sizeof(std::uint32_t) * FieldWidth * FieldHeight);
    if (!Options.Any())
        return;

    const TBeastTable& Beasts = Run.World().Beasts;
    std::array<TNativePixel, MaxBeasts> Colour{};
    int Count = 0;
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot, ++Count)
        Colour[std::size_t(Slot - 1)] =
            Options.Colours ? NativeOf(HabitColour(HabitOf(Beasts[Slot].Genes))) : NativeBeastColor;
    if (Options.Heat)
        PaintHeat(FHeat, Rgb);
    if (Options.Trails && !FTrails.Empty() && FTrails.Tick() == Run.Ticks())
        for (int Slot = 1; Slot <= Count; ++Slot)
            if (const TTrail* Trail = FTrails.Of(Slot))
                PaintTrail(*Trail, Colour[std::size_t(Slot - 1)], Rgb);
    // The beasts on top, each pixel of its square that the picture shows as a beast (a later
    // beast's wipe may have blanked part of it): the same pixels as without overlays.
    for (int Slot = 1; Slot <= Count; ++Slot) {
        const TBeast& B = Beasts[Slot];
        for (int Y = B.Y - 1; Y <= B.Y; ++Y)
            for (int X = B.X - 1; X <= B.X; ++X)
                if (TFieldPicture::Inside(X, Y) && Picture.NativePixel(X, Y) == NativeBeastColor)
                    Rgb[Index(X, Y)] = Colour[std::size_t(Slot - 1)];
    }
}

} // namespace wimmelfeld
