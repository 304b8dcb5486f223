#pragma once
#include <QString>

class QWidget;

namespace tabulex {

// What "Acerca de Tabulex" says: the program, its version and its licence.
QString aboutText();

// The about box of `window`: F1 anywhere in it, and "Acerca de Tabulex" in the context menu of
// `strip` (the window's bottom strip, which names the program). Shown through Dialogs.
void installAboutBox(QWidget* window, QWidget* strip);

}  // namespace tabulex
