#pragma once
#include <QIcon>

namespace tabulex {

// The results window's pictures, drawn in code so that they scale and need no
// image files: the blue zig-zag arrow pointing down ("Filtrar <SQL>"), the
// blue capital sigma ("Resumir"), and the 16 x 16 copy, save and print icons.
class Icons {
 public:
  static QIcon filtrar();
  static QIcon resumir();
  static QIcon copiar();
  static QIcon guardar();
  static QIcon imprimir();
};

}  // namespace tabulex
