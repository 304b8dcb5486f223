#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "Token.h"

namespace tabulex::engine::sql {

// Recursive-descent parser of one SELECT statement of the local dialect.
// Anything else (another statement, trailing text) is refused with an
// EngineError naming the token and its line and column.
class Parser {
 public:
  explicit Parser(std::string_view text);
  AstSelect parseStatement();

 private:
  const Token& peek(std::size_t ahead = 0) const;
  const Token& next();
  bool isKeyword(const Token& token, const char* keyword) const;
  bool acceptKeyword(const char* keyword);
  void expectKeyword(const char* keyword);
  bool accept(TokenKind kind);
  const Token& expect(TokenKind kind, const char* what);
  [[noreturn]] void fail(const Token& token, const std::string& expected) const;
  bool isReserved(const Token& token) const;

  void parseSelectList(AstSelect& select);
  AstTableRef parseTableRef();
  std::string parseOptionalAlias();
  std::unique_ptr<AstExpr> parseOr();
  std::unique_ptr<AstExpr> parseAnd();
  std::unique_ptr<AstExpr> parseNot();
  std::unique_ptr<AstExpr> parseComparison();
  template <typename Operand>
  std::unique_ptr<AstExpr> parseLevel(Operand operand, TokenKind first, AstExpr::Op firstOp, TokenKind second,
                                      AstExpr::Op secondOp);
  std::unique_ptr<AstExpr> parseAdditive();
  std::unique_ptr<AstExpr> parseMultiplicative();
  std::unique_ptr<AstExpr> parseUnary();
  std::unique_ptr<AstExpr> parsePrimary();
  std::unique_ptr<AstExpr> parseColumn();

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace tabulex::engine::sql
