#include "Dialogs.h"

#include "QtDialogs.h"

namespace tabulex {

namespace {
Dialogs* g_installed = nullptr;
}

Dialogs& Dialogs::instance() {
  if (g_installed) return *g_installed;
  static QtDialogs qtDialogs;
  return qtDialogs;
}

void Dialogs::setInstance(Dialogs* dialogs) { g_installed = dialogs; }

}  // namespace tabulex
