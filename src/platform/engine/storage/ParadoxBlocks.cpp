#include "ParadoxBlocks.h"

#include "Bytes.h"
#include "ParadoxCipher.h"

namespace tabulex::engine {

std::vector<DataBlock> walkDataBlocks(std::uint8_t* file, std::size_t fileSize,
                                      const ParadoxHeader& h, std::uint32_t key, const std::string& path) {
  std::vector<DataBlock> blocks;
  std::vector<int> seenFrom(static_cast<std::size_t>(h.fileBlocks) + 1, -1);
  std::uint64_t total = 0;
  int previous = 0;
  // An emptied table may keep a block in its chain; with no records there is nothing to read.
  int number = h.numRecords == 0 ? 0 : h.firstBlock;
  while (number != 0) {
    const std::string which = "el bloque " + std::to_string(number);
    if (number < 0 || number > h.fileBlocks) {
      throwDamaged(path, previous == 0 ? "el primer bloque de datos (" + std::to_string(number) + ") está fuera del archivo"
                                       : "el bloque " + std::to_string(previous) + " apunta al bloque " +
                                             std::to_string(number) + ", fuera del archivo");
    }
    if (seenFrom[static_cast<std::size_t>(number)] >= 0) {
      if (previous == number) throwDamaged(path, which + " apunta a sí mismo");
      throwDamaged(path, "la cadena de bloques vuelve al bloque " + std::to_string(number) + " desde el bloque " +
                             std::to_string(previous));
    }
    seenFrom[static_cast<std::size_t>(number)] = previous;
    const std::size_t start =
        static_cast<std::size_t>(h.headerSize) + static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(h.blockSize);
    if (start + 6 > fileSize) throwDamaged(path, which + " está más allá del final del archivo");
    std::uint8_t* block = file + start;
    if (key != 0) pxcrypt::decryptDbBlock(block, key, h.blockSize, number);

    const int next = bytes::le16(block);
    const int addDataSize = static_cast<std::int16_t>(bytes::le16(block + 4));
    if (addDataSize < 0 || addDataSize % h.recordSize != 0 || addDataSize + h.recordSize > h.blockSize - 6)
      throwDamaged(path, which + " declara un tamaño de datos no válido (" + std::to_string(addDataSize + h.recordSize) +
                             " bytes para registros de " + std::to_string(h.recordSize) + ")");
    DataBlock b;
    b.recordsAt = start + 6;
    b.records = addDataSize / h.recordSize + 1;
    if (b.recordsAt + static_cast<std::size_t>(b.records) * static_cast<std::size_t>(h.recordSize) > fileSize)
      throwDamaged(path, "el archivo termina dentro del " + which.substr(3) + " (archivo truncado)");
    total += static_cast<std::uint64_t>(b.records);
    if (total > h.numRecords)
      throwDamaged(path, "los bloques de datos tienen más registros que los " + std::to_string(h.numRecords) +
                             " que declara la cabecera");
    blocks.push_back(b);
    previous = number;
    number = next;
  }
  if (total != h.numRecords)
    throwDamaged(path, "la cabecera declara " + std::to_string(h.numRecords) + " registros y los bloques de datos tienen " +
                           std::to_string(total));
  return blocks;
}

}  // namespace tabulex::engine
