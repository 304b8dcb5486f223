#include "ErrorClassName.h"

#include "DataError.h"
#include "EngineError.h"

namespace tabulex::filter {

QString errorClassName(const std::exception& error) {
  if (dynamic_cast<const engine::EngineError*>(&error)) return QStringLiteral("EDBEngineError");
  if (dynamic_cast<const data::DataError*>(&error)) return QStringLiteral("EDatabaseError");
  return QStringLiteral("Exception");
}

}  // namespace tabulex::filter
