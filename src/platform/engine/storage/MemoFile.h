#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex::engine {

// The .MB file that holds a table's memo texts beyond their leaders. Every
// reference is checked against the file; a bad one gives no text.
class MemoFile {
 public:
  // Finds `<stem>.MB` next to the table (any case). Empty when there is none.
  static std::optional<MemoFile> openBeside(const std::string& tablePath);

  const std::string& path() const { return path_; }

  // The bytes of the blob that the 10-byte reference at the end of a memo
  // field points to, or nothing when the reference does not hold.
  std::optional<std::string_view> blob(const std::uint8_t* reference, std::uint32_t size) const;

 private:
  std::string path_;
  std::vector<char> data_;
};

}  // namespace tabulex::engine
