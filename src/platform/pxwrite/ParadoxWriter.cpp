#include "ParadoxWriter.h"

#include <iconv.h>

// pxlib's header has no C++ linkage guard.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tabulex::pxwrite {

namespace {

// Paradox counts dates in days with day 1 = 1 January of year 1.
long paradoxDays(const PxDate& date) {
  // PX_GregorianToSdn gives the Julian day number; 1721425 is day 0 of Paradox.
  return PX_GregorianToSdn(date.year, date.month, date.day) - 1721425L;
}

// Milliseconds from 0001-01-01 (Paradox day 1 at midnight) to 1970-01-01.
constexpr double kUnixEpochMs = 719163.0 * 86400000.0;

std::string describe(const PxValue& value) {
  switch (value.index()) {
    case 1: return "texto";
    case 2: return "entero";
    case 3: return "número";
    case 4: return "fecha";
    case 5: return "lógico";
    default: return "nulo";
  }
}

// Converts UTF-8 to the table's code page, replacing nothing: a character the
// code page cannot hold is an error in the fixture, not something to hide.
class Encoder {
 public:
  explicit Encoder(int codePage) {
    const std::string target = "CP" + std::to_string(codePage);
    cd_ = iconv_open(target.c_str(), "UTF-8");
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error("Página de códigos no admitida: " + target);
  }
  ~Encoder() { iconv_close(cd_); }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  std::string encode(const std::string& text) {
    std::string out(text.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1))
      throw std::runtime_error("El texto \"" + text + "\" no cabe en la página de códigos de la tabla");
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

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
  std::vector<PxField> fields;
  std::vector<int> offsets;  // byte offset of each field in the record
  int recordSize = 0;
  pxdoc_t* doc = nullptr;
  std::string lastError;
  Encoder encoder;
  std::vector<char> record;
  MemoryStream stream;

  Impl(const std::string& p, const std::vector<PxField>& f, int codePage)
      : path(p), fields(f), encoder(codePage) {}

  [[noreturn]] void fail(const std::string& what) const {
    std::string message = "No se pudo escribir la tabla " + path + ": " + what;
    if (!lastError.empty()) message += " (" + lastError + ")";
    throw std::runtime_error(message);
  }

  void putField(std::size_t i, const PxValue& value) {
    const PxField& field = fields[i];
    char* data = record.data() + offsets[i];
    const int len = field.type == '#' ? 17 : field.size;
    std::memset(data, 0, static_cast<size_t>(len));
    if (std::holds_alternative<std::monostate>(value)) return;  // all zero: null
    const auto wrongType = [&] {
      fail("el valor del campo " + field.name + " es de tipo " + describe(value));
    };
    switch (field.type) {
      case 'A': {
        if (!std::holds_alternative<std::string>(value)) wrongType();
        const std::string bytes = encoder.encode(std::get<std::string>(value));
        if (static_cast<int>(bytes.size()) > len) fail("el texto del campo " + field.name + " es demasiado largo");
        std::memcpy(data, bytes.data(), bytes.size());
        break;
      }
      case 'D':
        if (!std::holds_alternative<PxDate>(value)) wrongType();
        PX_put_data_long(doc, data, len, static_cast<int>(paradoxDays(std::get<PxDate>(value))));
        break;
      case 'S':
        if (!std::holds_alternative<std::int64_t>(value)) wrongType();
        PX_put_data_short(doc, data, len, static_cast<short>(std::get<std::int64_t>(value)));
        break;
      case 'I':
      case '+':
      case 'T':  // time: milliseconds since midnight
        if (!std::holds_alternative<std::int64_t>(value)) wrongType();
        PX_put_data_long(doc, data, len, static_cast<int>(std::get<std::int64_t>(value)));
        break;
      case 'N':
      case '$':
        if (std::holds_alternative<double>(value))
          PX_put_data_double(doc, data, len, std::get<double>(value));
        else if (std::holds_alternative<std::int64_t>(value))
          PX_put_data_double(doc, data, len, static_cast<double>(std::get<std::int64_t>(value)));
        else
          wrongType();
        break;
      case '@':  // timestamp: milliseconds since 1970-01-01, or a date at midnight
        if (std::holds_alternative<std::int64_t>(value))
          PX_put_data_double(doc, data, len, static_cast<double>(std::get<std::int64_t>(value)) + kUnixEpochMs);
        else if (std::holds_alternative<PxDate>(value))
          PX_put_data_double(doc, data, len, static_cast<double>(paradoxDays(std::get<PxDate>(value))) * 86400000.0);
        else
          wrongType();
        break;
      case 'L':
        if (!std::holds_alternative<bool>(value)) wrongType();
        // 0x80 false, 0x81 true; zero stays the null.
        data[0] = static_cast<char>(std::get<bool>(value) ? 0x81 : 0x80);
        break;
      case '#': {
        std::string text;
        if (std::holds_alternative<std::string>(value)) {
          text = std::get<std::string>(value);
        } else if (std::holds_alternative<double>(value) || std::holds_alternative<std::int64_t>(value)) {
          const double v = std::holds_alternative<double>(value)
                               ? std::get<double>(value)
                               : static_cast<double>(std::get<std::int64_t>(value));
          char buf[64];
          std::snprintf(buf, sizeof buf, "%.*f", field.size, v);
          text = buf;
        } else {
          wrongType();
        }
        PX_put_data_bcd(doc, data, field.size, text.data());
        break;
      }
      default:
        fail("tipo de campo no admitido en " + field.name);
    }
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

int fixedSize(char type) {
  switch (type) {
    case 'D': case 'I': case '+': case 'T': return 4;
    case 'S': return 2;
    case 'N': case '$': case '@': return 8;
    case 'L': return 1;
    default: return 0;
  }
}

}  // namespace

ParadoxWriter::ParadoxWriter(const std::string& path, const std::vector<PxField>& fields,
                             const std::string& password, int codePage)
    : d(new Impl(path, fields, codePage)) {
  try {
    if (fields.empty()) d->fail("la tabla no tiene campos");
    // pxlib's checksum overruns its buffer beyond 256 bytes.
    if (password.size() > 256) d->fail("la contraseña es demasiado larga");
    for (const PxField& f : fields) {
      if (pxType(f.type) < 0) d->fail("tipo de campo '" + std::string(1, f.type) + "' no admitido en " + f.name);
      if (f.type == 'A' && (f.size < 1 || f.size > 255)) d->fail("tamaño no válido del campo " + f.name);
      if (f.type == '#' && (f.size < 0 || f.size > 32)) d->fail("decimales no válidos del campo " + f.name);
      d->offsets.push_back(d->recordSize);
      d->recordSize += f.type == 'A' ? f.size : f.type == '#' ? 17 : fixedSize(f.type);
    }
    d->record.assign(static_cast<size_t>(d->recordSize), '\0');

    d->doc = PX_new3(collectError, nullptr, nullptr, nullptr, &d->lastError);
    if (!d->doc) d->fail("pxlib no pudo crear el documento");
    // pxlib takes ownership of the field array and names and frees them with its allocator.
    auto* pxf = static_cast<pxfield_t*>(d->doc->malloc(d->doc, sizeof(pxfield_t) * fields.size(), "fields"));
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const PxField& f = fields[i];
      pxf[i].px_fname = PX_strdup(d->doc, f.name.c_str());
      pxf[i].px_ftype = static_cast<char>(pxType(f.type));
      pxf[i].px_flen = f.type == 'A' ? f.size : f.type == '#' ? 17 : fixedSize(f.type);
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
  if (row.size() != d->fields.size())
    d->fail("la fila tiene " + std::to_string(row.size()) + " valores y la tabla " +
            std::to_string(d->fields.size()) + " campos");
  for (std::size_t i = 0; i < row.size(); ++i) d->putField(i, row[i]);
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
