#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Token.h"

namespace tabulex::engine::sql {

// Splits a statement into tokens. Line breaks and blanks only separate words.
// Throws EngineError on an unterminated quote or an unknown character.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}
  std::vector<Token> tokenize();

 private:
  char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  void advance();
  Token quoted(char quote, TokenKind kind);
  Token number();
  Token word();

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace tabulex::engine::sql
