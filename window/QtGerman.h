// Qt's own words in German: the file dialogs ("Suchen in", "Dateiname", "Speichern",
// "Abbrechen"), the buttons of message boxes and the context menus of text fields, from the
// translations Qt ships (Debian's qt6-translations-l10n). The window speaks German whatever
// the system's language, so Qt's words follow it rather than the locale.
#pragma once

class QCoreApplication;

// Installs the German translations of Qt's own texts into Application; false, leaving Qt's
// English words, when they are not installed.
bool LoadQtGerman(QCoreApplication& Application);
