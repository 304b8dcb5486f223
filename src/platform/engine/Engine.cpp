#include "Engine.h"

#include <new>

#include "EngineError.h"
#include "sql/Binder.h"
#include "sql/Executor.h"
#include "sql/KeyMapCache.h"
#include "sql/Parser.h"

namespace tabulex::engine {

Engine::Engine(std::shared_ptr<Catalog> catalog)
    : catalog_(catalog ? std::move(catalog) : std::make_shared<Catalog>()),
      keyMaps_(std::make_shared<sql::KeyMapCache>()) {}

std::shared_ptr<const ResultSet> Engine::execute(const std::string& folder, const std::string& sql,
                                                 const std::vector<std::string>& passwords) const {
  try {
    const sql::AstSelect statement = sql::Parser(sql).parseStatement();
    const sql::BoundSelect bound = sql::Binder(*catalog_, folder, passwords).bind(statement);
    return sql::Executor(bound, keyMaps_.get()).run();
  } catch (const std::bad_alloc&) {
    throw EngineError("No hay memoria suficiente para ejecutar la consulta");
  }
}

void Engine::dropCachedTables() const {
  keyMaps_->clear();
  catalog_->clear();
}

}  // namespace tabulex::engine
