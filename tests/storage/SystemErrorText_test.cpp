#include <gtest/gtest.h>

#include <cerrno>

#include "SystemErrorText.h"

using tabulex::systemErrorText;

TEST(SystemErrorText, NamesTheReasonsInSpanishWhateverTheLocale) {
  struct Case {
    int errnum;
    const char* text;
  };
  const Case cases[] = {
      {EACCES, "Permiso denegado"},
      {EPERM, "Permiso denegado"},
      {ENOENT, "No existe el archivo o el directorio"},
      {EFBIG, "Archivo demasiado grande"},
      {ENOSPC, "No queda espacio en el dispositivo"},
      {EIO, "Error de entrada/salida"},
      {EBUSY, "El archivo está en uso"},
  };
  for (const Case& c : cases) EXPECT_EQ(systemErrorText(c.errnum), c.text) << c.errnum;
}

TEST(SystemErrorText, AnUnnamedErrorGivesItsNumberNotTheCLibrarysEnglish) {
  EXPECT_EQ(systemErrorText(9999), "error del sistema 9999");
  EXPECT_EQ(systemErrorText(0), "error desconocido");
}
