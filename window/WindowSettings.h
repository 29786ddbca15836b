// The user's settings of the window: the history window's place and size and the last folder
// of each kind of file. ~/.config/wimmelfeld/wimmelfeld.conf on Linux.
#pragma once

#include <QSettings>
#include <QString>

class TSettings : public QSettings {
public:
    TSettings() : QSettings(QStringLiteral("wimmelfeld"), QStringLiteral("wimmelfeld")) {}
};

// The history window's place and size.
inline const QString GeometryKey = QStringLiteral("Verlauf/Geometrie");
// Followed by the kind of file ("welt", "film", ...): the folder where the last was chosen.
inline const QString FolderKey = QStringLiteral("Ordner/");
