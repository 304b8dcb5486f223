#pragma once
#include <QString>

namespace tabulex::summary {

// The record-level rules of the summary run, free of tables so that each can
// be checked on its own.

// Service type 1..6 of a course code and course type; the first rule that
// holds decides ("contains" is case-sensitive).
int serviceType(const QString& courseCode, qint64 courseType);
// "TRADICIONAL", "EBC", "ROCOTRAD", "ROCBOEBC", "CAE", "CE".
QString serviceName(int serviceType);

// Schooling level 0..8 of a schooling code: empty reads 0, above 8 counts as
// 8, below 0 as 0. A text such as "03" or " 3" stands for its value. Throws
// SummaryError for a text that is no whole number.
int schoolingLevel(const QString& text);

// Scholarship percentage 0..100: empty reads 0, below 0 counts as 0, above
// 100 as 100. Throws as above.
int scholarshipPercent(const QString& text);

// The sex code counts as male when, with a-z upper-cased, it is exactly "M"
// (so "M" or "m"); any other text, empty or "MASCULINO" included, is female.
bool isMale(const QString& text);

// The age in whole years: the value cut toward zero (17.9 gives 17).
int wholeYears(double age);

// Age bracket of the services table: 0 "18oMenos", 1 "19-24", 2 "25-34",
// 3 "35-44", 4 "45-54", 5 "55-64", 6 "65oMas".
int serviceAgeBracket(int age);
constexpr int kServiceAgeBrackets = 7;

// Hours stored as a whole number: nearest integer, halves to the even one.
double roundHalfEven(double value);

// The student's outcome; the texts compare exactly, with case.
enum class Outcome { Other, Acreditado, NoAcreditado, Baja, Curso };
Outcome outcomeOf(const QString& status);

}  // namespace tabulex::summary
