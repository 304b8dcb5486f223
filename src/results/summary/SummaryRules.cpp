/*
 * Pure functions that turn one record's raw values into the categories the summary tables count
 * by: service type and name, clamped schooling and scholarship values, sex, age bracket, rounding
 * and outcome.
 */
#include "SummaryRules.h"

#include <cmath>

#include "Convert.h"

namespace tabulex::summary {

int serviceType(const QString& courseCode, qint64 courseType) {
  const bool cco = courseCode.contains(QLatin1String("CCO"));
  const bool ebc = courseCode.contains(QLatin1String("EBC"));
  // Order decides. A code holding both "CCO" and "EBC" takes the CCO types, and course type 1
  // gives 5 only when no earlier rule held. For example, "EBC-1" with type 4 gives 4, and with
  // type 3 gives 6.
  if (cco && courseType == 2) return 1;
  if (ebc && courseType == 2) return 2;
  if (cco && courseType == 4) return 3;
  if (ebc && courseType == 4) return 4;
  if (courseType == 1) return 5;
  return 6;
}

QString serviceName(int serviceType) {
  switch (serviceType) {
    case 1: return QStringLiteral("TRADICIONAL");
    case 2: return QStringLiteral("EBC");
    case 3: return QStringLiteral("ROCOTRAD");
    case 4: return QStringLiteral("ROCBOEBC");
    case 5: return QStringLiteral("CAE");
    default: return QStringLiteral("CE");
  }
}

int schoolingLevel(const QString& text) {
  if (text.isEmpty()) return 0;
  const int v = strToInt(text);
  // Clamped after conversion: "12" gives 8 and "-3" gives 0.
  return v > 8 ? 8 : (v < 0 ? 0 : v);
}

int scholarshipPercent(const QString& text) {
  if (text.isEmpty()) return 0;
  const int v = strToInt(text);
  return v < 0 ? 0 : (v > 100 ? 100 : v);
}

bool isMale(const QString& text) {
  return text.size() == 1 && (text[0] == QLatin1Char('M') || text[0] == QLatin1Char('m'));
}

int wholeYears(double age) {
  // NaN is the only value unequal to itself. Ages beyond ±1e9 are capped so the int cast stays in
  // range.
  if (!(age == age)) return 0;  // NaN
  const double t = std::trunc(age);
  if (t > 1e9) return 1000000000;
  if (t < -1e9) return -1000000000;
  return static_cast<int>(t);
}

int serviceAgeBracket(int age) {
  if (age <= 18) return 0;
  if (age <= 24) return 1;
  if (age <= 34) return 2;
  if (age <= 44) return 3;
  if (age <= 54) return 4;
  if (age <= 64) return 5;
  return 6;
}

double roundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  // Exactly halfway, the even neighbour wins: 2.5 has floor 2, which is even, and gives 2; 3.5
  // gives 4. For a negative odd floor fmod gives -1, not 0, so -2.5 (floor -3) gives -2.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

Outcome outcomeOf(const QString& status) {
  if (status == QLatin1String("ACREDITADO")) return Outcome::Acreditado;
  if (status == QLatin1String("NO ACREDITADO")) return Outcome::NoAcreditado;
  if (status == QLatin1String("BAJA")) return Outcome::Baja;
  if (status == QLatin1String("CURSO")) return Outcome::Curso;
  return Outcome::Other;
}

}  // namespace tabulex::summary
