#include "ParadoxReader.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "BlockReader.h"
#include "Bytes.h"
#include "CodePage.h"
#include "EngineError.h"
#include "MemoFile.h"
#include "PageBuffer.h"
#include "ParadoxBlocks.h"
#include "ParadoxDecoder.h"
#include "ParadoxHeader.h"
#include "ParadoxCipher.h"
#include "SystemErrorText.h"
#include "SystemFile.h"
#include "Utf8Path.h"
#include "WorkerPool.h"

namespace tabulex::engine {

namespace {

constexpr std::size_t kMaxBlockSize = 32 * 1024;
constexpr std::size_t kHeadBytes = 0x80;
// Reads of a table that keeps changing, and the pauses before each new try.
constexpr int kAttempts = 6;
constexpr int kFirstPauseMs = 5;

class Fd {
 public:
  explicit Fd(const std::string& path) : fd_(systemfile::openReadOnly(path)) {
    if (fd_ < 0) throw EngineError("No se puede abrir la tabla " + path + ": " + systemErrorText(errno));
  }
  ~Fd() { systemfile::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

using systemfile::Stamp;

// Reads exactly `count` bytes at `at`; false when the file ends first.
bool readAt(int fd, std::uint8_t* into, std::size_t count, std::size_t at, const std::string& path) {
  std::size_t done = 0;
  while (done < count) {
    const long long n = systemfile::readAt(fd, into + done, count - done, at + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EngineError("No se puede leer la tabla " + path + ": " + systemErrorText(errno));
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// How many bytes of a file of `fileSize` the header at `head` accounts for:
// the header and the blocks it counts. A header too damaged to tell gives the
// file size (capped to the largest header a table can have), and the parser
// then names the fault.
std::size_t declaredLength(const std::uint8_t* head, std::size_t headBytes, std::size_t fileSize) {
  if (headBytes < 0x10) return fileSize;
  const std::size_t headerSize = bytes::le16(head + 0x02);
  const std::size_t blockSize = static_cast<std::size_t>(head[0x05]) * 1024;
  const std::size_t blocks = bytes::le16(head + 0x0C);
  if (blockSize == 0 || blockSize > kMaxBlockSize) return std::min<std::size_t>(fileSize, 0x10000);
  return std::min(fileSize, headerSize + blocks * blockSize);
}

// The key that deciphers the table's blocks: 0 for a plain table.
std::uint32_t keyFor(const std::string& path, std::uint32_t encryption, const std::vector<std::string>& passwords) {
  if (encryption == 0) return 0;
  for (const std::string& password : passwords)
    if (pxcrypt::passwordMatches(password, encryption)) return encryption;
  throw EngineError("La tabla " + path + " está protegida con contraseña y " +
                    (passwords.empty() ? std::string("no hay ninguna contraseña registrada")
                                       : std::string("ninguna de las contraseñas registradas la abre")));
}

// The code page the table's texts are read in, with a note when it is not
// the one the header names.
int chooseCodePage(int declared, int forced, const std::string& path, std::vector<std::string>& notes) {
  if (forced != 0) return forced;
  if (declared == 0) {
    notes.push_back("La tabla " + path + " no declara su página de códigos; se lee como " +
                    std::to_string(kDefaultCodePage) + " (puede fijarse otra en la configuración, engine/codepage).");
    return kDefaultCodePage;
  }
  if (!CodePage::known(declared)) {
    notes.push_back("La tabla " + path + " declara la página de códigos " + std::to_string(declared) +
                    ", que este sistema no conoce; se lee como " + std::to_string(kDefaultCodePage) +
                    " (puede fijarse otra en la configuración, engine/codepage).");
    return kDefaultCodePage;
  }
  return declared;
}

// Reads a table through `source` (the `length` bytes the header accounts
// for). `memoOut`, when given, receives the memo file for a check of a stable read.
std::shared_ptr<Table> decode(const std::string& path, const BlockReader::Source& source, std::size_t length,
                              const std::vector<std::string>& passwords, int forcedCodePage, const ReadScope& scope,
                              std::optional<MemoFile>* memoOut) {
  // The header: its declared size, within what the file holds.
  std::vector<std::uint8_t> head(std::min(length, kHeadBytes));
  if (!source(head.data(), head.size(), 0)) throw BlockReader::ShortRead{};
  if (head.size() >= 4) {
    const std::size_t headerSize = std::min<std::size_t>(length, bytes::le16(head.data() + 0x02));
    if (headerSize > head.size()) {
      head.resize(headerSize);
      if (!source(head.data(), headerSize, 0)) throw BlockReader::ShortRead{};
    }
  }
  const ParadoxHeader header =
      parseParadoxHeader(std::string_view(reinterpret_cast<const char*>(head.data()), head.size()), length, path);
  const std::uint32_t key = keyFor(path, header.encryption, passwords);

  auto table = std::make_shared<Table>();
  table->path = path;
  table->name = utf8String(utf8Path(path).stem());
  CodePage codePage(chooseCodePage(header.codePage, forcedCodePage, path, table->noteParts.head), path);

  std::optional<MemoFile> memo;
  bool hasMemo = false;
  for (const ParadoxField& f : header.fields)
    hasMemo = hasMemo || f.type == PxType::Memo || f.type == PxType::FmtMemo;
  if (hasMemo) memo = MemoFile::openBeside(path, key);

  const std::vector<bool> none;
  ParadoxDecoder decoder(header, codePage, memo ? &*memo : nullptr, *table, scope.headerOnly ? &none : scope.fields);
  table->rowCount = header.numRecords;
  if (scope.headerOnly) {
    decoder.finish();
    if (memoOut) *memoOut = std::move(memo);
    return table;
  }
  WorkerPool* pool = scope.pool && scope.pool->width() > 1 ? scope.pool : nullptr;
  const int lanes = decoder.plan(pool ? static_cast<int>(pool->width()) : 1);
  BlockReader reader(source, header, key, length, pool);
  DataBlockChain chain(header, length, path);
  const std::size_t recordSize = static_cast<std::size_t>(header.recordSize);
  std::vector<const std::uint8_t*> records;
  const std::function<void(std::size_t)> decodeLane = [&](std::size_t lane) { decoder.decodeLane(records.data(), records.size(), static_cast<int>(lane)); };
  const std::function<void(std::size_t)> internLane = [&](std::size_t lane) { decoder.internLane(records.data(), static_cast<int>(lane)); };
  const std::function<void(std::size_t)> placeLane = [&](std::size_t lane) { decoder.placeLane(static_cast<int>(lane)); };
  for (int number = chain.next(); number != 0;) {
    reader.startBatch();
    records.clear();
    while (number != 0 && reader.roomForOne()) {
      const DataBlock block = chain.visit(reader.block(number));
      for (int i = 0; i < block.count; ++i) records.push_back(block.records + static_cast<std::size_t>(i) * recordSize);
      number = chain.next();
    }
    decoder.beginBatch(records.data(), records.size());
    if (pool && lanes > 1) {
      pool->run(static_cast<std::size_t>(lanes), decodeLane);
      if (decoder.cutsText()) {
        pool->run(static_cast<std::size_t>(lanes), internLane);
        decoder.numberBatch();
        pool->run(static_cast<std::size_t>(lanes), placeLane);
      }
    } else {
      decodeLane(0);
    }
  }
  chain.finish();
  decoder.finish();
  if (memoOut) *memoOut = std::move(memo);
  return table;
}

struct Attempt {
  std::shared_ptr<Table> table;
  std::optional<EngineError> error;
  bool fault = false;  // the error is a TableFault
  bool stable = false;
  Stamp stamp;
};

// Whether a file last changed at `mtimeNs` may have changed again within the
// same tick of the file clock while it was read between `began` and `ended`:
// file times tick coarsely, so a write then could leave the time as it was.
// A time far in the future (a server's clock ahead) says nothing either way.
bool changedDuringRead(long long mtimeNs, long long beganNs, long long endedNs) {
  constexpr long long kSlackNs = 100'000'000;
  return mtimeNs >= beganNs && mtimeNs <= endedNs + kSlackNs;
}

// Whether a file changed within the last second (by this machine's clock).
bool justChanged(long long mtimeNs) {
  constexpr long long kRecentNs = 1'000'000'000;
  const long long now = systemfile::nowNs();
  return mtimeNs <= now && now - mtimeNs < kRecentNs;
}

// One read of the file. Stable when nothing about the file (table or memo)
// changed from before the read to after it, and it was not last changed
// while it was read.
Attempt readOnce(const std::string& path, const std::vector<std::string>& passwords, int codePage,
                 const ReadScope& scope) {
  Attempt attempt;
  const long long began = systemfile::nowNs();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(utf8Path(path), ec))
    throw EngineError("No se puede abrir la tabla " + path + ": no es un archivo");
  Fd file(path);
  Stamp before;
  if (!systemfile::stampOf(file.get(), before))
    throw EngineError("No se puede leer la tabla " + path + ": " + systemErrorText(errno));
  attempt.stamp = before;
  const std::size_t fileSize = static_cast<std::size_t>(before.size);

  std::uint8_t head[kHeadBytes] = {};
  const std::size_t headBytes = std::min(fileSize, kHeadBytes);
  bool whole = readAt(file.get(), head, headBytes, 0, path);
  const std::size_t length = declaredLength(head, headBytes, fileSize);
  std::optional<MemoFile> memo;
  const BlockReader::Source source = [&](std::uint8_t* into, std::size_t count, std::size_t at) {
    return readAt(file.get(), into, count, at, path);
  };
  try {
    if (whole) {
      attempt.table = decode(path, source, length, passwords, codePage, scope, &memo);
      if (fileSize > length + kMaxBlockSize)
        attempt.table->noteParts.tail.push_back("El archivo " + path + " mide " + std::to_string(fileSize) +
                                                " bytes y su cabecera solo da cuenta de " + std::to_string(length) +
                                                "; se lee lo que indica la cabecera.");
      attempt.table->assembleNotes();
    }
  } catch (const BlockReader::ShortRead&) {
    whole = false;
    attempt.table.reset();
  } catch (const TableFault& e) {
    attempt.error = e;
    attempt.fault = true;
  } catch (const EngineError& e) {
    attempt.error = e;
  } catch (const std::bad_alloc&) {
    attempt.error = EngineError("No hay memoria suficiente para leer la tabla " + path);
  }
  Stamp now;
  Stamp byPath;
  const long long ended = systemfile::nowNs();
  attempt.stable = whole && systemfile::stampOf(file.get(), now) && now == before &&
                   systemfile::stampOf(path, byPath) && byPath == before &&
                   !changedDuringRead(before.mtimeNs, began, ended) &&
                   (!memo || (memo->unchanged() && !changedDuringRead(memo->mtimeNs(), began, ended)));
  return attempt;
}

}  // namespace

std::shared_ptr<Table> readParadoxTable(const std::string& path, const std::vector<std::string>& passwords,
                                        int codePage, const ReadScope& scope) {
  int pauseMs = kFirstPauseMs;
  for (int i = 0; i < kAttempts; ++i) {
    Attempt attempt = readOnce(path, passwords, codePage, scope);
    if (attempt.stable && !attempt.error) {
      if (scope.stamp) *scope.stamp = attempt.stamp;
      return attempt.table;
    }
    // A fault in a file changed a moment ago may be a rewrite caught halfway
    // (a file just emptied, a writer held up): it stands once the file is older.
    if (attempt.stable && (!attempt.fault || !justChanged(attempt.stamp.mtimeNs))) throw *attempt.error;
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    pauseMs *= 2;
  }
  throw EngineError("La tabla " + path +
                    " se está escribiendo en este momento (cambió mientras se leía); vuelva a intentarlo en unos segundos");
}

std::shared_ptr<Table> readParadoxTableBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                             const std::vector<std::string>& passwords, int codePage,
                                             const ReadScope& scope) {
  const BlockReader::Source source = [&](std::uint8_t* into, std::size_t count, std::size_t at) {
    if (at > bytes.size() || count > bytes.size() - at) return false;
    std::memcpy(into, bytes.data() + at, count);
    return true;
  };
  try {
    auto table = decode(path, source, bytes.size(), passwords, codePage, scope, nullptr);
    table->assembleNotes();
    return table;
  } catch (const BlockReader::ShortRead&) {
    throwDamaged(path, "el archivo termina antes de lo que indica su cabecera");
  }
}

void checkParadoxPassword(const std::string& path, const std::vector<std::string>& passwords) {
  Fd file(path);
  std::uint8_t head[kHeadBytes];
  long long n = systemfile::readAt(file.get(), head, sizeof head, 0);
  if (n < 0) n = 0;
  keyFor(path, paradoxEncryption(std::string_view(reinterpret_cast<const char*>(head), static_cast<std::size_t>(n))),
         passwords);
}

}  // namespace tabulex::engine
