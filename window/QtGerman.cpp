#include "QtGerman.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LoadQtGerman(QCoreApplication& Application) {
    // "qt_de" pulls in the catalogues of the modules (qtbase_de for the widgets' dialogs).
    auto* German = new QTranslator(&Application);
    if (!German->load(QStringLiteral("qt_de"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete German;
        return false;
    }
    return QCoreApplication::installTranslator(German);
}
