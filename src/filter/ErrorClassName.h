#pragma once
#include <QString>
#include <exception>

namespace tabulex::filter {

// A stable class name for an error, as the campus loading's warning names it:
// "EDBEngineError" for the engine's errors, "EDatabaseError" for the data
// layer's, "Exception" for any other.
QString errorClassName(const std::exception& error);

}  // namespace tabulex::filter
