#include "GardenDrop.h"

#include "Round.h"

namespace wimmelfeld {

// Out of line on purpose: it runs only near a tie, and keeps the hot loop small.
TGardenPixel ExactGardenPixel(double Angle, double Radius, const TGarden& Garden) {
    const TSinCos SinCos = CorrectSinCos(Angle);
    return {Round(Garden.CentreX + Radius * SinCos.Sin),
            Round(Garden.CentreY + Radius * SinCos.Cos)};
}

} // namespace wimmelfeld
