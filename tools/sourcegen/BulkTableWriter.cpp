#include "BulkTableWriter.h"

#include <iconv.h>

extern "C" {
#include <paradox.h>
// pxlib's block cipher: exported by libpx but not declared in its header.
void px_encrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption,
                         unsigned long blocksize, unsigned long blockno);
}

#include <cstring>
#include <stdexcept>

namespace tabulex::sourcegen {

using pxwrite::PxDate;
using pxwrite::PxValue;

namespace {

void putU16(char* at, unsigned value) {
  at[0] = static_cast<char>(value & 0xff);
  at[1] = static_cast<char>((value >> 8) & 0xff);
}

int fieldBytes(const pxwrite::PxField& field) {
  switch (field.type) {
    case 'A': return field.size;
    case 'S': return 2;
    case 'I': case 'D': return 4;
    case 'N': return 8;
    default: return -1;
  }
}

}  // namespace

BulkTableWriter::BulkTableWriter(std::string path, const std::vector<pxwrite::PxField>& fields,
                                 const std::string& password, int codePage)
    : path_(std::move(path)), fields_(fields) {
  int offset = 0;
  for (const auto& field : fields_) {
    if (fieldBytes(field) < 0) fail("tipo de campo no admitido en " + field.name);
    offsets_.push_back(offset);
    offset += fieldBytes(field);
  }
  {
    pxwrite::ParadoxWriter header(path_, fields_, password, codePage);
    header.close();
  }
  auto* doc = PX_new();
  if (!doc || PX_open_file(doc, path_.c_str()) < 0) {
    if (doc) PX_delete(doc);
    fail("pxlib no pudo releer la cabecera");
  }
  recordSize_ = doc->px_head->px_recordsize;
  headerSize_ = doc->px_head->px_headersize;
  blockSize_ = doc->px_head->px_maxtablesize * 0x400;
  encryption_ = doc->px_head->px_encryption;
  PX_close(doc);
  PX_delete(doc);
  if (recordSize_ != offset || blockSize_ <= 6 + recordSize_) fail("cabecera inesperada");
  recordsPerBlock_ = (blockSize_ - 6) / recordSize_;
  doc_ = PX_new();
  const std::string target = "CP" + std::to_string(codePage);
  iconv_ = iconv_open(target.c_str(), "UTF-8");
  if (iconv_ == reinterpret_cast<void*>(-1)) {
    iconv_ = nullptr;
    fail("página de códigos no admitida: " + target);
  }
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
  if (iconv_) iconv_close(static_cast<iconv_t>(iconv_));
  if (doc_) PX_delete(static_cast<pxdoc_t*>(doc_));
}

void BulkTableWriter::fail(const std::string& what) const {
  throw std::runtime_error("No se pudo escribir la tabla " + path_ + ": " + what);
}

void BulkTableWriter::putField(std::size_t index, const PxValue& value, char* data) {
  const auto& field = fields_[index];
  auto* doc = static_cast<pxdoc_t*>(doc_);
  const int len = fieldBytes(field);
  if (std::holds_alternative<std::monostate>(value)) return;  // zero bytes: null
  const auto wrong = [&] { fail("el valor del campo " + field.name + " no es del tipo del campo"); };
  switch (field.type) {
    case 'A': {
      if (!std::holds_alternative<std::string>(value)) wrong();
      const std::string& text = std::get<std::string>(value);
      char* in = const_cast<char*>(text.data());
      std::size_t inLeft = text.size();
      char* out = data;
      std::size_t outLeft = static_cast<std::size_t>(len);
      iconv(static_cast<iconv_t>(iconv_), nullptr, nullptr, nullptr, nullptr);
      if (iconv(static_cast<iconv_t>(iconv_), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
        fail("el texto \"" + text + "\" del campo " + field.name + " es demasiado largo o no cabe en la página de códigos");
      break;
    }
    case 'S':
      if (!std::holds_alternative<std::int64_t>(value)) wrong();
      PX_put_data_short(doc, data, len, static_cast<short>(std::get<std::int64_t>(value)));
      break;
    case 'I':
      if (!std::holds_alternative<std::int64_t>(value)) wrong();
      PX_put_data_long(doc, data, len, static_cast<int>(std::get<std::int64_t>(value)));
      break;
    case 'N':
      if (std::holds_alternative<double>(value))
        PX_put_data_double(doc, data, len, std::get<double>(value));
      else if (std::holds_alternative<std::int64_t>(value))
        PX_put_data_double(doc, data, len, static_cast<double>(std::get<std::int64_t>(value)));
      else
        wrong();
      break;
    case 'D': {
      if (!std::holds_alternative<PxDate>(value)) wrong();
      const PxDate& d = std::get<PxDate>(value);
      // Paradox counts days from 1 January of year 1 (day 1).
      PX_put_data_long(doc, data, len, static_cast<int>(PX_GregorianToSdn(d.year, d.month, d.day) - 1721425L));
      break;
    }
  }
}

void BulkTableWriter::append(const std::vector<PxValue>& row) {
  if (!open_) fail("la tabla ya está cerrada");
  if (row.size() != fields_.size()) fail("la fila no tiene un valor por campo");
  if (inBlock_ == recordsPerBlock_) writeBlock(false);
  char* record = block_.data() + 6 + inBlock_ * recordSize_;
  for (std::size_t i = 0; i < row.size(); ++i) putField(i, row[i], record + offsets_[i]);
  ++inBlock_;
  ++records_;
}

// A full block is written once the next record shows it is not the last.
void BulkTableWriter::writeBlock(bool last) {
  const int number = blocks_ + 1;
  if (number > 0xffff) fail("la tabla excede el número de bloques de Paradox");
  putU16(block_.data(), last ? 0 : static_cast<unsigned>(number + 1));
  putU16(block_.data() + 2, static_cast<unsigned>(number - 1));
  putU16(block_.data() + 4, static_cast<unsigned>((inBlock_ - 1) * recordSize_));
  auto* bytes = reinterpret_cast<unsigned char*>(block_.data());
  if (encryption_ != 0)
    px_encrypt_db_block(bytes, bytes, encryption_, static_cast<unsigned long>(blockSize_),
                        static_cast<unsigned long>(number));
  file_.seekp(static_cast<std::streamoff>(headerSize_) + static_cast<std::streamoff>(blocks_) * blockSize_);
  file_.write(block_.data(), blockSize_);
  if (!file_) fail("no se pudo escribir el bloque " + std::to_string(number));
  blocks_ = number;
  inBlock_ = 0;
  std::memset(block_.data(), 0, block_.size());
}

void BulkTableWriter::close() {
  if (!open_) return;
  open_ = false;
  if (inBlock_ > 0) writeBlock(true);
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
