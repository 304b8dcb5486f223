#include "ParadoxBlocks.h"

#include "Bytes.h"

namespace tabulex::engine {

DataBlockChain::DataBlockChain(const ParadoxHeader& h, std::size_t fileSize, const std::string& path)
    : h_(h), fileSize_(fileSize), path_(path), seenFrom_(static_cast<std::size_t>(h.fileBlocks) + 1, -1),
      // An emptied table may keep a block in its chain; with no records there is nothing to read.
      number_(h.numRecords == 0 ? 0 : h.firstBlock) {}

std::size_t DataBlockChain::offsetOf(int number) const {
  return static_cast<std::size_t>(h_.headerSize) +
         static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(h_.blockSize);
}

int DataBlockChain::next() {
  const int number = number_;
  if (number == 0) return 0;
  const std::string which = "el bloque " + std::to_string(number);
  if (number < 0 || number > h_.fileBlocks) {
    throwDamaged(path_, previous_ == 0 ? "el primer bloque de datos (" + std::to_string(number) + ") está fuera del archivo"
                                       : "el bloque " + std::to_string(previous_) + " apunta al bloque " +
                                             std::to_string(number) + ", fuera del archivo");
  }
  if (seenFrom_[static_cast<std::size_t>(number)] >= 0) {
    if (previous_ == number) throwDamaged(path_, which + " apunta a sí mismo");
    throwDamaged(path_, "la cadena de bloques vuelve al bloque " + std::to_string(number) + " desde el bloque " +
                            std::to_string(previous_));
  }
  if (offsetOf(number) + 6 > fileSize_) throwDamaged(path_, which + " está más allá del final del archivo");
  return number;
}

DataBlock DataBlockChain::visit(const std::uint8_t* block) {
  const int number = number_;
  seenFrom_[static_cast<std::size_t>(number)] = previous_;
  const std::string which = "el bloque " + std::to_string(number);
  const int next = bytes::le16(block);
  const int addDataSize = static_cast<std::int16_t>(bytes::le16(block + 4));
  if (addDataSize < 0 || addDataSize % h_.recordSize != 0 || addDataSize + h_.recordSize > h_.blockSize - 6)
    throwDamaged(path_, which + " declara un tamaño de datos no válido (" + std::to_string(addDataSize + h_.recordSize) +
                            " bytes para registros de " + std::to_string(h_.recordSize) + ")");
  DataBlock b;
  b.records = block + 6;
  b.count = addDataSize / h_.recordSize + 1;
  if (offsetOf(number) + 6 + static_cast<std::size_t>(b.count) * static_cast<std::size_t>(h_.recordSize) > fileSize_)
    throwDamaged(path_, "el archivo termina dentro del " + which.substr(3) + " (archivo truncado)");
  total_ += static_cast<std::uint64_t>(b.count);
  if (total_ > h_.numRecords)
    throwDamaged(path_, "los bloques de datos tienen más registros que los " + std::to_string(h_.numRecords) +
                            " que declara la cabecera");
  previous_ = number;
  number_ = next;
  return b;
}

void DataBlockChain::finish() const {
  if (total_ != h_.numRecords)
    throwDamaged(path_, "la cabecera declara " + std::to_string(h_.numRecords) + " registros y los bloques de datos tienen " +
                            std::to_string(total_));
}

}  // namespace tabulex::engine
