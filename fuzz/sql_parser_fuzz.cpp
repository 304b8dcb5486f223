// libFuzzer target: any text through the lexer, the parser, the binder over a
// small in-memory catalog and the executor. Only EngineError may come out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Catalog.h"
#include "EngineError.h"
#include "sql/Binder.h"
#include "sql/Executor.h"
#include "sql/KeyMapCache.h"
#include "sql/Parser.h"

using namespace tabulex::engine;

namespace {

Column textColumn(std::initializer_list<const char*> values) {
  Column c(DataType::Text);
  for (const char* v : values) {
    if (!v) c.appendNull();
    else c.appendCode(c.addToDictionary(v));
  }
  return c;
}

Column intColumn(DataType type, std::initializer_list<std::int64_t> values) {
  Column c(type);
  for (std::int64_t v : values) {
    if (v == INT64_MIN) c.appendNull();
    else c.appendInt(v);
  }
  return c;
}

std::shared_ptr<Table> makeTable(const std::string& name) {
  auto t = std::make_shared<Table>();
  t->name = name;
  t->path = "/fuzz/" + name + ".DB";
  const std::int64_t N = INT64_MIN;
  if (name == "Autorizaciones" || name == "A") {
    t->fields = {{"Autorizacion", DataType::Text, 10}, {"Finicio", DataType::Date, 0}, {"FFin", DataType::Date, 0},
                 {"NHoras", DataType::Float, 0}, {"TipoCurso", DataType::Integer, 0}};
    t->columns.push_back(textColumn({"AU1", "AU2", nullptr, "AU1"}));
    t->columns.push_back(intColumn(DataType::Date, {16679, N, 16800, -5}));
    t->columns.push_back(intColumn(DataType::Date, {16700, 16701, N, 0}));
    Column hours(DataType::Float);
    hours.appendFloat(40.5);
    hours.appendNull();
    hours.appendFloat(-0.0);
    hours.appendFloat(1e300);
    t->columns.push_back(hours);
    t->columns.push_back(intColumn(DataType::Integer, {1, 2, INT64_MAX, N}));
  } else {
    t->fields = {{"Autorizacion", DataType::Text, 10}, {"Registro", DataType::Integer, 0},
                 {"Status", DataType::Text, 15}, {"Activo", DataType::Logical, 0}};
    t->columns.push_back(textColumn({"AU1", "AU1", "AU3", nullptr, "AU2"}));
    t->columns.push_back(intColumn(DataType::Integer, {1, 1, N, 2, INT64_MIN + 1}));
    t->columns.push_back(textColumn({"ACREDITADO", "BAJA", "", nullptr, "acreditado"}));
    t->columns.push_back(intColumn(DataType::Logical, {1, 0, N, 1, 0}));
  }
  t->rowCount = t->columns[0].size();
  return t;
}

// Serves two fixed tables by their last path component, without files.
class FuzzCatalog : public Catalog {
 public:
  std::shared_ptr<const Table> open(const std::string&, const std::string& reference,
                                    const std::vector<std::string>&) override {
    const std::string name = sql::Binder::qualifierOf(reference);
    if (equalsNoCase(name, "Autorizaciones") || equalsNoCase(name, "A")) return autorizaciones_;
    if (equalsNoCase(name, "AlumnosCursos") || equalsNoCase(name, "B")) return alumnosCursos_;
    throw EngineError("No existe la tabla \"" + reference + "\"");
  }
  // Every column is there from the start: nothing more to read.
  std::shared_ptr<const Table> describe(const std::string& folder, const std::string& reference,
                                        const std::vector<std::string>& passwords) override {
    return open(folder, reference, passwords);
  }

 private:
  std::shared_ptr<const Table> autorizaciones_ = makeTable("Autorizaciones");
  std::shared_ptr<const Table> alumnosCursos_ = makeTable("AlumnosCursos");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzCatalog catalog;
  static sql::KeyMapCache keyMaps;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const sql::AstSelect statement = sql::Parser(text).parseStatement();
    const sql::BoundSelect bound = sql::Binder(catalog, "/fuzz/", {}).bind(statement);
    const auto result = sql::Executor(bound, &keyMaps).run();
    // Read every cell, as a grid would.
    for (const ResultColumn& column : result->columns) {
      for (std::size_t r = 0; r < result->rowCount; ++r) {
        if (column.isNull(r)) continue;
        if (column.type == DataType::Text) (void)column.textAt(r).size();
        else if (column.type == DataType::Float) (void)column.floatAt(r);
        else (void)column.intAt(r);
      }
    }
  } catch (const EngineError&) {
  }
  return 0;
}
