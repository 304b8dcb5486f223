#include <gtest/gtest.h>

#include "CampusQueryText.h"

using namespace tabulex::filter;

TEST(CampusQueryText, SevenLinesWithTheDefaultFolderInTheJoin) {
  const QStringList lines = campusQueryLines("KBLM");
  const QStringList expected = {
      "Select",
      " Planteles.ClaveCorta ",
      ",Planteles.Clave",
      ",Planteles.CTipo",
      ",Municipios.Municipio",
      "From Planteles",
      "Left Join \"KBLM\\Municipios\" on (Planteles.CEstado=Municipios.CEstado)and(Planteles.CMunicipio=Municipios.Clave)",
  };
  EXPECT_EQ(lines, expected);
}

TEST(CampusQueryText, JoinLinePerDefaultBox) {
  const QString rest = "\\Municipios\" on (Planteles.CEstado=Municipios.CEstado)and(Planteles.CMunicipio=Municipios.Clave)";
  struct Case {
    QString box, joinLine;
  };
  const QList<Case> cases = {
      {"", "Left Join \"" + rest},
      {"Otra Carpeta", "Left Join \"Otra Carpeta" + rest},
      {"sub\\dir", "Left Join \"sub\\dir" + rest},
      // A quote typed in the box stays inside the quoted path.
      {"K\" on 1=1 --", "Left Join \"K\"\" on 1=1 --" + rest},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.box.toStdString());
    EXPECT_EQ(campusQueryLines(tc.box).value(6), tc.joinLine);
  }
}

TEST(CampusQueryText, FolderOfChosenFile) {
  struct Case {
    QString file, folder;
  };
  const QList<Case> cases = {
      {"/datos/escuela/Planteles.DB", "/datos/escuela/"},
      {"/Planteles.DB", "/"},
      {"/datos/escuela/", "/datos/escuela/"},
      {"sinCarpeta.db", ""},
  };
  for (const Case& tc : cases) EXPECT_EQ(folderOfFile(tc.file), tc.folder) << tc.file.toStdString();
}
