// The field picture, its colours and drawing operations.
#include "FieldPicture.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace wimmelfeld {
namespace {

using test::CountPixels;

// The pixels that differ between two pictures, as (X, Y) pairs in row order.
std::vector<std::pair<int, int>> Changed(const TFieldPicture& Before, const TFieldPicture& After) {
    std::vector<std::pair<int, int>> Pixels;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X)
            if (Before.Pixel(X, Y) != After.Pixel(X, Y))
                Pixels.emplace_back(X, Y);
    return Pixels;
}

using Pixels = std::vector<std::pair<int, int>>;

TEST(FieldPicture, ColoursAreTheFieldsPaletteOn800By600) {
    EXPECT_EQ(FieldColor, 5782828u);
    EXPECT_EQ(FieldColor, RGB(44, 61, 88));
    EXPECT_EQ(FoodColor, 8421504u);
    EXPECT_EQ(FoodColor, RGB(128, 128, 128));
    EXPECT_EQ(BeastColor, 0x00FFFFu);
    EXPECT_EQ(BeastColor, RGB(255, 255, 0));
    EXPECT_EQ(RedOf(FieldColor), 44);
    EXPECT_EQ(GreenOf(FieldColor), 61);
    EXPECT_EQ(BlueOf(FieldColor), 88);
    EXPECT_EQ(FieldWidth, 800);
    EXPECT_EQ(FieldHeight, 600);
}

TEST(FieldPicture, StartsAsPlainFieldColour) {
    TFieldPicture Picture;
    EXPECT_EQ(CountPixels(Picture, FieldColor), FieldWidth * FieldHeight);
}

TEST(FieldPicture, ReadsBackTheLastColourWritten) {
    TFieldPicture Picture;
    const std::vector<std::tuple<int, int, TColor>> Writes{
        {0, 0, 0x000001},     {799, 0, 0xFFFFFF},    {0, 599, 0x808081},
        {799, 599, 0x123456}, {400, 300, FoodColor}, {400, 300, BeastColor}};
    for (auto [X, Y, C] : Writes)
        Picture.SetPixel(X, Y, C);
    EXPECT_EQ(Picture.Pixel(0, 0), 0x000001u);
    EXPECT_EQ(Picture.Pixel(799, 0), 0xFFFFFFu);
    EXPECT_EQ(Picture.Pixel(0, 599), 0x808081u);
    EXPECT_EQ(Picture.Pixel(799, 599), 0x123456u);
    EXPECT_EQ(Picture.Pixel(400, 300), BeastColor);
    EXPECT_EQ(Picture.Pixel(401, 300), FieldColor);
    // Row-major storage in the screen's form 0xFFRRGGBB, as the window paints it.
    EXPECT_EQ(Picture.NativeData()[599 * 800 + 799], 0xFF563412u);
    EXPECT_EQ(Picture.NativeData()[799], 0xFFFFFFFFu);
    EXPECT_EQ(Picture.NativeData()[599 * 800], 0xFF818080u);
    EXPECT_EQ(Picture.NativeData()[300 * 800 + 400], 0xFFFFFF00u); // BeastColor, yellow
}

class MarkSquareAt : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MarkSquareAt, ChangesExactlyTheFourPixelsUpAndLeftOfThePoint) {
    const auto [X, Y] = GetParam();
    TFieldPicture Before, Picture;
    MarkSquare(Picture, X, Y, BeastColor);
    EXPECT_EQ(Changed(Before, Picture), (Pixels{{X - 1, Y - 1}, {X, Y - 1}, {X - 1, Y}, {X, Y}}));
    EXPECT_EQ(Picture.PenColor, BeastColor);
    EXPECT_TRUE(test::SquareIs(Picture, X, Y, BeastColor));

    // Marking it again in the field colour restores the plain picture.
    MarkSquare(Picture, X, Y, FieldColor);
    EXPECT_TRUE(Changed(Before, Picture).empty());
    EXPECT_EQ(Picture.PenColor, FieldColor);
}

// (5, 5) lies clear of every edge; the others are the extremes that beasts reach.
INSTANTIATE_TEST_SUITE_P(Points, MarkSquareAt,
                         ::testing::Values(std::pair{5, 5}, std::pair{1, 1}, std::pair{799, 599},
                                           std::pair{799, 1}, std::pair{1, 599}, std::pair{2, 2},
                                           std::pair{400, 300}));

TEST(FieldPicture, MarkSquareLeavesTheBrushAlone) {
    TFieldPicture Picture;
    Picture.BrushColor = 0x010203;
    MarkSquare(Picture, 10, 10, BeastColor);
    EXPECT_EQ(Picture.BrushColor, 0x010203u);
    EXPECT_EQ(Picture.Pixel(9, 9), BeastColor); // all four pixels are outline, none brush
}

TEST(FieldPicture, MarkSquareOverTheCornerKeepsTheInsidePart) {
    // Never needed by the rules; the header promises that the outside part is ignored.
    TFieldPicture Before, Picture;
    MarkSquare(Picture, 0, 0, BeastColor);
    EXPECT_EQ(Changed(Before, Picture), (Pixels{{0, 0}}));
}

// The raster keeps red, green and blue only: a TColor's unused top byte is not part of the
// pixel, so 0x01808080 is stored, read back and eaten as FoodColor.
TEST(FieldPicture, IsFoodOnlyForTheExactFoodColour) {
    const std::vector<std::pair<TColor, bool>> Cases{
        {FoodColor, true},  {0x808080, true},  {FieldColor, false}, {BeastColor, false},
        {0x808081, false},  {0x808180, false}, {0x818080, false},   {0x7F8080, false},
        {0x01808080, true}, {0x000000, false}, {0xFFFFFF, false},   {0x80, false}};
    for (auto [Colour, Food] : Cases) {
        TFieldPicture Picture;
        Picture.SetPixel(123, 456, Colour);
        EXPECT_EQ(IsFood(Picture, 123, 456), Food) << std::hex << Colour;
        EXPECT_EQ(Picture.Pixel(123, 456), Colour & 0xFFFFFFu) << std::hex << Colour;
        EXPECT_FALSE(IsFood(Picture, 124, 456));
    }
}

TEST(FieldPicture, RectangleRingTakesThePenAndInsideTheBrush) {
    TFieldPicture Picture;
    Picture.PenColor = BeastColor;
    Picture.BrushColor = FoodColor;
    Picture.Rectangle(10, 20, 15, 24); // columns 10..14, rows 20..23
    for (int Y = 18; Y <= 26; ++Y)
        for (int X = 8; X <= 17; ++X) {
            const bool Covered = X >= 10 && X <= 14 && Y >= 20 && Y <= 23;
            const bool Ring = Covered && (X == 10 || X == 14 || Y == 20 || Y == 23);
            const TColor Expected = !Covered ? FieldColor : Ring ? BeastColor : FoodColor;
            EXPECT_EQ(Picture.Pixel(X, Y), Expected) << X << ", " << Y;
        }
    EXPECT_EQ(CountPixels(Picture, BeastColor), 2 * 5 + 2 * 2);
    EXPECT_EQ(CountPixels(Picture, FoodColor), 3 * 2);
}

TEST(FieldPicture, RectangleCoverageByShape) {
    struct TCase {
        int X1, Y1, X2, Y2;
        int Ring, Inside;
    };
    const std::vector<TCase> Cases{
        {4, 4, 6, 6, 4, 0},             // 2 x 2: all outline (MarkSquare's shape)
        {4, 4, 7, 7, 8, 1},             // 3 x 3: one inside pixel
        {4, 4, 5, 9, 5, 0},             // one column
        {4, 4, 9, 5, 5, 0},             // one row
        {4, 4, 5, 5, 1, 0},             // one pixel
        {4, 4, 4, 9, 0, 0},             // empty: X2 = X1
        {9, 9, 4, 4, 0, 0},             // empty: reversed
        {0, 0, 800, 600, 2796, 477204}, // the whole field
    };
    for (const TCase& C : Cases) {
        TFieldPicture Picture;
        Picture.PenColor = BeastColor;
        Picture.BrushColor = FoodColor;
        Picture.Rectangle(C.X1, C.Y1, C.X2, C.Y2);
        EXPECT_EQ(CountPixels(Picture, BeastColor), C.Ring)
            << C.X1 << ", " << C.Y1 << ", " << C.X2 << ", " << C.Y2;
        EXPECT_EQ(CountPixels(Picture, FoodColor), C.Inside)
            << C.X1 << ", " << C.Y1 << ", " << C.X2 << ", " << C.Y2;
    }
}

TEST(FieldPicture, FillRectFillsTheHalfOpenAreaWithTheBrush) {
    TFieldPicture Picture;
    Picture.PenColor = BeastColor;
    Picture.BrushColor = FoodColor;
    Picture.FillRect(Rect(5, 6, 8, 9)); // columns 5..7, rows 6..8, no outline
    for (int Y = 4; Y <= 10; ++Y)
        for (int X = 3; X <= 10; ++X) {
            const bool Covered = X >= 5 && X <= 7 && Y >= 6 && Y <= 8;
            EXPECT_EQ(Picture.Pixel(X, Y), Covered ? FoodColor : FieldColor) << X << ", " << Y;
        }
    EXPECT_EQ(CountPixels(Picture, FoodColor), 9);
    EXPECT_EQ(CountPixels(Picture, BeastColor), 0);
}

TEST(FieldPicture, FillRectOverTheWholeFieldWipesEverything) {
    TFieldPicture Picture;
    Picture.SetPixel(0, 0, BeastColor);
    Picture.SetPixel(799, 599, FoodColor);
    Picture.SetPixel(400, 300, 0x123456);
    Picture.BrushColor = FieldColor;
    Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
    EXPECT_EQ(CountPixels(Picture, FieldColor), FieldWidth * FieldHeight);
}

} // namespace
} // namespace wimmelfeld
