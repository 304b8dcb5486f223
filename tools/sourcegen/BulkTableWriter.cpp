/*
 * Writes a Paradox table in bulk. ParadoxWriter first creates the empty file, and pxlib reads it
 * back for the record size, header size, block size and encryption the header chose. Data blocks
 * are then written directly into the same file. Rows are encoded into one block held in memory,
 * which is enciphered and written at its file position when the next row needs room or when the
 * table closes. close() then patches the record and block counts into the header, and any append
 * after close throws.
 */
#include "BulkTableWriter.h"

extern "C" {
#include <paradox.h>
// pxlib's block cipher: exported by libpx but not declared in its header.
void px_encrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption,
                         unsigned long blocksize, unsigned long blockno);
}

#include <cstring>
#include <stdexcept>

#include "RecordEncoder.h"

namespace tabulex::sourcegen {

namespace {

// Little-endian, low byte first: 0x1234 is stored as 0x34 then 0x12.
void putU16(char* at, unsigned value) {
  at[0] = static_cast<char>(value & 0xff);
  at[1] = static_cast<char>((value >> 8) & 0xff);
}

}  // namespace

BulkTableWriter::BulkTableWriter(std::string path, const std::vector<pxwrite::PxField>& fields,
                                 const std::string& password, int codePage)
    : path_(std::move(path)) {
  // A field list the encoder refuses is reported with the table's path before any file is created.
  try {
    encoder_ = std::make_unique<pxwrite::RecordEncoder>(fields, codePage);
  } catch (const std::runtime_error& e) {
    fail(e.what());
  }
  {
    // The inner scope ends this writer's use of the file before pxlib reopens it to read the
    // header.
    pxwrite::ParadoxWriter header(path_, fields, password, codePage);
    header.close();
  }
  auto* doc = PX_new();
  if (!doc || PX_open_file(doc, path_.c_str()) < 0) {
    if (doc) PX_delete(doc);
    fail("pxlib no pudo releer la cabecera");
  }
  recordSize_ = doc->px_head->px_recordsize;
  headerSize_ = doc->px_head->px_headersize;
  // px_maxtablesize counts kilobytes, so a value of 4 gives 4096-byte blocks.
  blockSize_ = doc->px_head->px_maxtablesize * 0x400;
  encryption_ = doc->px_head->px_encryption;
  PX_close(doc);
  PX_delete(doc);
  // The header must match the encoder's record layout and leave room for the 6-byte block header
  // plus at least one record.
  if (recordSize_ != encoder_->recordSize() || blockSize_ <= 6 + recordSize_) fail("cabecera inesperada");
  // Example: a 4096-byte block with 100-byte records holds (4096 - 6) / 100 = 40 records.
  recordsPerBlock_ = (blockSize_ - 6) / recordSize_;
  // Opened for update, so the header ParadoxWriter wrote is kept and blocks go after it.
  file_.open(path_, std::ios::in | std::ios::out | std::ios::binary);
  if (!file_) fail("no se pudo reabrir el archivo");
  block_.assign(static_cast<std::size_t>(blockSize_), '\0');
  open_ = true;
}

BulkTableWriter::~BulkTableWriter() {
  try {
    close();
  } catch (...) {
    // A destructor must not throw; close() reports the fault when called directly.
  }
}

void BulkTableWriter::fail(const std::string& what) const {
  throw std::runtime_error("No se pudo escribir la tabla " + path_ + ": " + what);
}

// A row the encoder refuses is not counted, and its slot is reused by the next row. The table
// stays open after that failure.
void BulkTableWriter::append(const std::vector<pxwrite::PxValue>& row) {
  if (!open_) fail("la tabla ya está cerrada");
  // Flushing a full block only when another row arrives guarantees that the block close() writes
  // is the one marked last.
  if (inBlock_ == recordsPerBlock_) writeBlock(false);
  char* record = block_.data() + 6 + inBlock_ * recordSize_;
  try {
    encoder_->encode(row, record);
  } catch (const std::runtime_error& e) {
    std::memset(record, 0, static_cast<std::size_t>(recordSize_));  // the refused row leaves no trace
    fail(e.what());
  }
  ++inBlock_;
  ++records_;
}

// A full block is written once the next record shows it is not the last.
void BulkTableWriter::writeBlock(bool last) {
  // Blocks are numbered from 1. The block header holds the next block's number (0 for the last
  // block), the previous one's (0 for the first), and the offset of the last record. Example: a
  // third block holding 5 records of 100 bytes gets next 4, previous 2 and offset 400.
  const int number = blocks_ + 1;
  if (number > 0xffff) fail("la tabla excede el número de bloques de Paradox");
  putU16(block_.data(), last ? 0 : static_cast<unsigned>(number + 1));
  putU16(block_.data() + 2, static_cast<unsigned>(number - 1));
  putU16(block_.data() + 4, static_cast<unsigned>((inBlock_ - 1) * recordSize_));
  auto* bytes = reinterpret_cast<unsigned char*>(block_.data());
  // The cipher works in place on the buffer and also takes the block number.
  if (encryption_ != 0)
    px_encrypt_db_block(bytes, bytes, encryption_, static_cast<unsigned long>(blockSize_),
                        static_cast<unsigned long>(number));
  // Block n starts at headerSize_ + (n - 1) * blockSize_, so blocks are laid out in the order they
  // fill.
  file_.seekp(static_cast<std::streamoff>(headerSize_) + static_cast<std::streamoff>(blocks_) * blockSize_);
  file_.write(block_.data(), blockSize_);
  if (!file_) fail("no se pudo escribir el bloque " + std::to_string(number));
  blocks_ = number;
  inBlock_ = 0;
  // Cleared so that unused record slots in the next block are written as zeros.
  std::memset(block_.data(), 0, block_.size());
}

void BulkTableWriter::close() {
  // Later calls do nothing. Because open_ turns false first, a failure below is not repeated when
  // the destructor calls close() again.
  if (!open_) return;
  open_ = false;
  if (inBlock_ > 0) writeBlock(true);
  // A table with no rows keeps ParadoxWriter's header unchanged. The record count goes at 0x06 as
  // a 32-bit little-endian number.
  if (records_ > 0) {
    char count[4] = {static_cast<char>(records_ & 0xff), static_cast<char>((records_ >> 8) & 0xff),
                     static_cast<char>((records_ >> 16) & 0xff), static_cast<char>((records_ >> 24) & 0xff)};
    file_.seekp(0x06);
    file_.write(count, 4);
    // Used blocks, file blocks, first block, last block, and the block count again at 0x3A.
    char word[2];
    for (std::streamoff at : {0x0A, 0x0C, 0x10, 0x3A}) {
      putU16(word, static_cast<unsigned>(blocks_));
      file_.seekp(at);
      file_.write(word, 2);
    }
    putU16(word, 1);
    file_.seekp(0x0E);
    file_.write(word, 2);
  }
  file_.close();
  if (file_.fail()) fail("no se pudo cerrar el archivo");
}

}  // namespace tabulex::sourcegen
