/*
 * Turns ReadWholeNumber's fault kinds into the runner's English messages, quoting the shortened
 * text and, for a range fault, giving both bounds.
 */
#include "DecimalNumber.h"

#include "Quote.h"
#include "WholeNumber.h"

namespace wimmelfeld::runner {

std::string ReadDecimal(std::uint64_t Min, std::uint64_t Max, std::string_view Text,
                        std::uint64_t& Value) {
    switch (ReadWholeNumber(Min, Max, Text, Value)) {
    case TNumberFault::None:
        return {};
    case TNumberFault::NotWholeNumber:
        return QuoteShortened(Text) + " is not a whole number (decimal digits only)";
    case TNumberFault::OutOfRange:
        break;
    }
    // An out-of-range value leaves the switch with break and ends here.
    return QuoteShortened(Text) + " is out of range (" + std::to_string(Min) + " to " +
           std::to_string(Max) + ")";
}

} // namespace wimmelfeld::runner
