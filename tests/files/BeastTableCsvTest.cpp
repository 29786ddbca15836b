// The beast table as CSV: the header, the living beasts in slot order, every field in place.
#include "BeastTableCsv.h"

#include <gtest/gtest.h>

namespace wimmelfeld::test {
namespace {

// Fills slots 1 and 2 by hand and expects one row each, the slot number first and then the fields
// in the header's order; for A that gives "1,797,3,799,4,6,801,12,1500" followed by its six genes.
TEST(BeastTableCsv, HasTheHeaderAndOneRowPerBeastInSlotOrder) {
    TBeastTable Beasts;
    TBeast& A = Beasts[1];
    A.Alive = 1;
    A.X = 797;
    A.Y = 3;
    A.OldX = 799;
    A.OldY = 4;
    A.Direction = 6;
    A.Age = 801;
    A.Generation = 12;
    A.Energy = 1500;
    A.Genes = TGenes{{-3, 0, 2, 7, -1, 4}};
    // B never sets Genes, so its row expects 0 in all six gene columns.
    TBeast& B = Beasts[2];
    B.Alive = 1;
    B.X = B.OldX = 100;
    B.Y = B.OldY = 101;
    B.Direction = 1;
    B.Age = 0;
    B.Generation = 1;
    B.Energy = 200;
    EXPECT_EQ(BeastTableCsv(Beasts),
              "slot,x,y,old_x,old_y,direction,age,generation,energy,gene1,gene2,gene3,gene4,"
              "gene5,gene6\n"
              "1,797,3,799,4,6,801,12,1500,-3,0,2,7,-1,4\n"
              "2,100,101,100,101,1,0,1,200,0,0,0,0,0,0\n");
    // A default table yields the header line alone, still ending in a newline.
    EXPECT_EQ(BeastTableCsv(TBeastTable{}),
              "slot,x,y,old_x,old_y,direction,age,generation,energy,gene1,gene2,gene3,gene4,"
              "gene5,gene6\n");
}

} // namespace
} // namespace wimmelfeld::test
