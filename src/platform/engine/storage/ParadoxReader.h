#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SystemFile.h"
#include "Table.h"

namespace tabulex::engine {

class WorkerPool;

// What a read decodes. By default every field; `fields` (by the table's
// field index) limits it to some, and `headerOnly` reads the fields and notes
// of the header alone (the table then has no columns). `pool` lends threads
// to decipher and decode one table's blocks on several processors; `stamp`
// receives the version of the file read.
struct ReadScope {
  const std::vector<bool>* fields = nullptr;
  bool headerOnly = false;
  WorkerPool* pool = nullptr;
  systemfile::Stamp* stamp = nullptr;
};

// Reads a Paradox table (.DB) into columns with our own validating block
// reader, a bounded batch of blocks at a time. An encrypted table opens only when one of `passwords`
// matches. `codePage`, when not 0, is used for every text in place of the
// one the header names. Throws EngineError naming `path` and the fault; a
// damaged or foreign file never crashes or hangs the reader.
//
// Only the bytes the header accounts for are read. A file that changes while
// it is read (size or modification time), or whose blocks disagree with its
// header, is read again a few times; if it keeps changing the error says the
// table is being written. Nothing is ever written beside the table.
std::shared_ptr<Table> readParadoxTable(const std::string& path, const std::vector<std::string>& passwords,
                                        int codePage = 0, const ReadScope& scope = {});

// The same over bytes already in memory (`path` names them in messages and
// locates the memo file, if any), read once.
std::shared_ptr<Table> readParadoxTableBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                             const std::vector<std::string>& passwords, int codePage = 0,
                                             const ReadScope& scope = {});

// Reads only the header of `path` and throws EngineError, as the full read
// would, when the table is encrypted and no password in `passwords` opens it.
void checkParadoxPassword(const std::string& path, const std::vector<std::string>& passwords);

// The code page used when neither the header nor the caller names one: DOS
// tables of the era that wrote no code page.
constexpr int kDefaultCodePage = 437;

}  // namespace tabulex::engine
