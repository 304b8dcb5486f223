// A large table is decoded by several lanes at once (row ranges for fixed
// fields, texts split by hash for fields of many texts, whole fields for the
// rest); the result must be exactly what one thread reads: every value, every
// null, every dictionary code and the dictionaries in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "TempDir.h"
#include "WorkerPool.h"

using namespace tabulex;

namespace {

// Enough rows for four lanes and several batches of blocks.
constexpr int kRows = 70000;

// Registration numbers: many texts, each met again far apart, some null.
std::string matricula(int i) { return i % 97 == 5 ? std::string() : "M" + std::to_string(i * 7919 % 20011); }
// A few texts, with nulls and a non-ASCII one.
std::string estado(int i) {
  static const char* const kStates[] = {"ACTIVO", "BAJA", "", "TERMINADO", "Niño"};
  return kStates[(i / 3) % 5];
}
// One text for the first rows, then a new one almost every row: decided on
// the first rows, the field stays whole on one lane yet grows large.
std::string nombre(int i) { return i < 3000 ? "Sin nombre" : "Nombre " + std::to_string(i / 2); }

void writeTable(const std::string& path) {
  pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4},
                                  {"Matricula", 'A', 12},
                                  {"Estado", 'A', 12},
                                  {"Nombre", 'A', 30},
                                  {"Fecha", 'D', 4},
                                  {"Monto", 'N', 8},
                                  {"Cantidad", 'S', 2},
                                  {"Activo", 'L', 1},
                                  {"Importe", '#', 2}});
  for (int i = 0; i < kRows; ++i) {
    const pxwrite::PxValue fecha = i % 11 == 0 ? pxwrite::PxValue{} : pxwrite::PxValue{pxwrite::PxDate{2000 + i % 20, 1 + i % 12, 1 + i % 28}};
    const pxwrite::PxValue monto = i % 13 == 0 ? pxwrite::PxValue{} : pxwrite::PxValue{i * 0.25 - 100};
    const pxwrite::PxValue activo = i % 7 == 0 ? pxwrite::PxValue{} : pxwrite::PxValue{i % 2 == 0};
    w.append({std::int64_t(i), matricula(i), estado(i), nombre(i), fecha, monto, std::int64_t(i % 300 - 150), activo,
              (i % 100) / 4.0});
  }
}

void expectSameColumn(const engine::Column& want, const engine::Column& got, const std::string& field) {
  SCOPED_TRACE(field);
  ASSERT_EQ(got.type(), want.type());
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(got.isNull(r), want.isNull(r)) << "row " << r;
    if (want.type() == engine::DataType::Text) {
      ASSERT_EQ(got.codeAt(r), want.codeAt(r)) << "row " << r;
    } else if (want.type() == engine::DataType::Float) {
      ASSERT_EQ(got.floatAt(r), want.floatAt(r)) << "row " << r;
    } else {
      ASSERT_EQ(got.intAt(r), want.intAt(r)) << "row " << r;
    }
  }
  if (want.type() == engine::DataType::Text) EXPECT_EQ(got.dictionary(), want.dictionary());
}

void expectSameTable(const engine::Table& want, const engine::Table& got) {
  ASSERT_EQ(got.rowCount, want.rowCount);
  ASSERT_EQ(got.columns.size(), want.columns.size());
  EXPECT_EQ(got.notes, want.notes);
  for (std::size_t c = 0; c < want.columns.size(); ++c) {
    ASSERT_EQ(got.columns.loaded(c), want.columns.loaded(c)) << want.fields[c].name;
    if (want.columns.loaded(c)) expectSameColumn(want.columns[c], got.columns[c], want.fields[c].name);
  }
}

}  // namespace

TEST(LaneDecoding, AnyNumberOfLanesReadsWhatOneThreadReads) {
  TempDir dir;
  const std::string path = dir.file("Lanes.DB");
  writeTable(path);
  const auto single = engine::readParadoxTable(path, {});
  // The one-thread read is the reference: check it against what was written.
  ASSERT_EQ(single->rowCount, static_cast<std::size_t>(kRows));
  for (int i = 0; i < kRows; i += 1) {
    const auto r = static_cast<std::size_t>(i);
    ASSERT_EQ(single->columns[0].intAt(r), i);
    ASSERT_EQ(single->columns[1].textAt(r), matricula(i)) << i;
    ASSERT_EQ(single->columns[1].isNull(r), matricula(i).empty()) << i;
    ASSERT_EQ(single->columns[2].textAt(r), estado(i)) << i;
    ASSERT_EQ(single->columns[3].textAt(r), nombre(i)) << i;
  }
  // Only the fields asked for, including texts of both kinds.
  std::vector<bool> some(9, false);
  some[1] = some[2] = some[4] = some[8] = true;
  engine::ReadScope subset;
  subset.fields = &some;
  const auto singleSubset = engine::readParadoxTable(path, {}, 0, subset);

  for (unsigned helpers : {1u, 2u, 3u}) {
    SCOPED_TRACE(std::to_string(helpers + 1) + " threads");
    engine::WorkerPool pool(helpers);
    engine::ReadScope shared;
    shared.pool = &pool;
    expectSameTable(*single, *engine::readParadoxTable(path, {}, 0, shared));
    shared.fields = &some;
    expectSameTable(*singleSubset, *engine::readParadoxTable(path, {}, 0, shared));
  }
}
