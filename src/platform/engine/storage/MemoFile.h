#pragma once
#include <ctime>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex::engine {

// The .MB file that holds a table's memo texts beyond their leaders. Blocks
// are read on demand (never the whole file), and deciphered when the table
// is encrypted. Every reference is checked against the file; a bad one gives
// no text.
class MemoFile {
 public:
  // Finds `<stem>.MB` next to the table (any case). Empty when there is none;
  // `found` (when given) tells whether a file was there but could not be opened.
  // `encryption` is the table's key (0 for a plain table).
  static std::optional<MemoFile> openBeside(const std::string& tablePath, std::uint32_t encryption = 0);

  const std::string& path() const { return path_; }

  // Whether the file's size and modification time are as when it was opened.
  bool unchanged() const;
  long long mtimeNs() const { return mtimeNs_; }

  // The bytes of the blob that the 10-byte reference at the end of a memo
  // field points to, or nothing when the reference does not hold. The view
  // lasts until the next call.
  std::optional<std::string_view> blob(const std::uint8_t* reference, std::uint32_t size) const;

 private:
  // Reads `count` 4 KB chunks from `at` into buffer_; false when the file is shorter.
  bool readChunks(std::size_t at, std::size_t count) const;

  std::string path_;
  std::shared_ptr<int> fd_;  // closed with the last copy
  std::uint64_t size_ = 0;
  long long mtimeNs_ = 0;
  std::uint32_t encryption_ = 0;
  mutable std::vector<char> buffer_;
};

}  // namespace tabulex::engine
