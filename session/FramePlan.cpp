#include "FramePlan.h"

#include <algorithm>

namespace wimmelfeld {

void TFramePlan::Begin(std::int64_t Now, bool Recorded) {
    FBegin = Now;
    FRecorded = Recorded;
    FDone = 0;
    FBatch = 0;
    FOver = false;
}

std::uint32_t TFramePlan::NextBatch(std::int64_t Now) {
    if (FOver)
        return 0;
    if (FBatch == 0) {
        FBatch = 1;
    } else {
        const std::int64_t Elapsed = Now - FBegin;
        const std::int64_t Left = Budget() - Elapsed;
        if (Left <= 0) {
            FOver = true;
            return 0;
        }
        // Half the time left at the pace so far; a clock that did not move says nothing of the
        // pace, and the batch doubles.
        const std::int64_t Doubled = std::int64_t(FBatch) * 2;
        const std::int64_t Fit =
            Elapsed > 0 ? std::int64_t(double(Left) * double(FDone) / double(Elapsed) / 2)
                        : Doubled;
        FBatch = std::uint32_t(
            std::clamp<std::int64_t>(Fit, 1, std::min<std::int64_t>(Doubled, 1 << 30)));
    }
    FDone += FBatch;
    return FBatch;
}

} // namespace wimmelfeld
