// Feeds arbitrary bytes to the Paradox reader. Any outcome other than a table
// or an EngineError (a crash, a hang, a leak, another exception) is a bug.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "EngineError.h"
#include "ParadoxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  try {
    // "clave" lets encrypted seeds reach the block walk and the decoder.
    const auto table = tabulex::engine::readParadoxTableBytes("/nonexistent-tabulex/fuzz.db", std::move(bytes), {"clave"});
    // Touch every value so that bad offsets show up here.
    std::size_t sum = 0;
    for (const auto& column : table->columns)
      for (std::size_t r = 0; r < column.size(); ++r)
        sum += column.isNull(r) ? 0 : (column.type() == tabulex::engine::DataType::Text ? column.textAt(r).size() : 1);
    if (sum == static_cast<std::size_t>(-1)) __builtin_trap();
  } catch (const tabulex::engine::EngineError&) {
  }
  return 0;
}
