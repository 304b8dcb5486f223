#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DataType.h"
#include "UninitializedAllocator.h"

namespace tabulex::engine {

// One column of values, stored by type. No row objects: a table is a set of
// these vectors. Text is dictionary-encoded: `codes` index into `dict`.
class Column {
 public:
  Column() = default;
  explicit Column(DataType type) : type_(type) {
    if (type_ == DataType::Text) dict_ = std::make_shared<std::vector<std::string>>();
  }

  DataType type() const { return type_; }
  std::size_t size() const { return nulls_.size(); }

  bool isNull(std::size_t row) const { return nulls_[row] != 0; }
  // Integer, Date, Time, Timestamp, Logical.
  std::int64_t intAt(std::size_t row) const { return ints_[row]; }
  // Float.
  double floatAt(std::size_t row) const { return floats_[row]; }
  // Text: the UTF-8 text of the row (empty for null).
  std::string_view textAt(std::size_t row) const { return (*dict_)[codes_[row]]; }
  std::uint32_t codeAt(std::size_t row) const { return codes_[row]; }
  const std::vector<std::string>& dictionary() const { return *dict_; }

  void reserve(std::size_t n) {
    nulls_.reserve(n);
    if (type_ == DataType::Text) codes_.reserve(n);
    else if (type_ == DataType::Float) floats_.reserve(n);
    else ints_.reserve(n);
  }
  void appendNull() {
    nulls_.push_back(1);
    if (type_ == DataType::Text) codes_.push_back(nullCode());
    else if (type_ == DataType::Float) floats_.push_back(0.0);
    else ints_.push_back(0);
  }
  void appendInt(std::int64_t v) { nulls_.push_back(0); ints_.push_back(v); }
  void appendFloat(double v) { nulls_.push_back(0); floats_.push_back(v); }
  // Appends a text by dictionary code (the caller interns with intern()).
  void appendCode(std::uint32_t code) { nulls_.push_back(0); codes_.push_back(code); }
  // Raw access for readers that fill rows in place, several threads each its
  // own rows: extend() adds `n` rows whose cells are not written yet; the
  // writer sets every row's null flag and value through the pointers (valid
  // until the next extend).
  void extend(std::size_t n) {
    nulls_.resize(nulls_.size() + n);
    if (type_ == DataType::Text) codes_.resize(nulls_.size());
    else if (type_ == DataType::Float) floats_.resize(nulls_.size());
    else ints_.resize(nulls_.size());
  }
  struct Cells {
    std::uint8_t* nulls;
    std::int64_t* ints;
    double* floats;
    std::uint32_t* codes;
  };
  Cells cells() { return Cells{nulls_.data(), ints_.data(), floats_.data(), codes_.data()}; }
  // Puts in place a dictionary the codes already index; `nullCode` is the
  // empty entry null rows point at (UINT32_MAX: none yet).
  void setDictionary(std::vector<std::string> texts, std::uint32_t nullCode) {
    *dict_ = std::move(texts);
    nullCode_ = nullCode;
  }
  void setNullCode(std::uint32_t nullCode) { nullCode_ = nullCode; }
  // Adds a text to the dictionary without deduplication; callers that intern
  // keep their own map while building.
  std::uint32_t addToDictionary(std::string text) {
    dict_->push_back(std::move(text));
    return static_cast<std::uint32_t>(dict_->size() - 1);
  }

 private:
  // Null texts point at a shared empty entry, created on first use.
  std::uint32_t nullCode() {
    if (nullCode_ == UINT32_MAX) nullCode_ = addToDictionary(std::string());
    return nullCode_;
  }

  DataType type_ = DataType::Integer;
  // extend() leaves new cells unwritten: the reader's lanes fill them (and
  // fault their pages in) side by side rather than one thread zeroing them.
  template <class T>
  using Cells_ = std::vector<T, UninitializedAllocator<T>>;
  Cells_<std::uint8_t> nulls_;
  Cells_<std::int64_t> ints_;
  Cells_<double> floats_;
  Cells_<std::uint32_t> codes_;
  std::shared_ptr<std::vector<std::string>> dict_;
  std::uint32_t nullCode_ = UINT32_MAX;
};

}  // namespace tabulex::engine
