#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "DemoGenerator.h"
#include "Engine.h"
#include "ParadoxReader.h"
#include "SourceDbBuilder.h"
#include "SourceDbWriter.h"

namespace tabulex::testsupport {

// A demo database written once per test program (a few thousand rows), read
// back through the engine's own reader and SQL.
class DemoFixture {
 public:
  static constexpr const char* kPassword = "kelpav7";

  static sourcegen::DemoOptions options() {
    sourcegen::DemoOptions o;
    o.semilla = 4242;
    o.planteles = 3;
    o.today = {2025, 6, 15};
    return o;
  }

  static DemoFixture& instance() {
    static DemoFixture fixture;
    return fixture;
  }

  const std::filesystem::path& folder() const { return builder_.folder(); }

  std::shared_ptr<engine::Table> table(const std::string& relative) const {
    return engine::readParadoxTable((folder() / (relative + ".DB")).string(), {kPassword});
  }

  std::shared_ptr<const engine::ResultSet> query(const std::string& sql) const {
    return engine::Engine().execute(builder_.folderWithSlash(), sql, {kPassword});
  }

 private:
  DemoFixture() {
    sourcegen::SourceDbWriter writer(builder_.folder(), kPassword);
    writer.write(sourcegen::DemoGenerator(options()).generate());
  }

  SourceDbBuilder builder_;
};

// Every text of a column (nulls as empty texts); only for text columns.
inline std::multiset<std::string> textsOf(const engine::Table& table, const std::string& field) {
  std::multiset<std::string> values;
  const auto& column = table.columns.at(static_cast<std::size_t>(table.fieldIndex(field)));
  for (std::size_t r = 0; r < table.rowCount; ++r) values.insert(std::string(column.textAt(r)));
  return values;
}

}  // namespace tabulex::testsupport
