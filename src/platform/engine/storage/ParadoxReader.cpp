#include "ParadoxReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "CodePage.h"
#include "EngineError.h"
#include "MemoFile.h"
#include "PageBuffer.h"
#include "ParadoxBlocks.h"
#include "ParadoxDecoder.h"
#include "ParadoxHeader.h"
#include "PxlibCrypt.h"
#include "SystemErrorText.h"

namespace tabulex::engine {

namespace {

constexpr std::size_t kMaxBlockSize = 32 * 1024;

class File {
 public:
  File(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {
    if (!f_) throw EngineError("No se puede abrir la tabla " + path + ": " + systemErrorText(errno));
  }
  ~File() { std::fclose(f_); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  std::FILE* get() const { return f_; }

 private:
  std::FILE* f_;
};

// The whole file, then one block of zeros so that a last block cut short
// can still be deciphered whole.
PageBuffer readWholeFile(const std::string& path, std::size_t& size) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw EngineError("No se puede abrir la tabla " + path + ": no es un archivo");
  File file(path);
  if (std::fseek(file.get(), 0, SEEK_END) != 0) throw EngineError("No se puede leer la tabla " + path + ": " + systemErrorText(errno));
  const long length = std::ftell(file.get());
  if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
    throw EngineError("No se puede leer la tabla " + path + ": " + systemErrorText(errno));
  PageBuffer data(static_cast<std::size_t>(length) + kMaxBlockSize);
  size = std::fread(data.data(), 1, static_cast<std::size_t>(length), file.get());
  if (size != static_cast<std::size_t>(length))
    throw EngineError("No se puede leer la tabla " + path + ": el archivo cambió o no se pudo leer entero");
  return data;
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

// `data` holds the `size` bytes of the file and at least kMaxBlockSize zeros after them.
std::shared_ptr<Table> decode(const std::string& path, std::uint8_t* data, std::size_t size,
                              const std::vector<std::string>& passwords) {
  const ParadoxHeader header =
      parseParadoxHeader(std::string_view(reinterpret_cast<const char*>(data), size), path);
  const std::uint32_t key = keyFor(path, header.encryption, passwords);
  const std::vector<DataBlock> blocks = walkDataBlocks(data, size, header, key, path);

  CodePage codePage(header.codePage, path);
  auto table = std::make_shared<Table>();
  table->path = path;
  table->name = std::filesystem::path(path).stem().string();

  std::optional<MemoFile> memo;
  bool wantsMemo = false;
  for (const ParadoxField& f : header.fields) wantsMemo = wantsMemo || f.type == PxType::Memo;
  // Memo files of encrypted tables are enciphered differently; they are not read.
  if (wantsMemo && key == 0) memo = MemoFile::openBeside(path);

  ParadoxDecoder decoder(header, codePage, memo ? &*memo : nullptr, *table);
  const std::size_t recordSize = static_cast<std::size_t>(header.recordSize);
  // Records go to the decoder in runs that span blocks (blocks hold a few dozen).
  constexpr int kRun = 512;
  const std::uint8_t* run[kRun];
  int inRun = 0;
  for (const DataBlock& block : blocks) {
    const std::uint8_t* record = data + block.recordsAt;
    for (int i = 0; i < block.records; ++i, record += recordSize) {
      run[inRun++] = record;
      if (inRun == kRun) {
        decoder.decodeRecords(run, inRun);
        inRun = 0;
      }
    }
  }
  if (inRun > 0) decoder.decodeRecords(run, inRun);
  decoder.finish();
  table->rowCount = header.numRecords;
  return table;
}

}  // namespace

std::shared_ptr<Table> readParadoxTable(const std::string& path, const std::vector<std::string>& passwords) {
  std::size_t size = 0;
  const PageBuffer data = readWholeFile(path, size);
  return decode(path, data.data(), size, passwords);
}

std::shared_ptr<Table> readParadoxTableBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                             const std::vector<std::string>& passwords) {
  const std::size_t size = bytes.size();
  bytes.resize(size + kMaxBlockSize, 0);
  return decode(path, bytes.data(), size, passwords);
}

void checkParadoxPassword(const std::string& path, const std::vector<std::string>& passwords) {
  File file(path);
  std::uint8_t head[0x80];
  const std::size_t n = std::fread(head, 1, sizeof head, file.get());
  keyFor(path, paradoxEncryption(std::string_view(reinterpret_cast<const char*>(head), n)), passwords);
}

}  // namespace tabulex::engine
