#include "Lexer.h"

#include <cctype>

#include "EngineError.h"

namespace tabulex::engine::sql {

std::string positionText(int line, int column) {
  return " en la línea " + std::to_string(line) + ", columna " + std::to_string(column);
}

std::string describeToken(const Token& token) {
  switch (token.kind) {
    case TokenKind::End: return "el fin de la sentencia";
    case TokenKind::QuotedText: return "\"" + token.text + "\"";
    case TokenKind::StringLiteral: return "'" + token.text + "'";
    default: return "'" + token.text + "'";
  }
}

namespace {
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isWordPart(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }
}  // namespace

void Lexer::advance() {
  const unsigned char c = static_cast<unsigned char>(text_[pos_]);
  ++pos_;
  if (c == '\n') {
    ++line_;
    column_ = 1;
  } else if ((c & 0xC0) != 0x80) {
    // Columns count characters: UTF-8 continuation bytes add nothing.
    ++column_;
  }
}

Token Lexer::quoted(char quote, TokenKind kind) {
  Token token{kind, {}, line_, column_};
  advance();  // opening quote
  for (;;) {
    if (atEnd()) {
      throw EngineError("Falta la comilla de cierre del texto que empieza" +
                        positionText(token.line, token.column));
    }
    const char c = peek();
    if (c == quote) {
      if (peek(1) == quote) {  // doubled quote stands for one
        token.text.push_back(quote);
        advance();
        advance();
        continue;
      }
      advance();
      return token;
    }
    token.text.push_back(c);
    advance();
  }
}

Token Lexer::number() {
  Token token{TokenKind::Number, {}, line_, column_};
  bool dot = false;
  while (!atEnd()) {
    const char c = peek();
    if (std::isdigit(static_cast<unsigned char>(c))) {
      token.text.push_back(c);
    } else if (c == '.' && !dot && std::isdigit(static_cast<unsigned char>(peek(1)))) {
      dot = true;
      token.text.push_back(c);
    } else {
      break;
    }
    advance();
  }
  if (!atEnd() && isWordStart(static_cast<unsigned char>(peek()))) {
    throw EngineError("Número mal formado '" + token.text + peek() + "'" +
                      positionText(token.line, token.column));
  }
  return token;
}

Token Lexer::word() {
  Token token{TokenKind::Word, {}, line_, column_};
  while (!atEnd() && isWordPart(static_cast<unsigned char>(peek()))) {
    token.text.push_back(peek());
    advance();
  }
  return token;
}

std::vector<Token> Lexer::tokenize() {
  std::vector<Token> tokens;
  while (true) {
    while (!atEnd() && std::isspace(static_cast<unsigned char>(peek()))) advance();
    if (atEnd()) break;
    const char c = peek();
    const unsigned char uc = static_cast<unsigned char>(c);
    if (c == '"') {
      tokens.push_back(quoted('"', TokenKind::QuotedText));
      continue;
    }
    if (c == '\'') {
      tokens.push_back(quoted('\'', TokenKind::StringLiteral));
      continue;
    }
    if (std::isdigit(uc) || (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
      tokens.push_back(number());
      continue;
    }
    if (isWordStart(uc)) {
      tokens.push_back(word());
      continue;
    }
    Token token{TokenKind::End, std::string(1, c), line_, column_};
    const char next = peek(1);
    int length = 1;
    switch (c) {
      case ',': token.kind = TokenKind::Comma; break;
      case '.': token.kind = TokenKind::Dot; break;
      case '(': token.kind = TokenKind::LeftParen; break;
      case ')': token.kind = TokenKind::RightParen; break;
      case ';': token.kind = TokenKind::Semicolon; break;
      case '+': token.kind = TokenKind::Plus; break;
      case '-': token.kind = TokenKind::Minus; break;
      case '*': token.kind = TokenKind::Star; break;
      case '/': token.kind = TokenKind::Slash; break;
      case '=': token.kind = TokenKind::Equal; break;
      case '<':
        if (next == '=') { token.kind = TokenKind::LessEqual; length = 2; }
        else if (next == '>') { token.kind = TokenKind::NotEqual; length = 2; }
        else token.kind = TokenKind::Less;
        break;
      case '>':
        if (next == '=') { token.kind = TokenKind::GreaterEqual; length = 2; }
        else token.kind = TokenKind::Greater;
        break;
      case '!':
        if (next == '=') { token.kind = TokenKind::NotEqual; length = 2; break; }
        [[fallthrough]];
      default: {
        // Show the whole UTF-8 character, not a lone lead byte.
        std::size_t n = 1;
        while (pos_ + n < text_.size() && (static_cast<unsigned char>(text_[pos_ + n]) & 0xC0) == 0x80) ++n;
        throw EngineError("Carácter no admitido '" + std::string(text_.substr(pos_, n)) + "'" +
                          positionText(line_, column_));
      }
    }
    token.text = std::string(text_.substr(pos_, length));
    for (int i = 0; i < length; ++i) advance();
    tokens.push_back(std::move(token));
  }
  tokens.push_back(Token{TokenKind::End, {}, line_, column_});
  return tokens;
}

}  // namespace tabulex::engine::sql
