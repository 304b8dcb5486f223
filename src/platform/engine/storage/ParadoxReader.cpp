#include "ParadoxReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "CodePage.h"
#include "EngineError.h"
#include "MemoFile.h"
#include "ParadoxBlocks.h"
#include "ParadoxDecoder.h"
#include "ParadoxHeader.h"
#include "PxlibCrypt.h"

namespace tabulex::engine {

namespace {

constexpr std::size_t kMaxBlockSize = 32 * 1024;
constexpr int kLookAhead = 8;  // records between a text lookup's prefetch and its use

class File {
 public:
  File(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {
    if (!f_) throw EngineError("No se puede abrir la tabla " + path + ": " + std::strerror(errno));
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
std::vector<std::uint8_t> readWholeFile(const std::string& path, std::size_t& size) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw EngineError("No se puede abrir la tabla " + path + ": no es un archivo");
  File file(path);
  if (std::fseek(file.get(), 0, SEEK_END) != 0) throw EngineError("No se puede leer la tabla " + path + ": " + std::strerror(errno));
  const long length = std::ftell(file.get());
  if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
    throw EngineError("No se puede leer la tabla " + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> data(static_cast<std::size_t>(length) + kMaxBlockSize, 0);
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

std::shared_ptr<Table> decode(const std::string& path, std::vector<std::uint8_t>& data, std::size_t size,
                              const std::vector<std::string>& passwords) {
  const ParadoxHeader header =
      parseParadoxHeader(std::string_view(reinterpret_cast<const char*>(data.data()), size), path);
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
  for (const DataBlock& block : blocks) {
    const std::uint8_t* record = data.data() + block.recordsAt;
    for (int i = 0; i < block.records; ++i, record += recordSize) {
      if (i + kLookAhead < block.records) decoder.prefetch(record + kLookAhead * recordSize);
      decoder.decodeRecord(record);
    }
  }
  decoder.finish();
  table->rowCount = header.numRecords;
  return table;
}

}  // namespace

std::shared_ptr<Table> readParadoxTable(const std::string& path, const std::vector<std::string>& passwords) {
  std::size_t size = 0;
  std::vector<std::uint8_t> data = readWholeFile(path, size);
  return decode(path, data, size, passwords);
}

std::shared_ptr<Table> readParadoxTableBytes(const std::string& path, std::vector<std::uint8_t> bytes,
                                             const std::vector<std::string>& passwords) {
  const std::size_t size = bytes.size();
  bytes.resize(size + kMaxBlockSize, 0);
  return decode(path, bytes, size, passwords);
}

void checkParadoxPassword(const std::string& path, const std::vector<std::string>& passwords) {
  File file(path);
  std::uint8_t head[0x80];
  const std::size_t n = std::fread(head, 1, sizeof head, file.get());
  keyFor(path, paradoxEncryption(std::string_view(reinterpret_cast<const char*>(head), n)), passwords);
}

}  // namespace tabulex::engine
