// What a copy puts on the clipboard when values hold the separators
// themselves: such cells are quoted as spreadsheets quote them, so a paste
// keeps every value in its own cell.
#include <gtest/gtest.h>

#include "ClipboardText.h"
#include "ListDataset.h"

using namespace tabulex;
using tabulex::test::ListDataset;

TEST(ClipboardText, CellsHoldingTabOrLineBreaksAreQuotedOthersStayAsTheyAre) {
  struct Case {
    QString value, copied;
  };
  const Case cases[] = {
      {"CALLE 5", "CALLE 5"},
      {"dice \"hola\"", "dice \"hola\""},  // quotes alone: as the value is
      {"a\tb", "\"a\tb\""},
      {"línea 1\r\nlínea 2", "\"línea 1\r\nlínea 2\""},
      {"uno\ndos", "\"uno\ndos\""},
      {"x\r", "\"x\r\""},
      {"el \"5\"\tpiso", "\"el \"\"5\"\"\tpiso\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    ListDataset data;
    data.setFields({{"Clave", FieldType::Text, 5}, {"Domicilio", FieldType::Text, 40}});
    data.addRow({"A1", c.value});
    GridContent content;
    content.dataset = &data;
    content.columns = {{"Clave", 0, FieldType::Text, 64}, {"Domicilio", 1, FieldType::Text, 64}};
    content.rows = {0};
    EXPECT_EQ(clipboardText(content), "Clave\tDomicilio\r\nA1\t" + c.copied) << c.value.toStdString();
  }
}
