#pragma once
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstring>

namespace tabulex {

// Appends many small pieces to a long QString: room is made in large steps
// and pieces are copied in without Qt's checks per append. The string holds
// room beyond its text until finish(), which sets its size.
class Utf16Builder {
 public:
  explicit Utf16Builder(QString& out) : out_(out), size_(out.size()) {}
  Utf16Builder(const Utf16Builder&) = delete;
  Utf16Builder& operator=(const Utf16Builder&) = delete;

  // Where `n` more characters may be written; advance() then says how many were.
  char16_t* room(qsizetype n) {
    if (size_ + n > out_.size()) out_.resize(std::max(size_ + n, out_.size() + out_.size() / 2 + 4096));
    return reinterpret_cast<char16_t*>(out_.data()) + size_;
  }
  void advance(const char16_t* end) { size_ = end - reinterpret_cast<const char16_t*>(out_.constData()); }

  void append(QStringView text) {
    std::memcpy(room(text.size()), text.utf16(), static_cast<std::size_t>(text.size()) * sizeof(char16_t));
    size_ += text.size();
  }
  void append(char16_t c) {
    *room(1) = c;
    ++size_;
  }

  qsizetype size() const { return size_; }
  void finish() { out_.resize(size_); }

 private:
  QString& out_;
  qsizetype size_;
};

}  // namespace tabulex
