#pragma once
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "Dataset.h"

namespace tabulex {

// What one cell of the filter row asks of its column, read from what the
// user typed or ticked. Typed text matches the display texts that begin with
// it, without regard to case or accents, with "*" or "%" for any run of
// characters and "?" or "_" for one, anywhere. On a number or date column a
// leading ">", ">=", "<", "<=", "<>" or "=" compares values, and "a..b" (or
// "a.." and "..b") is an inclusive range; an operand that is no number or
// date there is read as text. Ticked values match their display texts
// exactly (case aside), and blank cells when "(Vacíos)" is ticked.
// Nothing here reaches the query: it only chooses rows already read.
class FilterCondition {
 public:
  enum class Kind { None, Pattern, Compare, Values };
  enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, Range };

  FilterCondition() = default;
  static FilterCondition typed(const QString& text, FieldType type);
  static FilterCondition values(const QStringList& values, bool blanks);

  Kind kind() const { return kind_; }
  bool isActive() const { return kind_ != Kind::None; }
  const QString& text() const { return text_; }  // as typed; the values joined for a value set
  const QStringList& valueList() const { return values_; }
  bool blanks() const { return blanks_; }

  // Whether row `row` of `field` passes. Verdicts on texts are kept per
  // distinct text, so a million rows with a few hundred texts test each
  // text once.
  bool matches(const Dataset& data, int row, int field) const;
  // The same for a display text alone (what the value list shows).
  bool matchesText(const QString& display) const;

  // Case and accents folded away ("Ñandú" and "nandu" fold alike).
  static QString fold(const QString& text);

 private:
  bool comparable() const { return type_ != FieldType::Text && type_ != FieldType::Boolean; }
  bool parseOperand(const QString& text, double& out) const;
  bool compareKey(double key) const;
  bool textVerdict(const QString& display) const;
  bool patternMatches(const QString& folded) const;

  Kind kind_ = Kind::None;
  FieldType type_ = FieldType::Text;
  QString text_;
  // Pattern: the folded pattern split at its wildcards.
  QString pattern_;
  // Compare: the operands as numbers (dates as Julian days).
  Op op_ = Op::Equal;
  double low_ = 0, high_ = 0;
  bool hasLow_ = false, hasHigh_ = false;
  // Values.
  QStringList values_;
  QSet<QString> foldedValues_;
  bool blanks_ = false;
  mutable std::shared_ptr<QHash<QString, bool>> verdicts_ = std::make_shared<QHash<QString, bool>>();
};

}  // namespace tabulex
