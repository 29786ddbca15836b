#include "WebRun.h"

#include "FieldPicture.h"

#include <cstring>

namespace wimmelfeld {

namespace {

constexpr std::size_t PixelCount = std::size_t(FieldWidth) * FieldHeight;

} // namespace

TWebRun::TWebRun() : FNative(PixelCount), FRgba(PixelCount * 4) {}

void TWebRun::NewWorld() {
    FRun.NewWorld();
    FFieldOverlays.Clear();
}

std::uint32_t TWebRun::Step(std::uint32_t Count) {
    const TOverlayOptions Recorded{.Trails = FOverlays.Trails, .Heat = FOverlays.Heat};
    std::uint32_t Ran = 0;
    while (Ran < Count && FRun.Step()) {
        ++Ran;
        if (Recorded.Any())
            FFieldOverlays.Record(FRun, Recorded);
    }
    return Ran;
}

std::uint32_t TWebRun::StepUnrecorded(std::uint32_t Count) {
    std::uint32_t Ran = 0;
    while (Ran < Count && FRun.Step())
        ++Ran;
    return Ran;
}

void TWebRun::SetOverlays(TOverlayOptions On) {
    if (On.Trails && !FOverlays.Trails)
        FFieldOverlays.ClearTrails();
    if (On.Heat && !FOverlays.Heat)
        FFieldOverlays.ClearHeat();
    FOverlays = On;
}

const std::uint8_t* TWebRun::Paint() {
    const std::uint32_t* Native = FRun.World().Picture.NativeData();
    if (FOverlays.Any()) {
        FFieldOverlays.Paint(FRun, FOverlays, FNative.data());
        Native = FNative.data();
    }
    // 0xFFRRGGBB words to the bytes R, G, B, 255.
    std::uint8_t* Out = FRgba.data();
    for (std::size_t I = 0; I < PixelCount; ++I, Out += 4) {
        const std::uint32_t P = Native[I];
        Out[0] = std::uint8_t(P >> 16);
        Out[1] = std::uint8_t(P >> 8);
        Out[2] = std::uint8_t(P);
        Out[3] = 0xFF;
    }
    return FRgba.data();
}

bool TWebRun::CursorAt(int X, int Y) const {
    return TFieldPicture::Inside(X, Y) && FRun.World().Picture.Pixel(X, Y) == BeastColor;
}

int TWebRun::BeastAt(int X, int Y) const {
    const TBeastTable& Beasts = FRun.World().Beasts;
    int Shown = 0;
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        const TBeast& Beast = Beasts[Slot];
        if (Beast.X >= X - 1 && Beast.X <= X + 1 && Beast.Y >= Y - 1 && Beast.Y <= Y + 1)
            Shown = Slot;
    }
    return Shown;
}

} // namespace wimmelfeld
