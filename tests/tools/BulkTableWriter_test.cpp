/*
 * Checks that sourcegen::BulkTableWriter produces the same table file bytes as
 * pxwrite::ParadoxWriter for the same rows and password, and that it rejects text too long for its
 * field. Each writer runs through writeWith, which streams a table's field list and row values,
 * closes the file, clears writer traces and reads the bytes back. difference then reports where
 * the two files part, so a mismatch stays readable. Both writers write to t.DB in separate
 * subfolders of one scratch folder, so each call replaces the table written before it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BulkTableWriter.h"
#include "DemoGenerator.h"
#include "ParadoxReader.h"
#include "SourceDbBuilder.h"
#include "SourceDbWriter.h"

using namespace tabulex;

namespace {

// Reads in binary mode, so the bytes compared are exactly the bytes on disk.
std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class Writer, class Row>
std::string writeWith(const std::filesystem::path& path, const std::vector<Row>& rows, const std::string& password) {
  // TableOf<Row> supplies both the field list and each row's values, so both writer types get
  // identical input for the same Row type.
  Writer writer(path.string(), sourcegen::TableOf<Row>::fields(), password);
  for (const Row& row : rows) writer.append(sourcegen::TableOf<Row>::values(row));
  writer.close();
  // The file is read only after close and clearWriterTraces, so the comparison covers the finished
  // file.
  sourcegen::clearWriterTraces(path);
  return bytesOf(path);
}

// Where two files first differ ("" when equal), for the failure message.
std::string difference(const std::string& a, const std::string& b) {
  // Equal files give the empty string that the tests expect. Otherwise the loop stops at the first
  // differing index or at the shorter length: "abc" against "abd" gives sizes 3/3 and byte 2, and
  // "ab" against "abc" gives sizes 2/3 and byte 2.
  if (a == b) return "";
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "tamaños " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ", primer byte distinto en " +
         std::to_string(i);
}

}  // namespace

// The fast writer must give the very file pxlib gives record by record:
// nulls, accents, dates, numbers, a partly filled last block, with and
// without password, and an empty table.
TEST(BulkTableWriter, WritesTheFilePxlibWrites) {
  sourcegen::DemoOptions options;
  options.enrolments = 3000;
  // The PL01 campus of a generated demo supplies the enrolment, student and authorization rows
  // compared below.
  const auto campus = sourcegen::DemoGenerator(options).generate().campuses.at("PL01");
  testsupport::SourceDbBuilder scratch;
  const auto dir = scratch.folder();
  std::filesystem::create_directories(dir / "lento");
  std::filesystem::create_directories(dir / "rapido");
  // Each password pass rewrites the same two files, so every comparison reads the tables written
  // just before it.
  for (const std::string password : {"kelpav7", ""}) {
    SCOPED_TRACE(password);
    const auto slow = writeWith<pxwrite::ParadoxWriter>(dir / "lento" / "t.DB", campus.alumnosCursos, password);
    const auto fast = writeWith<sourcegen::BulkTableWriter>(dir / "rapido" / "t.DB", campus.alumnosCursos, password);
    // 3001 rows are the 3000 requested plus the extra enrolment without authorization;
    // DemoGenerator_test shows the same step from 5000 to 5001. The size floor keeps the
    // comparison from passing on two nearly empty files.
    ASSERT_GT(slow.size(), 3001u * 45u);
    EXPECT_EQ(difference(slow, fast), "");
    EXPECT_EQ(difference(writeWith<pxwrite::ParadoxWriter>(dir / "lento" / "t.DB", campus.alumnos, password),
                         writeWith<sourcegen::BulkTableWriter>(dir / "rapido" / "t.DB", campus.alumnos, password)),
              "");
    EXPECT_EQ(difference(writeWith<pxwrite::ParadoxWriter>(dir / "lento" / "t.DB", campus.autorizaciones, password),
                         writeWith<sourcegen::BulkTableWriter>(dir / "rapido" / "t.DB", campus.autorizaciones, password)),
              "");
    // An empty vector of Area rows checks that both writers agree on a table with no records.
    EXPECT_EQ(difference(writeWith<pxwrite::ParadoxWriter>(dir / "lento" / "t.DB", std::vector<sourcegen::Area>{}, password),
                         writeWith<sourcegen::BulkTableWriter>(dir / "rapido" / "t.DB", std::vector<sourcegen::Area>{}, password)),
              "");
  }
  // After the loop, the last file the fast writer wrote is the empty Area table from the "" pass.
  // It must therefore open with no password and hold zero rows.
  const auto table = engine::readParadoxTable((dir / "rapido" / "t.DB").string(), {});
  EXPECT_EQ(table->rowCount, 0u);
}

TEST(BulkTableWriter, RefusesTextLongerThanItsField) {
  testsupport::SourceDbBuilder scratch;
  sourcegen::BulkTableWriter writer((scratch.folder() / "c.DB").string(), sourcegen::TableOf<sourcegen::Area>::fields(),
                                    "");
  // The first Area value is longer than its field. The writer is never closed, because only the
  // throw from append is checked.
  EXPECT_THROW(writer.append(sourcegen::TableOf<sourcegen::Area>::values({"DEMASIADO", "Informática"})),
               std::runtime_error);
}
