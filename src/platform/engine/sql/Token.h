#pragma once
#include <string>

namespace tabulex::engine::sql {

enum class TokenKind {
  Word,          // keyword or name, matched without regard to case
  QuotedText,    // "..." with "" standing for one "
  StringLiteral, // '...' with '' standing for one '
  Number,
  Comma, Dot, LeftParen, RightParen, Semicolon,
  Plus, Minus, Star, Slash,
  Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
  End
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // the word, the unquoted text, the number or the symbol
  int line = 1;      // 1-based
  int column = 1;    // 1-based, in characters
};

// How a token is shown in messages: 'Select', "PL07", fin de la sentencia.
std::string describeToken(const Token& token);
// " en la línea L, columna C"
std::string positionText(int line, int column);

}  // namespace tabulex::engine::sql
