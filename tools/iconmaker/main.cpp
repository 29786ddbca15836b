// iconmaker: draws the cursor, the window icon and the empty field picture.
//
//   QT_QPA_PLATFORM=offscreen iconmaker <cursor_15.png> <mainicon.png> <field.png>

#include "Pictures.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

bool save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "iconmaker: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: iconmaker <cursor_15.png> <mainicon.png> <field.png>\n");
        return 1;
    }

    QImage cursor = drawCrosshairCursor();
    // PNG has no hot spot of its own; the text chunk records it for whoever reads the file.
    cursor.setText(QStringLiteral("HotSpot"),
                   QStringLiteral("%1,%2").arg(CursorHotSpotX).arg(CursorHotSpotY));
    const bool ok = save(cursor, args.at(1)) && save(drawMainIcon(), args.at(2)) &&
                    save(drawEmptyField(), args.at(3));
    return ok ? 0 : 1;
}
