/*
 * Checks the summary rules one function at a time with tables of inputs and expected outputs. The
 * tables cover the service type and its name from course code and type, age brackets after
 * truncation to whole years, clamping of schooling and scholarship, strict integer parsing, sex,
 * half-to-even rounding of hours and exact matching of outcomes. Each loop uses SCOPED_TRACE or
 * streams its input, so a failure names its case.
 */
#include <gtest/gtest.h>

#include "Convert.h"
#include "SummaryError.h"
#include "SummaryRules.h"

using namespace tabulex;
using namespace tabulex::summary;

TEST(SummaryRules, ServiceTypeTakesTheFirstRuleThatHolds) {
  struct Case {
    const char* code;
    qint64 type;
    int service;
    // Each case gives a code, a TipoCurso, the expected service and its name. XCCO12 gives 1 with
    // type 2, 5 with type 1, and 6 with type 0 or 3, while xcco12 gives 6, so codes are matched
    // with case.
    const char* name;
  } cases[] = {
      {"XCCO12", 2, 1, "TRADICIONAL"}, {"xcco12", 2, 6, "CE"},   {"AEBC9", 2, 2, "EBC"},
      {"CCOEBC", 4, 3, "ROCOTRAD"},    {"EBCCCO", 2, 1, "TRADICIONAL"}, {"ZEBC", 4, 4, "ROCBOEBC"},
      {"XCCO12", 1, 5, "CAE"},         {"ZEBC", 1, 5, "CAE"},   {"XCCO12", 0, 6, "CE"},
      {"XCCO12", 3, 6, "CE"},          {"", 2, 6, "CE"},        {"xebc", 4, 6, "CE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + std::string(" type ") + std::to_string(c.type));
    const int t = serviceType(QString::fromLatin1(c.code), c.type);
    EXPECT_EQ(t, c.service);
    EXPECT_EQ(serviceName(t), QString::fromLatin1(c.name));
  }
}

TEST(SummaryRules, AgeBracketsAtTheirEdges) {
  // wholeYears truncates first, so 18.99 stays in bracket 0 and 24.9 in bracket 1; negative ages
  // fall in bracket 0.
  const std::pair<double, int> cases[] = {{-3, 0},  {0, 0},   {18, 0},  {18.99, 0}, {19, 1}, {24, 1},
                                          {24.9, 1}, {25, 2}, {34, 2},  {35, 3},    {44, 3}, {45, 4},
                                          {54, 4},  {55, 5},  {64, 5},  {64.99, 5}, {65, 6}, {120, 6}};
  for (auto [age, bracket] : cases) {
    SCOPED_TRACE(age);
    EXPECT_EQ(serviceAgeBracket(wholeYears(age)), bracket);
  }
  EXPECT_EQ(wholeYears(17.9), 17);
  EXPECT_EQ(wholeYears(-0.5), 0);   // toward zero, not down
  EXPECT_EQ(wholeYears(-1.5), -1);
}

TEST(SummaryRules, SchoolingAndScholarshipNormalisation) {
  // Levels above 8 clamp to 8 and negative levels to 0; an empty text counts as 0, and a leading
  // space, leading zero or plus sign is accepted.
  const std::pair<const char*, int> schooling[] = {{"12", 8}, {"9", 8},  {"8", 8},   {"-1", 0}, {"", 0},
                                                   {"0", 0},  {"3", 3},  {"03", 3}, {" 5", 5}, {"+2", 2}};
  for (auto [in, level] : schooling) EXPECT_EQ(schoolingLevel(QString::fromLatin1(in)), level) << in;
  // Percents clamp into 0 to 100, and an empty text counts as 0.
  const std::pair<const char*, int> becas[] = {{"150", 100}, {"101", 100}, {"100", 100}, {"-5", 0},
                                               {"", 0},      {"0", 0},     {"1", 1},     {"50", 50}};
  for (auto [in, pct] : becas) EXPECT_EQ(scholarshipPercent(QString::fromLatin1(in)), pct) << in;
}

TEST(SummaryRules, TextsThatAreNoWholeNumberFailWithTheConversionMessage) {
  // These are rejected: trailing spaces, decimals, a lone or doubled sign, symbols, hex, values
  // past the 32-bit range and a non-ASCII digit.
  for (const char* bad : {"A", "3 ", "1.5", " ", "+", "--1", "$8", "0x8", "99999999999", "٣"}) {
    SCOPED_TRACE(bad);
    const QString text = QString::fromUtf8(bad);
    try {
      schoolingLevel(text);
      ADD_FAILURE() << "accepted";
    } catch (const ConvertError& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    EXPECT_THROW(scholarshipPercent(text), ConvertError);
  }
  // The limits are those of a 32-bit int, and leading spaces are accepted.
  EXPECT_EQ(strToInt(QStringLiteral("  -2147483648")), INT32_MIN);
  EXPECT_EQ(strToInt(QStringLiteral("2147483647")), INT32_MAX);
  EXPECT_THROW(strToInt(QStringLiteral("2147483648")), ConvertError);
}

TEST(SummaryRules, SexForCounting) {
  // Only a single M or m counts as male; a padded, doubled or spelled-out M does not.
  const std::pair<const char*, bool> cases[] = {{"M", true},  {"m", true},         {"F", false},
                                                {"f", false}, {"", false},          {"X", false},
                                                {"MASCULINO", false}, {"masculino", false}, {" M", false},
                                                {"MM", false}};
  for (auto [in, male] : cases) EXPECT_EQ(isMale(QString::fromLatin1(in)), male) << in;
}

TEST(SummaryRules, HoursRoundHalfToEven) {
  // Halves go to the even neighbour (40.5 gives 40, 41.5 gives 42, -1.5 gives -2), and other
  // values go to the nearest whole number.
  const std::pair<double, double> cases[] = {{40.5, 40}, {41.5, 42}, {40.49, 40}, {40.51, 41},
                                             {0.5, 0},   {-0.5, 0},  {-1.5, -2},  {7, 7}};
  for (auto [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(roundHalfEven(in), out);
  }
}

TEST(SummaryRules, OutcomesCompareExactly) {
  EXPECT_EQ(outcomeOf(QStringLiteral("ACREDITADO")), Outcome::Acreditado);
  EXPECT_EQ(outcomeOf(QStringLiteral("NO ACREDITADO")), Outcome::NoAcreditado);
  EXPECT_EQ(outcomeOf(QStringLiteral("BAJA")), Outcome::Baja);
  EXPECT_EQ(outcomeOf(QStringLiteral("CURSO")), Outcome::Curso);
  // Only the four exact upper-case texts match; other case, a trailing space or extra words give
  // Other.
  for (const char* other : {"acreditado", "", "ACREDITADO ", "Baja", "EN CURSO"}) {
    EXPECT_EQ(outcomeOf(QString::fromLatin1(other)), Outcome::Other) << other;
  }
}
