#include "GardenDrop.h"

#include "Round.h"

namespace wimmelfeld {

// Out of line on purpose: it runs only near a tie, and keeps the hot loop small.
TGardenPixel ExactGardenPixel(double Angle, double Radius) {
    return {Round(GardenCentreX + Radius * std::sin(Angle)),
            Round(GardenCentreY + Radius * std::cos(Angle))};
}

} // namespace wimmelfeld
