/*
 * Writes a Paradox table file in the order the file needs. The constructor checks the fields,
 * converts their names, picks the block size and reserves the header's place with zeros. append
 * encodes each row into an in-memory block and writes the block only when the next row needs room,
 * so the final block can be marked last. close writes that block, then goes back to offset 0 and
 * writes the header with the final counts. When 65,535 blocks are full, grow copies every record
 * into a new file laid out with the next block size, and that file replaces the table.
 */
#include "ParadoxWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "CodePageEncoder.h"
#include "ParadoxCipher.h"
#include "RecordEncoder.h"
#include "TableHeader.h"
#include "Utf8Path.h"

namespace tabulex::pxwrite {

namespace {

constexpr int kMaxBlocks = 0xFFFF;   // block numbers are 16 bits
constexpr int kBlockHeader = 6;      // next block, previous block, offset of the last record
// One 1 MB buffer is handed to whichever stream is open. growInto closes `out` before opening the
// new file with it, and reopens `out` only after closing that file.
constexpr std::size_t kOutBuffer = 1 << 20;

bool legalBlockKb(int kb) { return kb == 1 || kb == 2 || kb == 3 || kb == 4 || kb == 8 || kb == 16 || kb == 32; }

// 1 gives 2, 2 and 3 give 4, then doubling: 16 gives 32, and 32 gives 64, which growInto refuses.
int nextBlockKb(int kb) { return kb < 2 ? 2 : kb < 4 ? 4 : kb * 2; }

// Little-endian, as in the block header and the table header.
void put16(char* at, unsigned value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

struct ParadoxWriter::Impl {
  std::string path;
  std::filesystem::path file;
  std::unique_ptr<RecordEncoder> encoder;
  TableHeader header;
  std::vector<char> outBuffer;
  std::fstream out;
  std::vector<char> block;
  int perBlock = 0;
  int inBlock = 0;  // records in the block being filled
  bool open = false;

  explicit Impl(const std::string& p) : path(p), file(engine::utf8Path(p)) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("No se pudo escribir la tabla " + path + ": " + what);
  }

  int blockBytes() const { return header.blockKb * 1024; }

  void useBlockSize(int kb) {
    header.blockKb = kb;
    // For a 100-byte record in 3 KB blocks: (3072 - 6) / 100 = 30 records.
    perBlock = (blockBytes() - kBlockHeader) / header.recordSize;
    // Replaces the block's contents with zeros, which is why growInto copies the pending block
    // before calling this.
    block.assign(static_cast<std::size_t>(blockBytes()), '\0');
  }

  void openFile(std::fstream& stream, const std::filesystem::path& name, std::ios::openmode mode) {
    outBuffer.resize(kOutBuffer);
    stream.rdbuf()->pubsetbuf(outBuffer.data(), static_cast<std::streamsize>(outBuffer.size()));
    stream.open(name, mode);
    if (!stream) fail("no se pudo crear el archivo");
  }

  // Block `number` (from 1) takes the place after the ones written; the last
  // block links to no next one.
  void finishBlock(std::vector<char>& bytes, int records, int number, bool last) const {
    // The block header is next block, previous block (0 for the first), and the offset of the last
    // record. For example, block 1 of many holding 10 records of 100 bytes gets 2, 0 and 900.
    put16(bytes.data(), last ? 0 : static_cast<unsigned>(number + 1));
    put16(bytes.data() + 2, static_cast<unsigned>(number - 1));
    put16(bytes.data() + 4, static_cast<unsigned>((records - 1) * header.recordSize));
    // Enciphers the whole block, links included, keyed by its block number; growInto deciphers
    // with the same number.
    if (header.encryption != 0)
      engine::pxcrypt::encryptDbBlock(reinterpret_cast<std::uint8_t*>(bytes.data()), header.encryption,
                                      static_cast<int>(bytes.size()), number);
  }

  void writeBlock(bool last) {
    // After grow, the pending records have been merged into larger blocks, and inBlock counts
    // those in the last new block. A block is written here only if it is full or the table is
    // closing.
    if (header.blocks == kMaxBlocks) {
      grow();
      if (!last && inBlock < perBlock) return;  // room again for the next record
    }
    const int number = header.blocks + 1;
    finishBlock(block, inBlock, number, last);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    if (!out) fail("no se pudo escribir el bloque " + std::to_string(number));
    header.blocks = number;
    inBlock = 0;
    // Zeroing keeps unused record slots in later blocks all zero.
    std::memset(block.data(), 0, block.size());
  }

  // The blocks are full: the table moves to the next block size. The
  // written blocks are read back and laid out again in a new file, which
  // then takes the table's place.
  void grow() {
    std::filesystem::path moving = file;
    moving += ".bloques";
    try {
      growInto(moving);
    } catch (...) {
      std::error_code ignored;
      std::filesystem::remove(moving, ignored);
      // Clearing open makes append fail and close return without writing to the half-moved table.
      open = false;  // half moved: nothing more can be added
      throw;
    }
  }

  void growInto(const std::filesystem::path& moving) {
    const int kb = nextBlockKb(header.blockKb);
    if (kb > 32)
      fail("la tabla no cabe en " + std::to_string(kMaxBlocks) + " bloques de 32 KB, el máximo de Paradox");
    // `out` must be closed so the blocks it wrote can be read back; its header area is still
    // zeros.
    out.close();
    if (!out) fail("no se pudo cerrar el archivo");
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("no se pudo releer el archivo");
    std::fstream next;
    openFile(next, moving, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    next.write(std::string(static_cast<std::size_t>(header.size()), '\0').data(), header.size());

    const int oldBytes = blockBytes();
    const int oldPerBlock = perBlock;
    // Copied before useBlockSize zeroes `block`; oldBytes and the counts are saved for the same
    // reason.
    std::vector<char> pending = block;  // the block being filled, not yet written
    const int pendingRecords = inBlock;
    const int oldBlocks = header.blocks;
    useBlockSize(kb);
    header.blocks = 0;
    inBlock = 0;
    std::vector<char> old(static_cast<std::size_t>(oldBytes));
    // header.size() does not depend on the block size, so the old blocks start where the new ones
    // will.
    in.seekg(header.size());
    const std::size_t recordBytes = static_cast<std::size_t>(header.recordSize);
    // One pass per written block, plus one extra pass for the records still in memory.
    for (int b = 1; b <= oldBlocks + 1; ++b) {
      if (b <= oldBlocks) {
        if (!in.read(old.data(), oldBytes)) fail("no se pudo releer el bloque " + std::to_string(b));
        if (header.encryption != 0)
          engine::pxcrypt::decryptDbBlock(reinterpret_cast<std::uint8_t*>(old.data()), header.encryption, oldBytes, b);
      } else {
        old = pending;
      }
      // Every written block is full, because blocks are written only when perBlock records are in
      // them, so each holds oldPerBlock records.
      const int records = b <= oldBlocks ? oldPerBlock : pendingRecords;
      for (int r = 0; r < records; ++r) {
        // Full new blocks are never the last. The remainder stays in `block` for later appends or
        // close().
        if (inBlock == perBlock) {
          const int number = header.blocks + 1;
          finishBlock(block, inBlock, number, false);
          next.write(block.data(), static_cast<std::streamsize>(block.size()));
          if (!next) fail("no se pudo escribir el bloque " + std::to_string(number));
          header.blocks = number;
          inBlock = 0;
          std::memset(block.data(), 0, block.size());
        }
        // Records are copied one by one because their positions differ between block sizes.
        std::memcpy(block.data() + kBlockHeader + static_cast<std::size_t>(inBlock) * recordBytes,
                    old.data() + kBlockHeader + static_cast<std::size_t>(r) * recordBytes, recordBytes);
        ++inBlock;
      }
    }
    in.close();
    next.close();
    if (!next) fail("no se pudo escribir el archivo");
    std::error_code error;
    std::filesystem::rename(moving, file, error);
    if (error) fail("no se pudo reemplazar el archivo (" + error.message() + ")");
    // Reopened without truncation and positioned at the end so the next blocks follow the moved
    // ones.
    openFile(out, file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(0, std::ios::end);
  }
};

ParadoxWriter::ParadoxWriter(const std::string& path, const std::vector<PxField>& fields,
                             const std::string& password, int codePage)
    : d(new Impl(path)) {
  // The destructor does not run when the constructor throws, so d is deleted here.
  try {
    if (fields.empty()) d->fail("la tabla no tiene campos");
    if (password.size() > 256) d->fail("la contraseña es demasiado larga");
    // Refusals from RecordEncoder come without the table's name; fail adds it.
    try {
      d->encoder = std::make_unique<RecordEncoder>(fields, codePage);
    } catch (const std::runtime_error& e) {
      d->fail(e.what());
    }
    TableHeader& h = d->header;
    h.fields = fields;
    h.codePage = codePage;
    h.recordSize = d->encoder->recordSize();
    // Field names are stored with a zero after each in the header, so a name whose bytes contain a
    // zero is refused.
    const CodePageEncoder names(codePage);
    for (const PxField& f : fields) {
      std::string name;
      if (f.name.empty() || !names.encode(f.name, name) || name.find('\0') != std::string::npos)
        d->fail("el nombre de campo \"" + f.name + "\" no cabe en la página de códigos de la tabla");
      h.fieldNames.push_back(std::move(name));
    }
    const std::string base = engine::utf8String(d->file.filename());
    // Everything before the first dot: "notas.db" gives "notas".
    h.tableName = base.substr(0, base.find('.'));
    if (!password.empty()) h.encryption = engine::pxcrypt::passwordChecksum(password);
    const int r = h.recordSize;
    // A 100-byte record gets 3 KB blocks, a 200-byte record 16 KB, and a 16,379-byte record 32 KB;
    // only records above 32,762 bytes are refused.
    const int kb = r < 80 ? 2 : r < 140 ? 3 : r <= 16 * 1024 - kBlockHeader ? 16 : 32;
    if (r > kb * 1024 - kBlockHeader) d->fail("un registro de " + std::to_string(r) + " bytes no cabe en un bloque");
    d->useBlockSize(kb);
    d->openFile(d->out, d->file, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    // The header's place; close() writes it once the counts are known.
    d->out.write(std::string(static_cast<std::size_t>(h.size()), '\0').data(), h.size());
    d->open = true;
  } catch (...) {
    delete d;
    throw;
  }
}

ParadoxWriter::~ParadoxWriter() {
  try {
    close();
  } catch (const std::exception&) {
    // A destructor cannot report; callers that care call close() themselves.
  }
  delete d;
}

void ParadoxWriter::setBlockSize(int kb) {
  if (!d->open) d->fail("la tabla ya está cerrada");
  // Once a row is in the block buffer, useBlockSize would erase it.
  if (d->header.records > 0) d->fail("el tamaño de bloque se elige antes de la primera fila");
  if (!legalBlockKb(kb)) d->fail("tamaño de bloque no válido (" + std::to_string(kb) + " KB)");
  if (d->header.recordSize > kb * 1024 - kBlockHeader)
    d->fail("un registro de " + std::to_string(d->header.recordSize) + " bytes no cabe en un bloque de " +
            std::to_string(kb) + " KB");
  d->useBlockSize(kb);
}

int ParadoxWriter::blockSize() const { return d->header.blockKb; }

void ParadoxWriter::append(const std::vector<PxValue>& row) {
  if (!d->open) d->fail("la tabla ya está cerrada");
  // records is 32 bits wide in the header.
  if (d->header.records == 0xFFFFFFFFu) d->fail("la tabla ya tiene el máximo de registros");
  // A full block is written only when another row arrives, so close() still holds the last block
  // and can mark it as last.
  if (d->inBlock == d->perBlock) d->writeBlock(false);
  char* record = d->block.data() + kBlockHeader + static_cast<std::size_t>(d->inBlock) * d->header.recordSize;
  // A refused row leaves its slot zeroed with inBlock and records unchanged, so the next row takes
  // the same place.
  try {
    d->encoder->encode(row, record);
  } catch (const std::runtime_error& e) {
    d->fail(e.what());
  }
  ++d->inBlock;
  ++d->header.records;
}

void ParadoxWriter::close() {
  if (!d->open) return;
  // Cleared first so that, if writing fails, the destructor's call to close() does not try again.
  d->open = false;
  // A table with no rows writes no block, and the header then names no first block.
  if (d->inBlock > 0) d->writeBlock(true);
  // The header comes last because it holds the final record and block counts.
  const std::string head = d->header.bytes();
  d->out.seekp(0);
  d->out.write(head.data(), static_cast<std::streamsize>(head.size()));
  d->out.close();
  if (!d->out) d->fail("no se pudo guardar el archivo");
}

}  // namespace tabulex::pxwrite
