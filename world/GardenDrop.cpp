#include "GardenDrop.h"

#include "Conditions.h"
#include "Round.h"

namespace wimmelfeld {

bool InGarden(int X, int Y, const TConditions& Conditions) {
    // 64-bit: a beast written by hand may stand anywhere.
    const std::int64_t DX = std::int64_t(X) - Conditions.GardenX;
    const std::int64_t DY = std::int64_t(Y) - Conditions.GardenY;
    const std::int64_t R = Conditions.GardenRadius;
    return DX * DX + DY * DY <= R * R;
}

bool InGarden(int X, int Y) {
    return InGarden(X, Y, TConditions{});
}

// Out of line on purpose: it runs only near a tie, and keeps the hot loop small.
TGardenPixel ExactGardenPixel(double Angle, double Radius, const TGarden& Garden) {
    const TSinCos SinCos = CorrectSinCos(Angle);
    return {Round(Garden.CentreX + Radius * SinCos.Sin),
            Round(Garden.CentreY + Radius * SinCos.Cos)};
}

} // namespace wimmelfeld
