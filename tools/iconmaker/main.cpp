// iconmaker: draws the cursor, the window icon and the empty field picture, and the window
// icon for the desktop's icon theme in every size and as SVG.
//
//   QT_QPA_PLATFORM=offscreen iconmaker <cursor_15.png> <mainicon.png> <field.png> <theme-dir>
//
// <theme-dir> receives NxN/apps/ID.png for each size and scalable/apps/ID.svg, the layout of
// a hicolor theme, with ID the application id.

#include "Pictures.h"
#include "WindowLooks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

const QString ApplicationId = QStringLiteral("io.github.wimmelfeld.Wimmelfeld");

bool save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "iconmaker: cannot write %s\n", qPrintable(path));
    return false;
}

// Path inside the theme folder, with its folders made.
QString themePath(const QString& themeDir, const QString& sizeDir, const QString& file) {
    const QString dir = themeDir + QLatin1Char('/') + sizeDir + QStringLiteral("/apps");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + file;
}

bool saveThemeIcons(const QString& themeDir) {
    bool ok = true;
    for (int size : ThemeIconSizes) {
        const QString sizeDir = QStringLiteral("%1x%1").arg(size);
        ok = save(drawThemeIcon(size), themePath(themeDir, sizeDir, ApplicationId + ".png")) && ok;
    }
    const QString svgPath = themePath(themeDir, QStringLiteral("scalable"), ApplicationId + ".svg");
    QFile svg(svgPath);
    if (!svg.open(QIODevice::WriteOnly) || svg.write(drawScalableIcon()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "iconmaker: cannot write %s\n", qPrintable(svgPath));
        return false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr,
                     "usage: iconmaker <cursor_15.png> <mainicon.png> <field.png> <theme-dir>\n");
        return 1;
    }

    QImage cursor = drawCrosshairCursor();
    // PNG has no hot spot of its own; the text chunk records it for whoever reads the file.
    cursor.setText(
        QStringLiteral("HotSpot"),
        QStringLiteral("%1,%2").arg(wimmelfeld::CrossHotSpotX).arg(wimmelfeld::CrossHotSpotY));
    const bool ok = save(cursor, args.at(1)) && save(drawMainIcon(), args.at(2)) &&
                    save(drawEmptyField(), args.at(3)) && saveThemeIcons(args.at(4));
    return ok ? 0 : 1;
}
