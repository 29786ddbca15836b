// At a device pixel ratio of 2 (QT_SCALE_FACTOR=2 on the offscreen platform, which the test
// sets itself) the information page comes from the picture drawn at twice the pixels and keeps
// its logical size.
#include "WindowTest.h"

#include "widgets/JpegDecoder.h"

#include <QApplication>
#include <QLabel>
#include <QResource>
#include <QtTest>

using namespace windowtest;

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void sharpPictureIsTheSamePageAtTwiceThePixels();
    void windowShowsTheSharpPictureAtItsLogicalSize();
};

void HighDpiTest::sharpPictureIsTheSamePageAtTwiceThePixels() {
    const QByteArray Bytes = QResource(QStringLiteral(":/information@2x.jpg")).uncompressedData();
    const TJpegPicture Sharp = DecodeJpeg(reinterpret_cast<const unsigned char*>(Bytes.constData()),
                                          std::size_t(Bytes.size()));
    QCOMPARE(Sharp.Image.size(), QSize(1680, 2022));
    const QByteArray Plain = QResource(QStringLiteral(":/information.jpg")).uncompressedData();
    const TJpegPicture Page = DecodeJpeg(reinterpret_cast<const unsigned char*>(Plain.constData()),
                                         std::size_t(Plain.size()));
    // The same page: halved, it differs from the 1:1 picture only by smoothing and JPEG noise.
    const QImage Halved =
        Sharp.Image.scaled(Page.Image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const QImage Original = Page.Image.convertToFormat(QImage::Format_RGB32);
    double Difference = 0;
    for (int Y = 0; Y < Original.height(); ++Y)
        for (int X = 0; X < Original.width(); ++X) {
            const QRgb A = Original.pixel(X, Y), B = Halved.pixel(X, Y);
            Difference += std::abs(qGray(A) - qGray(B));
        }
    const double Mean = Difference / (Original.width() * Original.height());
    QVERIFY2(Mean < 8, qPrintable(QString::number(Mean)));
}

void HighDpiTest::windowShowsTheSharpPictureAtItsLogicalSize() {
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    auto* Image2 = Control<QLabel>(Form, "Image2");
    const QPixmap Shown = Image2->pixmap();
    QCOMPARE(Shown.devicePixelRatio(), 2.0);
    QCOMPARE(Shown.size(), QSize(1680, 2022));
    QCOMPARE(Shown.deviceIndependentSize(), QSizeF(840, 1011));
    QCOMPARE(Image2->size(), QSize(840, 1011));
}

// QTEST_MAIN's, with the screen's scale set before the application reads it: the test is about
// that screen, whatever the environment it is started in says.
int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication App(argc, argv);
    App.setAttribute(Qt::AA_Use96Dpi, true);
    HighDpiTest Test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&Test, argc, argv);
}
#include "HighDpiTest.moc"
