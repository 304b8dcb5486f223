/*
 * Reads and checks the header of a Paradox table file and returns a ParadoxHeader with its record
 * size, block size, record count, encryption value, code page and fields. parseParadoxHeader reads
 * fixed offsets first. It then walks the field descriptors, whose sizes must add up to the
 * declared record size, then reads the table name and one zero-terminated name per field. Any
 * value out of range throws a TableFault; once the file is known to be a Paradox table, this goes
 * through throwDamaged. paradoxEncryption can also be called alone on the leading bytes of a file.
 */
#include "ParadoxHeader.h"

#include <algorithm>

#include "Bytes.h"
#include "EngineError.h"

namespace tabulex::engine {

using namespace bytes;

void throwDamaged(const std::string& path, const std::string& fault) {
  throw TableFault("La tabla " + path + " está dañada: " + fault);
}

std::uint32_t paradoxEncryption(std::string_view head) {
  // Fewer than 0x60 bytes gives 0, since the read at 0x5C needs four bytes ending at 0x60;
  // versions 5 and up keep the value at 0x5C, older ones at 0x25.
  if (head.size() < 0x60) return 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(head.data());
  return p[0x39] >= 5 ? le32(p + 0x5C) : le32(p + 0x25);
}

namespace {

constexpr int kBaseHeader = 0x58;  // common to every version
constexpr int kDataHeader = 0x78;  // with the 4.0+ data header

// The record size of a field of `type` whose header size byte is `size`, or
// -1 when that size is impossible for the type.
int recordBytes(PxType type, int size) {
  switch (type) {
    case PxType::Alpha:
    // Alpha and Bytes take exactly their size byte, so 1 to 255 bytes.
    case PxType::Bytes: return size >= 1 ? size : -1;
    case PxType::Date:
    case PxType::Long:
    case PxType::AutoInc:
    case PxType::Time: return size == 4 ? 4 : -1;
    case PxType::Short: return size == 2 ? 2 : -1;
    case PxType::Currency:
    case PxType::Number:
    case PxType::Timestamp: return size == 8 ? 8 : -1;
    case PxType::Logical: return size == 1 ? 1 : -1;
    // Leader + 10 bytes of reference. Plain memo keeps at least one byte of
    // leading text; the others may keep none (the reference alone).
    case PxType::Memo: return size > 10 ? size : -1;
    case PxType::Blob:
    case PxType::FmtMemo:
    case PxType::Ole:
    case PxType::Graphic: return size >= 10 ? size : -1;
    // Bcd always takes 17 record bytes whatever its size byte says; sizes 0 to 32 are accepted,
    // and the caller keeps that byte as the decimals.
    case PxType::Bcd: return size <= 32 ? 17 : -1;      // the header holds the decimals
  }
  // Reached only for a value outside the listed cases; the caller runs knownType on the raw byte
  // before the cast.
  return -1;
}

bool knownType(std::uint8_t t) {
  // Accepts only the listed type bytes; parseParadoxHeader checks this before casting to PxType.
  return t == 0x01 || t == 0x02 || t == 0x03 || t == 0x04 || t == 0x05 || t == 0x06 || t == 0x09 ||
         (t >= 0x0C && t <= 0x10) || (t >= 0x14 && t <= 0x18);
}

}  // namespace

ParadoxHeader parseParadoxHeader(std::string_view file, std::size_t fileSize, const std::string& path) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(file.data());
  // The file must hold at least the base header, and the buffer must hold the first 0x78 bytes, or
  // the whole file if it is shorter, so the fixed-offset reads below stay inside it.
  if (fileSize < kBaseHeader || file.size() < std::min<std::size_t>(fileSize, kDataHeader))
    throw TableFault("El archivo " + path + " no es una tabla Paradox: es demasiado corto (" +
                      std::to_string(fileSize) + " bytes)");
  const int fileType = p[0x04];
  if (fileType != 0 && fileType != 2)
    throw TableFault("El archivo " + path + " no es una tabla Paradox (tipo de archivo " +
                      std::to_string(fileType) + ")");
  ParadoxHeader h;
  h.fileVersion = p[0x39];
  if (h.fileVersion < 3 || h.fileVersion > 12)
    throw TableFault("El archivo " + path + " no es una tabla Paradox de una versión conocida (versión " +
                      std::to_string(h.fileVersion) + ")");
  // Versions 5 and up carry the longer data header, which is where the code page is read from.
  const bool hasDataHeader = h.fileVersion >= 5;

  h.recordSize = le16(p + 0x00);
  h.headerSize = le16(p + 0x02);
  const int blockKb = p[0x05];
  if (blockKb != 1 && blockKb != 2 && blockKb != 3 && blockKb != 4 && blockKb != 8 && blockKb != 16 &&
      blockKb != 32)
    throwDamaged(path, "tamaño de bloque no válido (" + std::to_string(blockKb) + " KB)");
  h.blockSize = blockKb * 1024;
  const int minHeader = hasDataHeader ? kDataHeader : kBaseHeader;
  // The header must fit in both the file and the buffer, because descriptors and names are read
  // through `header`.
  if (h.headerSize < minHeader || static_cast<std::size_t>(h.headerSize) > fileSize ||
      static_cast<std::size_t>(h.headerSize) > file.size())
    throwDamaged(path, "tamaño de cabecera no válido (" + std::to_string(h.headerSize) + " bytes en un archivo de " +
                           std::to_string(fileSize) + ")");
  // A record must fit in a block after the block's 6 leading bytes; for example, 2 KB blocks allow
  // records of up to 2042 bytes.
  if (h.recordSize < 1 || h.recordSize > h.blockSize - 6)
    throwDamaged(path, "tamaño de registro no válido (" + std::to_string(h.recordSize) + ")");

  h.numRecords = le32(p + 0x06);
  h.fileBlocks = le16(p + 0x0C);
  h.firstBlock = le16(p + 0x0E);
  h.encryption = paradoxEncryption(file);
  h.codePage = hasDataHeader ? le16(p + 0x6A) : 0;  // 0: none declared

  const int numFields = le16(p + 0x21);
  if (numFields < 1 || numFields > 1024)
    throwDamaged(path, "número de campos no válido (" + std::to_string(numFields) + ")");
  const std::string_view header(file.data(), static_cast<std::size_t>(h.headerSize));
  std::size_t pos = static_cast<std::size_t>(minHeader);
  // Field descriptors, then the table name pointer and one name pointer per field.
  const std::size_t afterPointers = pos + static_cast<std::size_t>(numFields) * 2 + 4 +
                                    static_cast<std::size_t>(numFields) * 4;
  const std::size_t nameArea = h.fileVersion >= 12 ? 261 : 79;
  // This one check keeps both the descriptors and the table name area inside the header.
  if (afterPointers + nameArea > header.size()) throwDamaged(path, "la cabecera no cabe en su tamaño declarado");

  int offset = 0;
  for (int i = 0; i < numFields; ++i) {
    const std::uint8_t type = p[pos];
    const int size = p[pos + 1];
    pos += 2;
    const std::string which = "el campo " + std::to_string(i + 1);
    if (!knownType(type)) throwDamaged(path, which + " tiene un tipo desconocido (" + std::to_string(type) + ")");
    ParadoxField f;
    f.type = static_cast<PxType>(type);
    f.size = recordBytes(f.type, size);
    if (f.size < 0)
      throwDamaged(path, which + " declara un tamaño de " + std::to_string(size) + " bytes, no válido para su tipo");
    // For Bcd the size byte is the decimal count, not the stored size.
    if (f.type == PxType::Bcd) f.decimals = size;
    f.offset = offset;
    offset += f.size;
    h.fields.push_back(std::move(f));
  }
  if (offset != h.recordSize)
    throwDamaged(path, "el tamaño de registro (" + std::to_string(h.recordSize) +
                           ") no es la suma de los tamaños de sus campos (" + std::to_string(offset) + ")");

  pos = afterPointers;
  const std::string_view tableArea = header.substr(pos, nameArea);
  // The table name must end with a zero inside its fixed area.
  const std::size_t tableEnd = tableArea.find('\0');
  if (tableEnd == std::string_view::npos) throwDamaged(path, "el nombre de la tabla no termina");
  h.rawTableName = std::string(tableArea.substr(0, tableEnd));
  pos += nameArea;
  for (int i = 0; i < numFields; ++i) {
    // Field names lie back to back after the name area, each ending in a zero; the search is
    // bounded by headerSize, and an empty name is rejected.
    const std::size_t end = header.find('\0', pos);
    if (end == std::string_view::npos)
      throwDamaged(path, "el nombre del campo " + std::to_string(i + 1) + " no termina dentro de la cabecera");
    if (end == pos) throwDamaged(path, "el campo " + std::to_string(i + 1) + " no tiene nombre");
    h.fields[static_cast<std::size_t>(i)].rawName = std::string(header.substr(pos, end - pos));
    pos = end + 1;
  }

  // A record count the blocks could never hold is rejected before walking them.
  const std::uint64_t perBlock = static_cast<std::uint64_t>((h.blockSize - 6) / h.recordSize);
  const std::uint64_t blocksInFile =
      (fileSize - static_cast<std::size_t>(h.headerSize) + static_cast<std::size_t>(h.blockSize) - 1) /
      static_cast<std::size_t>(h.blockSize);
  if (h.numRecords > perBlock * blocksInFile)
    throwDamaged(path, "la cabecera declara " + std::to_string(h.numRecords) + " registros y el archivo solo tiene sitio para " +
                           std::to_string(perBlock * blocksInFile));
  // Blocks are numbered from 1; the first block is checked only when the table has records.
  if (h.numRecords > 0 && (h.firstBlock < 1 || h.firstBlock > h.fileBlocks))
    throwDamaged(path, "el primer bloque de datos (" + std::to_string(h.firstBlock) + ") está fuera del archivo");
  return h;
}

}  // namespace tabulex::engine
