#pragma once

class QDialog;
class QDialogButtonBox;

namespace tabulex {

// "Aceptar" (the default button) and "Cancelar", wired to the dialog's
// accept and reject; named "ok" and "cancel" so tests can press them.
QDialogButtonBox* acceptCancelButtons(QDialog* dialog);

}  // namespace tabulex
