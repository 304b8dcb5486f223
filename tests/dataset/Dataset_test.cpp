#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "Dataset.h"
#include "FormatSettings.h"
#include "MemTable.h"

using namespace tabulex;

TEST(FormatDisplay, OneRulePerType) {
  FormatSettings::setDateSeparator('/');
  struct Case {
    QVariant value;
    FieldType type;
    QString text;
  } cases[] = {
      {QVariant(), FieldType::Integer, ""},
      {QVariant(), FieldType::Text, ""},
      {QVariant::fromValue<qint64>(-42), FieldType::Integer, "-42"},
      {QVariant::fromValue<qint64>(7), FieldType::SmallInt, "7"},
      {0.1 + 0.2, FieldType::Float, "0.3"},
      {1.0 / 3.0, FieldType::Float, "0.333333333333333"},
      {40.0, FieldType::Float, "40"},
      {QDate(2015, 9, 1), FieldType::Date, "01/09/2015"},
      {QTime(7, 5, 3), FieldType::Time, "07:05:03"},
      {QDateTime(QDate(2015, 12, 31), QTime(23, 0, 9)), FieldType::DateTime, "31/12/2015 23:00:09"},
      {true, FieldType::Boolean, "True"},
      {false, FieldType::Boolean, "False"},
      {QString("Año"), FieldType::Text, "Año"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatDisplay(c.value, c.type), c.text) << c.text.toStdString();

  FormatSettings::setDateSeparator('-');
  EXPECT_EQ(formatDisplay(QDate(2015, 9, 1), FieldType::Date), "01-09-2015");
  FormatSettings::setDateSeparator('/');
}

TEST(DatasetFields, FieldIndexIgnoresCaseAndDisplayTextFollowsType) {
  MemTable t;
  t.addField("Fecha", FieldType::Date);
  t.addField("Edad", FieldType::Float);
  t.open();
  t.Append();
  t.FieldByName("FECHA").SetAsString("5/1/2016");
  t.FieldByName("edad").SetAsFloat(18.99);
  t.Post();
  EXPECT_EQ(t.fieldIndex("fecha"), 0);
  EXPECT_EQ(t.fieldIndex("EDAD"), 1);
  EXPECT_EQ(t.fieldIndex("Nada"), -1);
  EXPECT_EQ(t.displayText(0, 0), "05/01/2016");
  EXPECT_EQ(t.displayText(0, 1), "18.99");
  EXPECT_EQ(t.value(0, 0).toDate(), QDate(2016, 1, 5));
}
