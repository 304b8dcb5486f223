#pragma once
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tabulex {

// Qt's own texts (file dialogs, message box buttons, context menus, the
// calendar's month and day names) in Spanish, and a Spanish default locale
// for the calendar and number widgets. Called before the first window.

// Where qtbase_es.qm is looked for, in order: a "translations" folder beside
// the program (the Windows build ships its copy there), then Qt's own
// translations folder.
QStringList spanishTranslationFolders();

// Sets the Spanish default locale and installs qtbase_es on `app`. Returns the
// file loaded, or an empty text when none was found: the program then runs
// with Qt's English texts.
QString installSpanishInterface(QCoreApplication& app, const QStringList& folders = spanishTranslationFolders());

}  // namespace tabulex
