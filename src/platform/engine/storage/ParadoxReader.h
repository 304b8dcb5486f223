#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Table.h"

namespace tabulex::engine {

// Reads a whole Paradox table (.DB) into columns with our own validating
// block reader. An encrypted table opens only when one of `passwords`
// matches. `codePage`, when not 0, is used for every text in place of the
// one the header names. Throws EngineError naming `path` and the fault; a
// damaged or foreign file never crashes or hangs the reader.
//
// Only the bytes the header accounts for are read. A file that changes while
// it is read (size or modification time), or whose blocks disagree with its
// header, is read again a few times; if it keeps changing the error says the
// table is being written. Nothing is ever written beside the table.
std::shared_ptr<Table> readParadoxTable(const std::string& path, const std::vector<std::string>& passwords,
                                        int codePage = 0);

// The same over bytes already in memory (`path` names them in messages and
// locates the memo file, if any), read once.
std::shared_ptr<Table> readParadoxTableBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                             const std::vector<std::string>& passwords, int codePage = 0);

// Reads only the header of `path` and throws EngineError, as the full read
// would, when the table is encrypted and no password in `passwords` opens it.
void checkParadoxPassword(const std::string& path, const std::vector<std::string>& passwords);

// The code page used when neither the header nor the caller names one: DOS
// tables of the era that wrote no code page.
constexpr int kDefaultCodePage = 437;

}  // namespace tabulex::engine
