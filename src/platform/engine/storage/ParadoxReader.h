#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Table.h"

namespace tabulex::engine {

// Reads a whole Paradox table (.DB) into columns with our own validating
// block reader. An encrypted table opens only when one of `passwords`
// matches. Throws EngineError naming `path` and the fault; a damaged or
// foreign file never crashes or hangs the reader.
std::shared_ptr<Table> readParadoxTable(const std::string& path, const std::vector<std::string>& passwords);

// The same over bytes already in memory (`path` names them in messages and
// locates the memo file, if any).
std::shared_ptr<Table> readParadoxTableBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                             const std::vector<std::string>& passwords);

// Reads only the header of `path` and throws EngineError, as the full read
// would, when the table is encrypted and no password in `passwords` opens it.
void checkParadoxPassword(const std::string& path, const std::vector<std::string>& passwords);

}  // namespace tabulex::engine
