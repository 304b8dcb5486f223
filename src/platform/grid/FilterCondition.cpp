#include "FilterCondition.h"

#include <QRegularExpression>

#include "FormatSettings.h"

namespace tabulex {

namespace {

constexpr qsizetype kMaxVerdicts = 200000;

bool isMany(QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('%'); }
bool isOne(QChar c) { return c == QLatin1Char('?') || c == QLatin1Char('_'); }

// dd/MM/yyyy with any of the usual separators; a two-digit year is of this
// century.
QDate parseDate(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{2}|\\d{4})$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return QDate();
  int year = m.captured(3).toInt();
  if (m.captured(3).size() == 2) year += 2000;
  return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace

QString FilterCondition::fold(const QString& text) {
  // Plain ASCII needs no decomposition.
  bool ascii = true;
  for (QChar c : text) {
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return text.toCaseFolded();
  QString out;
  const QString decomposed = text.normalized(QString::NormalizationForm_D);
  out.reserve(decomposed.size());
  for (QChar c : decomposed) {
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  }
  return out.toCaseFolded();
}

FilterCondition FilterCondition::typed(const QString& typedText, FieldType type) {
  FilterCondition c;
  c.type_ = type;
  c.text_ = typedText;
  const QString text = typedText.trimmed();
  if (text.isEmpty()) return c;

  if (c.comparable()) {
    struct Prefix {
      const char* symbol;
      Op op;
    };
    // Two-character operators first.
    static const Prefix prefixes[] = {{">=", Op::GreaterEqual}, {"<=", Op::LessEqual}, {"<>", Op::NotEqual},
                                      {">", Op::Greater},       {"<", Op::Less},       {"=", Op::Equal}};
    bool compared = false;
    for (const Prefix& p : prefixes) {
      const QString symbol = QString::fromLatin1(p.symbol);
      if (!text.startsWith(symbol)) continue;
      double value = 0;
      if (c.parseOperand(text.mid(symbol.size()).trimmed(), value)) {
        c.op_ = p.op;
        c.low_ = c.high_ = value;
        c.hasLow_ = c.hasHigh_ = true;
        compared = true;
      }
      break;
    }
    const qsizetype dots = text.indexOf(QStringLiteral(".."));
    if (!compared && dots >= 0) {
      const QString a = text.left(dots).trimmed();
      const QString b = text.mid(dots + 2).trimmed();
      double low = 0, high = 0;
      const bool okLow = a.isEmpty() || c.parseOperand(a, low);
      const bool okHigh = b.isEmpty() || c.parseOperand(b, high);
      if (okLow && okHigh && !(a.isEmpty() && b.isEmpty())) {
        c.op_ = Op::Range;
        c.low_ = low;
        c.high_ = high;
        c.hasLow_ = !a.isEmpty();
        c.hasHigh_ = !b.isEmpty();
        compared = true;
      }
    }
    if (compared) {
      c.kind_ = Kind::Compare;
      return c;
    }
  }
  c.kind_ = Kind::Pattern;
  c.pattern_ = fold(text);
  return c;
}

FilterCondition FilterCondition::values(const QStringList& values, bool blanks) {
  FilterCondition c;
  c.kind_ = Kind::Values;
  c.values_ = values;
  c.blanks_ = blanks;
  for (const QString& v : values) c.foldedValues_.insert(v.toCaseFolded());
  QStringList shown = values;
  if (blanks) shown.prepend(QStringLiteral("(Vacíos)"));
  c.text_ = shown.join(QStringLiteral("; "));
  return c;
}

bool FilterCondition::parseOperand(const QString& text, double& out) const {
  if (text.isEmpty()) return false;
  if (type_ == FieldType::Date || type_ == FieldType::DateTime) {
    const QDate d = parseDate(text);
    if (!d.isValid()) return false;
    out = static_cast<double>(d.toJulianDay());
    return true;
  }
  if (type_ == FieldType::Time) return false;
  bool ok = false;
  QString number = text;
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  out = number.toDouble(&ok);
  return ok;
}

bool FilterCondition::compareKey(double key) const {
  switch (op_) {
    case Op::Less: return key < low_;
    case Op::LessEqual: return key <= low_;
    case Op::Greater: return key > low_;
    case Op::GreaterEqual: return key >= low_;
    case Op::Equal: return key == low_;
    case Op::NotEqual: return key != low_;
    case Op::Range: return (!hasLow_ || key >= low_) && (!hasHigh_ || key <= high_);
  }
  return false;
}

bool FilterCondition::patternMatches(const QString& folded) const {
  // Matches when some beginning of `folded` matches the whole pattern.
  // Backtracking over the last "many" wildcard keeps it linear enough for
  // the short texts of a grid.
  const qsizetype n = folded.size(), m = pattern_.size();
  qsizetype t = 0, p = 0, starP = -1, starT = 0;
  while (p < m) {
    if (isMany(pattern_[p])) {
      starP = p++;
      starT = t;
      continue;
    }
    if (t < n && (isOne(pattern_[p]) || pattern_[p] == folded[t])) {
      ++t;
      ++p;
      continue;
    }
    if (starP < 0 || starT >= n) return false;
    p = starP + 1;
    t = ++starT;
  }
  return true;
}

bool FilterCondition::textVerdict(const QString& display) const {
  switch (kind_) {
    case Kind::None: return true;
    case Kind::Pattern: return !display.isEmpty() && patternMatches(fold(display));
    case Kind::Values: return display.isEmpty() ? blanks_ : foldedValues_.contains(display.toCaseFolded());
    case Kind::Compare: {
      if (display.isEmpty()) return op_ == Op::NotEqual;
      double key = 0;
      return parseOperand(display, key) && compareKey(key);
    }
  }
  return true;
}

bool FilterCondition::matchesText(const QString& display) const {
  auto it = verdicts_->constFind(display);
  if (it != verdicts_->constEnd()) return *it;
  const bool verdict = textVerdict(display);
  // Number and date columns may hold as many texts as rows: their
  // comparisons are cheap enough not to be kept, and no cache outgrows a
  // sensible size.
  if (kind_ != Kind::Compare && verdicts_->size() < kMaxVerdicts) verdicts_->insert(display, verdict);
  return verdict;
}

bool FilterCondition::matches(const Dataset& data, int row, int field) const {
  if (kind_ == Kind::None) return true;
  if (kind_ == Kind::Compare) {
    if (data.isNull(row, field)) return op_ == Op::NotEqual;
    const QVariant v = data.value(row, field);
    double key = 0;
    if (type_ == FieldType::Date)
      key = static_cast<double>(v.toDate().toJulianDay());
    else if (type_ == FieldType::DateTime)
      key = static_cast<double>(v.toDateTime().date().toJulianDay());
    else
      key = v.toDouble();
    return compareKey(key);
  }
  return matchesText(data.displayText(row, field));
}

}  // namespace tabulex
