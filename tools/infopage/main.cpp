// infopage: draws the information page and writes it as the baseline JPEG that the
// program embeds.
//
//   QT_QPA_PLATFORM=offscreen infopage <output.jpg> [<output@2x.jpg>]
//
// The second file is the same page at twice the pixels (and twice the density, so that it
// stands for the same printed size), for screens with a device pixel ratio above 1.
//
// The file is read back through libjpeg before the generator reports success, so a page
// that the program could not decode, or one of the wrong size or density, never lands in
// resources/.

#include "JpegFile.h"
#include "Page.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "infopage: %s\n", qPrintable(message));
    return 1;
}

// Draws the page at scale, encodes it, checks the encoded file and writes it to path; returns
// the exit status: 1 when the page has faults or could not be written.
int writePage(const QString& path, int scale) {
    QStringList problems;
    const QImage page = drawInformationPage(&problems, scale);

    JpegEncoding encoding;
    encoding.dotsPerInch *= scale;
    QByteArray data;
    QString error;
    if (!encodeJpeg(page, encoding, &data, &error))
        return fail(QStringLiteral("libjpeg could not encode the page: %1").arg(error));

    JpegFacts facts;
    if (!examineJpeg(data, &facts, &error))
        return fail(QStringLiteral("the encoded page does not decode: %1").arg(error));
    if (facts.width != PageWidth * scale || facts.height != PageHeight * scale)
        problems.append(QStringLiteral("encoded as %1 x %2").arg(facts.width).arg(facts.height));
    if (!facts.baseline || facts.progressive)
        problems.append(QStringLiteral("not a baseline sequential JPEG"));
    if (facts.components != 3)
        problems.append(QStringLiteral("%1 colour components, not 3").arg(facts.components));
    if (!facts.jfif || facts.densityUnit != 1 || facts.xDensity != encoding.dotsPerInch ||
        facts.yDensity != encoding.dotsPerInch)
        problems.append(
            QStringLiteral("density is not %1 dots per inch").arg(encoding.dotsPerInch));

    // The picture is written even when the layout has faults, so that it can be looked at;
    // the exit status still says that it is not fit to commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));

    for (const QString& problem : problems)
        std::fprintf(stderr, "infopage: %s\n", qPrintable(problem));
    if (!problems.isEmpty())
        return 1;
    std::printf("%s: %d x %d, baseline, %d dpi, %lld bytes\n", qPrintable(path), facts.width,
                facts.height, facts.xDensity, static_cast<long long>(data.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2 && args.size() != 3)
        return fail(QStringLiteral("usage: infopage <output.jpg> [<output@2x.jpg>]"));
    int status = writePage(args.at(1), 1);
    if (args.size() == 3 && writePage(args.at(2), 2) != 0)
        status = 1;
    return status;
}
