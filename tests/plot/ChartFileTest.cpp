// The figure's files: the format by the extension, and SVG, PNG and PDF bytes that decode,
// name the panels and axes, show the lines' colours and keep to a sensible size.
#include "ChartFile.h"
#include "PlotTestSupport.h"

#include <QColor>
#include <QImage>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>

namespace wimmelfeld::plot::test {
namespace {

struct TPathCase {
    const char* Path;
    std::optional<TChartFormat> Format;
};

void PrintTo(const TPathCase& Case, std::ostream* Stream) {
    *Stream << '"' << Case.Path << '"';
}

class FormatForPath : public testing::TestWithParam<TPathCase> {};

TEST_P(FormatForPath, GoesByTheExtensionWhateverItsCase) {
    EXPECT_EQ(ChartFormatForPath(GetParam().Path), GetParam().Format);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatForPath,
    testing::Values(TPathCase{"a.svg", TChartFormat::Svg}, TPathCase{"A.SVG", TChartFormat::Svg},
                    TPathCase{"dir/run.Png", TChartFormat::Png},
                    TPathCase{"x.tar.pdf", TChartFormat::Pdf}, TPathCase{"a.jpg", std::nullopt},
                    TPathCase{"svg", std::nullopt}, TPathCase{"a.svg.txt", std::nullopt},
                    TPathCase{"a.svgz", std::nullopt}, TPathCase{".svg", std::nullopt},
                    TPathCase{"dir/.png", std::nullopt}, TPathCase{"a.svg/b", std::nullopt},
                    TPathCase{"", std::nullopt}));

// A run-like history: rows every 500 ticks whose means wander, with the garden empty for a
// stretch and the open field empty for one row.
std::vector<TStatisticsRow> History(std::size_t Count) {
    std::vector<TStatisticsRow> Rows;
    for (std::size_t I = 0; I < Count; ++I) {
        const double Phase = double(I) / 17;
        const int InGarden = I >= 40 && I < 60 ? 0 : 10 + int(I % 7);
        TStatisticsRow Row = MakeRow(I * 500, I == 100 ? InGarden : 40 + int(I % 13), InGarden);
        for (std::size_t K = 0; K < GeneCount; ++K) {
            Row.Stats.GardenTurnMean[K] = InGarden > 0 ? 16 + 12 * std::sin(Phase + double(K)) : 0;
            Row.Stats.FieldTurnMean[K] =
                Row.Stats.OnField() > 0 ? 16 + 12 * std::cos(Phase + double(K)) : 0;
        }
        Rows.push_back(Row);
    }
    return Rows;
}

// The text of every element of an SVG, and whether it parsed without an error.
struct TSvgText {
    bool Parsed = false;
    QString RootName;
    QStringList Texts;
    QString ViewBox;
    QString Width, Height;    // the root's
    QStringList FontFamilies; // of every element that names one, each once
};

TSvgText ReadSvg(const std::string& Bytes) {
    TSvgText Result;
    QXmlStreamReader Xml(QByteArray::fromStdString(Bytes));
    while (!Xml.atEnd()) {
        if (Xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (Result.RootName.isEmpty()) {
            Result.RootName = Xml.name().toString();
            Result.ViewBox = Xml.attributes().value(QStringLiteral("viewBox")).toString();
            Result.Width = Xml.attributes().value(QStringLiteral("width")).toString();
            Result.Height = Xml.attributes().value(QStringLiteral("height")).toString();
        }
        const QString Family = Xml.attributes().value(QStringLiteral("font-family")).toString();
        if (!Family.isEmpty() && !Result.FontFamilies.contains(Family))
            Result.FontFamilies << Family;
        if (Xml.name() == u"text" || Xml.name() == u"title" || Xml.name() == u"desc")
            Result.Texts
                << Xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    Result.Parsed = !Xml.hasError();
    return Result;
}

TEST(ChartFileBytes, SvgIsXmlWithTheTitlesAxesAndLegendsAsText) {
    const std::string Svg = ChartFileBytes(History(600), TChartFormat::Svg);
    const TSvgText Read = ReadSvg(Svg);
    ASSERT_TRUE(Read.Parsed);
    EXPECT_EQ(Read.RootName, u"svg");
    EXPECT_EQ(Read.ViewBox, u"0 0 1000 900");
    // Whole pixels, which every renderer draws at 1000 x 900 (millimetres it rounds its own
    // way), and a generic family behind the font for a system without it.
    EXPECT_EQ(Read.Width, u"1000");
    EXPECT_EQ(Read.Height, u"900");
    EXPECT_TRUE(Read.FontFamilies.contains(QStringLiteral("Liberation Sans, sans-serif")));
    for (const QString& Family : Read.FontFamilies)
        EXPECT_TRUE(Family.endsWith(QStringLiteral(", sans-serif"))) << Family.toStdString();
    for (const char* Text :
         {"Wimmelfeld", "Anzahl der Tiere", "Drehungen im Garten", "Drehungen auf dem offenen Feld",
          "Anzahl", "Chance in %", "Takt", "alle", "im Garten", "60 Grad", "120 Grad", "180 Grad",
          "240 Grad", "300 Grad", "360 Grad"})
        EXPECT_TRUE(Read.Texts.contains(QString::fromUtf8(Text))) << Text;
    // Tick labels grouped in threes (the SVG writer turns the narrow no-break space into a
    // plain one): 600 rows reach tick 299 500.
    EXPECT_TRUE(Read.Texts.contains(QStringLiteral("250 000")));
    EXPECT_FALSE(Read.Texts.contains(QStringLiteral("250000")));
    // One legend for the two panels of turns.
    EXPECT_EQ(Read.Texts.count(QStringLiteral("60 Grad")), 1);
    EXPECT_TRUE(QSvgRenderer(QByteArray::fromStdString(Svg)).isValid());
}

TEST(ChartFileBytes, SvgOfAWindowsFullHistoryStaysSmall) {
    // Lines as one path each and no empty groups: about 190 kB for 600 rows. Drawn point by
    // point, or with every group the generator opens, the same figure takes 950 kB.
    EXPECT_LT(ChartFileBytes(History(600), TChartFormat::Svg).size(), 300'000u);
}

// Pixels within Tolerance of Colour in each channel.
int PixelsNear(const QImage& Image, QColor Colour, int Tolerance) {
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QColor C = Image.pixelColor(X, Y);
            Count += std::abs(C.red() - Colour.red()) <= Tolerance &&
                     std::abs(C.green() - Colour.green()) <= Tolerance &&
                     std::abs(C.blue() - Colour.blue()) <= Tolerance;
        }
    return Count;
}

TEST(ChartFileBytes, PngHasTheFigureSizeAndEveryLineColour) {
    const std::string Png = ChartFileBytes(History(300), TChartFormat::Png);
    ASSERT_TRUE(Png.starts_with("\x89PNG"));
    const QImage Image = QImage::fromData(QByteArray::fromStdString(Png), "PNG");
    ASSERT_EQ(Image.size(), QSize(ChartFileWidth, ChartFileHeight));
    EXPECT_EQ(Image.pixelColor(0, 0), QColor(Qt::white));
    for (const char* Colour :
         {"#000000", "#E69F00", "#56B4E9", "#009E73", "#0072B2", "#D55E00", "#CC79A7"})
        EXPECT_GT(PixelsNear(Image, QColor(QString::fromLatin1(Colour)), 30), 200) << Colour;
    // No yellow line (too faint on white); the edges of orange ones come near, hence tight.
    EXPECT_EQ(PixelsNear(Image, QColor(0xF0, 0xE4, 0x42), 10), 0);
}

TEST(ChartFileBytes, PdfIsOnePageOfTheFiguresAspect) {
    const std::string Pdf = ChartFileBytes(History(300), TChartFormat::Pdf);
    ASSERT_TRUE(Pdf.starts_with("%PDF-"));
    EXPECT_NE(Pdf.find("%%EOF"), std::string::npos);
    std::size_t Pages = 0;
    for (std::size_t At = 0; (At = Pdf.find("/Type /Page\n", At)) != std::string::npos; ++At)
        ++Pages;
    EXPECT_EQ(Pages, 1u);
    // 1000 x 900 pixels at 96 dpi in points of 1/72 inch.
    const std::size_t Box = Pdf.find("/MediaBox [0 0 ");
    ASSERT_NE(Box, std::string::npos);
    char* End = nullptr;
    const double Width = std::strtod(Pdf.c_str() + Box + 15, &End);
    const double Height = std::strtod(End, nullptr);
    EXPECT_DOUBLE_EQ(Width, 750);
    EXPECT_DOUBLE_EQ(Height, 675);
}

TEST(ChartFileBytes, EmptyRowsGiveEmptyPanels) {
    const TSvgText Read = ReadSvg(ChartFileBytes({}, TChartFormat::Svg));
    ASSERT_TRUE(Read.Parsed);
    EXPECT_TRUE(Read.Texts.contains(QStringLiteral("Anzahl der Tiere")));
}

} // namespace
} // namespace wimmelfeld::plot::test
