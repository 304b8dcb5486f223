#include "ParadoxWriter.h"

// pxlib's header has no C++ linkage guard.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "RecordEncoder.h"

namespace tabulex::pxwrite {

namespace {

// pxlib seeks and reads back around every record it puts (dozens of system
// calls a record); it works on this memory stream instead, and the file is
// written once at the end.
class MemoryStream {
 public:
  MemoryStream() {
    const cookie_io_functions_t io{&MemoryStream::read, &MemoryStream::write, &MemoryStream::seek, nullptr};
    file_ = fopencookie(this, "w+", io);
    if (!file_) throw std::runtime_error("No se pudo crear el flujo en memoria de la tabla");
  }
  ~MemoryStream() {
    if (file_) std::fclose(file_);
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  std::FILE* file() const { return file_; }
  // Flushes and closes the stream; its bytes then are complete.
  const std::vector<char>& finish() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return data_;
  }

 private:
  static ssize_t read(void* cookie, char* buf, size_t size) {
    auto* self = static_cast<MemoryStream*>(cookie);
    const size_t n = self->pos_ < self->data_.size() ? std::min(size, self->data_.size() - self->pos_) : 0;
    std::memcpy(buf, self->data_.data() + self->pos_, n);
    self->pos_ += n;
    return static_cast<ssize_t>(n);
  }
  static ssize_t write(void* cookie, const char* buf, size_t size) {
    auto* self = static_cast<MemoryStream*>(cookie);
    if (self->pos_ + size > self->data_.size()) self->data_.resize(self->pos_ + size);
    std::memcpy(self->data_.data() + self->pos_, buf, size);
    self->pos_ += size;
    return static_cast<ssize_t>(size);
  }
  static int seek(void* cookie, off64_t* offset, int whence) {
    auto* self = static_cast<MemoryStream*>(cookie);
    const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(self->pos_)
                                                                       : static_cast<off64_t>(self->data_.size());
    if (base + *offset < 0) return -1;
    self->pos_ = static_cast<size_t>(base + *offset);
    *offset = static_cast<off64_t>(self->pos_);
    return 0;
  }

  std::FILE* file_ = nullptr;
  std::vector<char> data_;
  size_t pos_ = 0;
};

void collectError(pxdoc_t*, int, const char* msg, void* data) {
  auto* last = static_cast<std::string*>(data);
  if (last && msg) *last = msg;
}

}  // namespace

struct ParadoxWriter::Impl {
  std::string path;
  pxdoc_t* doc = nullptr;
  std::string lastError;
  std::unique_ptr<RecordEncoder> encoder;
  std::vector<char> record;
  MemoryStream stream;

  explicit Impl(const std::string& p) : path(p) {}

  [[noreturn]] void fail(const std::string& what) const {
    std::string message = "No se pudo escribir la tabla " + path + ": " + what;
    if (!lastError.empty()) message += " (" + lastError + ")";
    throw std::runtime_error(message);
  }
};

namespace {

int pxType(char type) {
  switch (type) {
    case 'A': return pxfAlpha;
    case 'D': return pxfDate;
    case 'S': return pxfShort;
    case 'I': return pxfLong;
    case '+': return pxfAutoInc;
    case 'N': return pxfNumber;
    case '$': return pxfCurrency;
    case 'L': return pxfLogical;
    case 'T': return pxfTime;
    case '@': return pxfTimestamp;
    case '#': return pxfBCD;
    default: return -1;
  }
}

}  // namespace

ParadoxWriter::ParadoxWriter(const std::string& path, const std::vector<PxField>& fields,
                             const std::string& password, int codePage)
    : d(new Impl(path)) {
  try {
    if (fields.empty()) d->fail("la tabla no tiene campos");
    // pxlib's checksum overruns its buffer beyond 256 bytes.
    if (password.size() > 256) d->fail("la contraseña es demasiado larga");
    try {
      d->encoder = std::make_unique<RecordEncoder>(fields, codePage);
    } catch (const std::runtime_error& e) {
      d->fail(e.what());
    }
    d->record.assign(static_cast<size_t>(d->encoder->recordSize()), '\0');

    d->doc = PX_new3(collectError, nullptr, nullptr, nullptr, &d->lastError);
    if (!d->doc) d->fail("pxlib no pudo crear el documento");
    // pxlib takes ownership of the field array and names and frees them with its allocator.
    auto* pxf = static_cast<pxfield_t*>(d->doc->malloc(d->doc, sizeof(pxfield_t) * fields.size(), "fields"));
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const PxField& f = fields[i];
      pxf[i].px_fname = PX_strdup(d->doc, f.name.c_str());
      pxf[i].px_ftype = static_cast<char>(pxType(f.type));
      pxf[i].px_flen = RecordEncoder::fieldBytes(f);
      pxf[i].px_fdc = f.type == '#' ? f.size : 0;
    }
    if (PX_create_fp(d->doc, pxf, static_cast<int>(fields.size()), d->stream.file(), pxfFileTypNonIndexDB) < 0)
      d->fail("no se pudo crear la tabla");
    const std::string encoding = "CP" + std::to_string(codePage);
    if (PX_set_targetencoding(d->doc, encoding.c_str()) < 0) d->fail("página de códigos " + encoding);
    std::string tableName = path.substr(path.find_last_of("/\\") + 1);
    tableName = tableName.substr(0, tableName.find('.'));
    PX_set_parameter(d->doc, "tablename", tableName.c_str());
    if (!password.empty() && PX_set_parameter(d->doc, "password", password.c_str()) < 0)
      d->fail("no se pudo cifrar");
  } catch (...) {
    if (d->doc) {
      PX_close(d->doc);
      PX_delete(d->doc);
    }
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

void ParadoxWriter::append(const std::vector<PxValue>& row) {
  if (!d->doc) d->fail("la tabla ya está cerrada");
  try {
    d->encoder->encode(row, d->record.data());
  } catch (const std::runtime_error& e) {
    d->fail(e.what());
  }
  if (PX_put_record(d->doc, d->record.data()) < 0) d->fail("no se pudo añadir la fila");
}

void ParadoxWriter::close() {
  if (!d->doc) return;
  PX_close(d->doc);
  PX_delete(d->doc);
  d->doc = nullptr;
  const std::vector<char>& bytes = d->stream.finish();
  std::ofstream out(d->path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) d->fail("no se pudo guardar el archivo");
}

}  // namespace tabulex::pxwrite
