/*
 * Builds the beast table's CSV in one string: the header line, then one row per occupied slot from
 * 1 upward. Each field is appended with a comma after it, and the row's last comma becomes its
 * line end.
 */
#include "BeastTableCsv.h"

namespace wimmelfeld {

const char BeastTableHeader[] = "slot,x,y,old_x,old_y,direction,age,generation,energy,gene1,"
                                "gene2,gene3,gene4,gene5,gene6";

std::string BeastTableCsv(const TBeastTable& Beasts) {
    std::string Csv = BeastTableHeader;
    Csv += '\n';
    // Rows end at the first unoccupied slot, and slot 0 is never written.
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        const TBeast& B = Beasts[Slot];
        const auto Field = [&Csv](long long Value) {
            Csv += std::to_string(Value);
            Csv += ',';
        };
        Field(Slot);
        Field(B.X);
        Field(B.Y);
        Field(B.OldX);
        Field(B.OldY);
        Field(B.Direction);
        Field(B.Age);
        Field(B.Generation);
        Field(B.Energy);
        for (int K = 1; K <= GeneCount; ++K)
            Field(B.Genes[K]);
        Csv.back() = '\n'; // the last field's comma
    }
    return Csv;
}

} // namespace wimmelfeld
