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

// Schooling code: empty reads "0", above 8 becomes "8", below 0 becomes "0",
// otherwise the text stays as read. Throws SummaryError for a text that is no
// whole number.
QString normalisedSchooling(const QString& text);
// The schooling level 0..8 that the normalised text stands for.
int schoolingLevel(const QString& text);

// Scholarship percentage: empty reads "0", below 0 becomes "0", above 100
// becomes "100", otherwise the text stays. Throws as above.
QString normalisedScholarship(const QString& text);
// The percentage 0..100 that the normalised text stands for.
int scholarshipPercent(const QString& text);

// Sex code for counting: the text with a-z upper-cased; empty, or not
// beginning with "F" or "M", becomes "F".
QString normalisedSex(const QString& text);
// True when the normalised sex is exactly "M" (the text is "M" or "m").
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
