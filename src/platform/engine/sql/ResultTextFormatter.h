#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ResultSet.h"

namespace tabulex::engine::sql {

// The rows of a result as tab-separated lines, each ending in a newline: the
// cell texts of appendCellText, null as an empty cell, and tabs and line
// breaks inside a text turned into spaces (they would break the layout).
//
// Rows go in blocks: each column's values are first gathered through its row
// map and formatted one column at a time, then the lines are assembled. The
// random reads of a column then overlap instead of waiting one by one between
// the formatting of other cells. Repeated floats are formatted once, a value
// equal to the one before is not formatted again, and small dictionaries are
// laid out once, padded, so that a cell is copied with a few fixed-size moves.
class ResultTextFormatter {
 public:
  // What one thread needs while formatting; one per thread.
  class Workspace {
   public:
    explicit Workspace(std::size_t columns);

   private:
    friend class ResultTextFormatter;
    struct Cell {
      const char* text;
      std::uint32_t length;
      std::uint32_t padded;  // at least kPadding bytes may be read from `text`
    };
    // A direct-mapped memory of formatted floats: data repeat the same ages
    // and amounts many times.
    struct MemoEntry {
      std::uint64_t key = 0;
      std::uint8_t length = 0;  // 0: empty (no such value formats as an empty text)
      char text[23];
    };
    std::vector<Cell> cells;  // row by row: cells[i * columns + c]
    std::vector<char> digits;
    std::vector<std::uint64_t> keys;    // one column's values of the block
    std::vector<std::uint8_t> present;  // and whether each is there (not null, a partner row)
    std::vector<std::vector<MemoEntry>> memos;
    // Texts of large dictionaries with their separators blanked, by column and code.
    std::vector<std::unordered_map<std::uint32_t, std::string>> blanked;
  };

  explicit ResultTextFormatter(const ResultSet& result);
  ~ResultTextFormatter();
  ResultTextFormatter(const ResultTextFormatter&) = delete;
  ResultTextFormatter& operator=(const ResultTextFormatter&) = delete;

  std::unique_ptr<Workspace> workspace() const;
  // Appends the lines of rows [begin, end). Threads may call it at once,
  // each with a workspace of its own.
  void appendRows(std::string& out, std::size_t begin, std::size_t end, Workspace& workspace) const;

 private:
  struct Plan;
  void formatColumn(std::size_t c, std::size_t begin, std::size_t count, Workspace& w) const;

  std::vector<Plan> plans_;
};

}  // namespace tabulex::engine::sql
