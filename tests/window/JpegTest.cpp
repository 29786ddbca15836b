// The information picture decodes through libjpeg to the page the window shows, and damaged
// data is reported instead of ending the program.
#include "widgets/JpegDecoder.h"

#include <QByteArray>
#include <QResource>
#include <QtTest>

namespace {

QByteArray InformationJpeg() {
    return QResource(QStringLiteral(":/information.jpg")).uncompressedData();
}

TJpegPicture Decode(const QByteArray& Bytes) {
    return DecodeJpeg(reinterpret_cast<const unsigned char*>(Bytes.constData()),
                      std::size_t(Bytes.size()));
}

// The first start-of-frame marker of a JPEG stream, read from the markers themselves: 0xC0 is
// baseline, 0xC2 progressive. 0 when there is none.
int FrameMarker(const QByteArray& Bytes) {
    int At = 2; // after SOI
    while (At + 4 <= Bytes.size()) {
        if (uchar(Bytes[At]) != 0xFF)
            return 0;
        const int Marker = uchar(Bytes[At + 1]);
        if (Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC)
            return Marker;
        At += 2 + (uchar(Bytes[At + 2]) << 8 | uchar(Bytes[At + 3]));
    }
    return 0;
}

} // namespace

class JpegTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void informationPictureIsA300DpiBaselinePage();
    void damagedData_data();
    void damagedData();
};

void JpegTest::initTestCase() {
    Q_INIT_RESOURCE(resources);
}

void JpegTest::informationPictureIsA300DpiBaselinePage() {
    const QByteArray Bytes = InformationJpeg();
    QVERIFY(!Bytes.isEmpty());
    QCOMPARE(FrameMarker(Bytes), 0xC0);
    const TJpegPicture Picture = Decode(Bytes);
    QCOMPARE(QString::fromStdString(Picture.Error), QString());
    QCOMPARE(Picture.Image.size(), QSize(840, 1011));
    QVERIFY(Picture.Baseline());
    QVERIFY(!Picture.Progressive);
    QVERIFY(Picture.HasJfif);
    QCOMPARE(Picture.DensityUnit, 1); // dots per inch
    QCOMPARE(Picture.XDensity, 300);
    QCOMPARE(Picture.YDensity, 300);
    QCOMPARE(Picture.Image.dotsPerMeterX(), 11811);
    // A page, not a blank: the picture holds more than one colour.
    const QRgb First = Picture.Image.pixel(0, 0);
    bool Varies = false;
    for (int Y = 0; Y < Picture.Image.height() && !Varies; Y += 7)
        for (int X = 0; X < Picture.Image.width() && !Varies; X += 3)
            Varies = Picture.Image.pixel(X, Y) != First;
    QVERIFY(Varies);
}

void JpegTest::damagedData_data() {
    QTest::addColumn<QByteArray>("Bytes");
    const QByteArray Page = InformationJpeg();
    QTest::newRow("not a JPEG") << QByteArray("GIF89a and more bytes that are no picture");
    QTest::newRow("start marker only") << QByteArray("\xFF\xD8", 2);
    QTest::newRow("header cut short") << Page.left(40);
    QByteArray Broken = Page;
    const int Frame = Broken.indexOf(QByteArray("\xFF\xC0", 2));
    QVERIFY(Frame > 0);
    Broken[Frame + 5] = 0; // height 0 in the frame header
    Broken[Frame + 6] = 0;
    QTest::newRow("frame of height 0") << Broken;
}

void JpegTest::damagedData() {
    QFETCH(QByteArray, Bytes);
    const TJpegPicture Picture = Decode(Bytes);
    QVERIFY(Picture.Image.isNull());
    QVERIFY(!Picture.Error.empty());
}

QTEST_GUILESS_MAIN(JpegTest)
#include "JpegTest.moc"
