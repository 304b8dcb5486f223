#include "Parser.h"

#include "EngineError.h"
#include "Lexer.h"
#include "Table.h"

namespace tabulex::engine::sql {

namespace {
// Bracket nesting beyond this is refused rather than risking the stack.
constexpr int kMaxDepth = 200;
// Every later pass (binding, evaluation, freeing the tree) recurses once per
// level of the expression tree, so its height is bounded too, counted over
// every operator: a chain "1+1+...+1" is as deep as it is long.
constexpr int kMaxHeight = 500;

const char* const kReserved[] = {"select", "from", "where", "order", "by",  "as",   "left", "outer",
                                 "inner",  "join", "on",    "and",   "or",  "not",  "in",   "is",
                                 "null",   "asc",  "desc",  "group", "having", "union", "right", "full"};

std::unique_ptr<AstExpr> makeExpr(AstExpr::Kind kind, const Token& at) {
  auto e = std::make_unique<AstExpr>();
  e->kind = kind;
  e->line = at.line;
  e->column = at.column;
  return e;
}

// Adds an operand to `e`, refusing a tree that grows too tall.
void addOperand(AstExpr& e, std::unique_ptr<AstExpr> operand) {
  const int height = operand->height + 1;
  e.operands.push_back(std::move(operand));
  if (height > e.height) e.height = height;
  if (e.height > kMaxHeight) throw EngineError("Expresión demasiado anidada" + positionText(e.line, e.column));
}

std::unique_ptr<AstExpr> makeBinary(AstExpr::Op op, std::unique_ptr<AstExpr> l, std::unique_ptr<AstExpr> r,
                                    const Token& at) {
  auto e = makeExpr(AstExpr::Kind::Binary, at);
  e->op = op;
  addOperand(*e, std::move(l));
  addOperand(*e, std::move(r));
  return e;
}
}  // namespace

Parser::Parser(std::string_view text) : tokens_(Lexer(text).tokenize()) {}

const Token& Parser::peek(std::size_t ahead) const {
  const std::size_t i = pos_ + ahead;
  return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

const Token& Parser::next() {
  const Token& t = peek();
  if (pos_ < tokens_.size() - 1) ++pos_;
  return t;
}

bool Parser::isKeyword(const Token& token, const char* keyword) const {
  return token.kind == TokenKind::Word && equalsNoCase(token.text, keyword);
}

bool Parser::acceptKeyword(const char* keyword) {
  if (!isKeyword(peek(), keyword)) return false;
  next();
  return true;
}

void Parser::expectKeyword(const char* keyword) {
  if (!acceptKeyword(keyword)) fail(peek(), std::string("'") + keyword + "'");
}

bool Parser::accept(TokenKind kind) {
  if (peek().kind != kind) return false;
  next();
  return true;
}

const Token& Parser::expect(TokenKind kind, const char* what) {
  if (peek().kind != kind) fail(peek(), what);
  return next();
}

void Parser::fail(const Token& token, const std::string& expected) const {
  throw EngineError("Error de sintaxis: se esperaba " + expected + " y se encontró " + describeToken(token) +
                    positionText(token.line, token.column));
}

bool Parser::isReserved(const Token& token) const {
  if (token.kind != TokenKind::Word) return false;
  for (const char* k : kReserved)
    if (equalsNoCase(token.text, k)) return true;
  return false;
}

AstSelect Parser::parseStatement() {
  const Token& first = peek();
  if (!isKeyword(first, "select")) {
    if (first.kind == TokenKind::End) throw EngineError("La sentencia está vacía");
    throw EngineError("Solo se admite una sentencia SELECT; se encontró " + describeToken(first) +
                      positionText(first.line, first.column));
  }
  next();
  AstSelect select;
  parseSelectList(select);
  expectKeyword("from");
  select.from = parseTableRef();
  for (;;) {
    AstJoin join;
    if (acceptKeyword("left")) {
      acceptKeyword("outer");
      expectKeyword("join");
    } else if (acceptKeyword("inner")) {
      expectKeyword("join");
      join.left = false;
    } else if (acceptKeyword("join")) {
      join.left = false;
    } else {
      break;
    }
    join.table = parseTableRef();
    expectKeyword("on");
    join.on = parseOr();
    select.joins.push_back(std::move(join));
  }
  if (acceptKeyword("where")) select.where = parseOr();
  if (acceptKeyword("order")) {
    expectKeyword("by");
    do {
      AstOrderItem item;
      item.expr = parseColumn();
      if (acceptKeyword("desc")) item.descending = true;
      else acceptKeyword("asc");
      select.orderBy.push_back(std::move(item));
    } while (accept(TokenKind::Comma));
  }
  accept(TokenKind::Semicolon);
  if (peek().kind != TokenKind::End) fail(peek(), "el fin de la sentencia");
  return select;
}

void Parser::parseSelectList(AstSelect& select) {
  if (accept(TokenKind::Star)) {
    select.star = true;
    return;
  }
  do {
    AstSelectItem item;
    item.expr = parseOr();
    item.alias = parseOptionalAlias();
    select.items.push_back(std::move(item));
  } while (accept(TokenKind::Comma));
}

std::string Parser::parseOptionalAlias() {
  if (acceptKeyword("as")) {
    const Token& t = peek();
    if ((t.kind == TokenKind::Word && !isReserved(t)) || t.kind == TokenKind::QuotedText) return next().text;
    fail(t, "un nombre después de 'as'");
  }
  if (peek().kind == TokenKind::Word && !isReserved(peek())) return next().text;
  return {};
}

AstTableRef Parser::parseTableRef() {
  const Token& t = peek();
  AstTableRef ref;
  ref.line = t.line;
  ref.column = t.column;
  if (t.kind == TokenKind::QuotedText || (t.kind == TokenKind::Word && !isReserved(t))) {
    ref.reference = next().text;
  } else {
    fail(t, "un nombre de tabla");
  }
  if (ref.reference.empty()) throw EngineError("Nombre de tabla vacío" + positionText(ref.line, ref.column));
  ref.alias = parseOptionalAlias();
  return ref;
}

std::unique_ptr<AstExpr> Parser::parseOr() {
  if (++depth_ > kMaxDepth) throw EngineError("Expresión demasiado anidada" + positionText(peek().line, peek().column));
  auto left = parseAnd();
  while (isKeyword(peek(), "or")) {
    const Token& op = next();
    left = makeBinary(AstExpr::Op::Or, std::move(left), parseAnd(), op);
  }
  --depth_;
  return left;
}

std::unique_ptr<AstExpr> Parser::parseAnd() {
  auto left = parseNot();
  while (isKeyword(peek(), "and")) {
    const Token& op = next();
    left = makeBinary(AstExpr::Op::And, std::move(left), parseNot(), op);
  }
  return left;
}

std::unique_ptr<AstExpr> Parser::parseNot() {
  if (isKeyword(peek(), "not")) {
    const Token& op = next();
    if (++depth_ > kMaxDepth) throw EngineError("Expresión demasiado anidada" + positionText(op.line, op.column));
    auto e = makeExpr(AstExpr::Kind::Unary, op);
    e->op = AstExpr::Op::Not;
    addOperand(*e, parseNot());
    --depth_;
    return e;
  }
  return parseComparison();
}

std::unique_ptr<AstExpr> Parser::parseComparison() {
  auto left = parseAdditive();
  const Token& t = peek();
  AstExpr::Op op;
  switch (t.kind) {
    case TokenKind::Equal: op = AstExpr::Op::Eq; break;
    case TokenKind::NotEqual: op = AstExpr::Op::Ne; break;
    case TokenKind::Less: op = AstExpr::Op::Lt; break;
    case TokenKind::LessEqual: op = AstExpr::Op::Le; break;
    case TokenKind::Greater: op = AstExpr::Op::Gt; break;
    case TokenKind::GreaterEqual: op = AstExpr::Op::Ge; break;
    default: {
      if (isKeyword(t, "is")) {
        auto e = makeExpr(AstExpr::Kind::IsNull, next());
        e->negated = acceptKeyword("not");
        expectKeyword("null");
        addOperand(*e, std::move(left));
        return e;
      }
      bool negated = false;
      if (isKeyword(t, "not") && isKeyword(peek(1), "in")) {
        next();
        negated = true;
      }
      if (!isKeyword(peek(), "in")) return left;
      auto e = makeExpr(AstExpr::Kind::In, next());
      e->negated = negated;
      addOperand(*e, std::move(left));
      expect(TokenKind::LeftParen, "'(' después de 'in'");
      do {
        addOperand(*e, parseAdditive());
      } while (accept(TokenKind::Comma));
      expect(TokenKind::RightParen, "')' o ','");
      return e;
    }
  }
  next();
  return makeBinary(op, std::move(left), parseAdditive(), t);
}

// One left-associative level: operand (op operand)*, where `first` and
// `second` are the level's two operator tokens.
template <typename Operand>
std::unique_ptr<AstExpr> Parser::parseLevel(Operand operand, TokenKind first, AstExpr::Op firstOp, TokenKind second,
                                            AstExpr::Op secondOp) {
  auto left = (this->*operand)();
  for (;;) {
    const Token& t = peek();
    if (t.kind != first && t.kind != second) return left;
    next();
    left = makeBinary(t.kind == first ? firstOp : secondOp, std::move(left), (this->*operand)(), t);
  }
}

std::unique_ptr<AstExpr> Parser::parseAdditive() {
  return parseLevel(&Parser::parseMultiplicative, TokenKind::Plus, AstExpr::Op::Add, TokenKind::Minus,
                    AstExpr::Op::Sub);
}

std::unique_ptr<AstExpr> Parser::parseMultiplicative() {
  return parseLevel(&Parser::parseUnary, TokenKind::Star, AstExpr::Op::Mul, TokenKind::Slash, AstExpr::Op::Div);
}

std::unique_ptr<AstExpr> Parser::parseUnary() {
  if (peek().kind == TokenKind::Minus || peek().kind == TokenKind::Plus) {
    const Token& t = next();
    if (++depth_ > kMaxDepth) throw EngineError("Expresión demasiado anidada" + positionText(t.line, t.column));
    auto operand = parseUnary();
    --depth_;
    if (t.kind == TokenKind::Plus) return operand;
    auto e = makeExpr(AstExpr::Kind::Unary, t);
    e->op = AstExpr::Op::Neg;
    addOperand(*e, std::move(operand));
    return e;
  }
  return parsePrimary();
}

std::unique_ptr<AstExpr> Parser::parsePrimary() {
  const Token& t = peek();
  switch (t.kind) {
    case TokenKind::LeftParen: {
      next();
      auto inner = parseOr();
      expect(TokenKind::RightParen, "')'");
      return inner;
    }
    case TokenKind::QuotedText: {
      auto e = makeExpr(AstExpr::Kind::Text, t);
      e->name = next().text;
      return e;
    }
    case TokenKind::StringLiteral: {
      auto e = makeExpr(AstExpr::Kind::String, t);
      e->name = next().text;
      return e;
    }
    case TokenKind::Number: {
      auto e = makeExpr(AstExpr::Kind::Number, t);
      e->name = next().text;
      return e;
    }
    case TokenKind::Word:
      if (isKeyword(t, "null")) {
        next();
        return makeExpr(AstExpr::Kind::Null, t);
      }
      if (!isReserved(t)) return parseColumn();
      break;
    default: break;
  }
  fail(t, "un valor o un campo");
}

std::unique_ptr<AstExpr> Parser::parseColumn() {
  const Token& first = peek();
  if (first.kind != TokenKind::Word || isReserved(first)) fail(first, "un nombre de campo");
  next();
  auto e = makeExpr(AstExpr::Kind::Column, first);
  if (accept(TokenKind::Dot)) {
    const Token& field = peek();
    // A quoted field name after the dot allows blanks and other characters.
    if (field.kind != TokenKind::QuotedText && (field.kind != TokenKind::Word || field.text.empty()))
      fail(field, "un nombre de campo después de '.'");
    e->qualifier = first.text;
    e->name = next().text;
  } else {
    e->name = first.text;
  }
  return e;
}

}  // namespace tabulex::engine::sql
