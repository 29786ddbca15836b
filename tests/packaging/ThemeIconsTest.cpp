// The theme icons in packaging/icons: every size the desktop asks for, of the size its folder
// names, and the scalable icon the same drawing as the pixel ones.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QString ThemeDir = QStringLiteral(WIMMELFELD_THEME_DIR);
const QString IconName = QStringLiteral("io.github.wimmelfeld.Wimmelfeld");

QString PixelIcon(int Size) {
    return ThemeDir + QStringLiteral("/%1x%1/apps/").arg(Size) + IconName + ".png";
}

class ThemeIcon : public testing::TestWithParam<int> {};

TEST_P(ThemeIcon, HasTheSizeItsFolderNames) {
    const int Size = GetParam();
    const QImage Icon(PixelIcon(Size));
    ASSERT_FALSE(Icon.isNull()) << qPrintable(PixelIcon(Size));
    EXPECT_EQ(Icon.width(), Size);
    EXPECT_EQ(Icon.height(), Size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcon, testing::Values(16, 22, 24, 32, 48, 64, 128, 256, 512));

// Rendered at 256 pixels the SVG differs from the 256-pixel PNG only along the edges, where
// the PNG's box filter and the SVG renderer's antialiasing round differently. A stale or
// broken SVG (a lost gradient, a shape out of place) differs by far more.
TEST(ScalableIcon, IsTheSameDrawingAsThePixelIcons) {
    constexpr int Size = 256;
    QSvgRenderer Renderer(ThemeDir + "/scalable/apps/" + IconName + ".svg");
    ASSERT_TRUE(Renderer.isValid());
    QImage Rendered(Size, Size, QImage::Format_ARGB32);
    Rendered.fill(Qt::transparent);
    {
        QPainter Painter(&Rendered);
        Renderer.render(&Painter);
    }
    const QImage Pixels = QImage(PixelIcon(Size)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(Pixels.size(), Rendered.size());
    long long Difference = 0;
    for (int Y = 0; Y < Size; ++Y) {
        for (int X = 0; X < Size; ++X) {
            const QRgb A = Rendered.pixel(X, Y);
            const QRgb B = Pixels.pixel(X, Y);
            Difference += std::abs(qRed(A) - qRed(B)) + std::abs(qGreen(A) - qGreen(B)) +
                          std::abs(qBlue(A) - qBlue(B)) + std::abs(qAlpha(A) - qAlpha(B));
        }
    }
    const double Mean = double(Difference) / (Size * Size * 4);
    EXPECT_LT(Mean, 2.0) << "mean difference per channel, of 255";
}

} // namespace
