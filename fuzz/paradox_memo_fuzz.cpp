// Feeds arbitrary bytes to the memo (.MB) reader: the input is a 4 KB table
// followed by its memo file, both written to a private folder and read back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineError.h"
#include "ParadoxReader.h"

namespace {

const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("tabulex-memo-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// Written, then dated in the past: the reader takes a file changed in the
// very moment it is read for one being written, and would wait to read again.
void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const struct timespec past[2] = {{946684800, 0}, {946684800, 0}};
  utimensat(AT_FDCWD, path.c_str(), past, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kTable = 4096;
  if (size < kTable) return 0;
  const auto table = folder() / "memo.db";
  writeFile(table, data, kTable);
  writeFile(folder() / "memo.mb", data + kTable, size - kTable);
  try {
    const auto t = tabulex::engine::readParadoxTable(table.string(), {"clave"});
    std::size_t sum = 0;
    for (const auto& column : t->columns)
      if (column.type() == tabulex::engine::DataType::Text)
        for (std::size_t r = 0; r < column.size(); ++r) sum += column.textAt(r).size();
    if (sum == static_cast<std::size_t>(-1)) __builtin_trap();
  } catch (const tabulex::engine::EngineError&) {
  }
  return 0;
}
