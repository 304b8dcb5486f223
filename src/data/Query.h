#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "Dataset.h"
#include "QueryField.h"
#include "ResultSet.h"

namespace tabulex::data {

// A query of the session named by SessionName over the tables of the folder
// DatabaseName. Open runs the SQL text through the engine; the result is then
// a read-only Dataset with a cursor (First, Next, Eof) and typed fields.
class Query : public Dataset {
  Q_OBJECT
 public:
  explicit Query(QObject* parent = nullptr);
  ~Query() override;

  void setSessionName(const QString& name) { sessionName_ = name; }
  QString SessionName() const { return sessionName_; }
  // Only while closed.
  void setDatabaseName(const QString& folder);
  QString DatabaseName() const { return databaseName_; }

  // Replacing the text closes an open query.
  void setSql(const QStringList& lines);
  const QStringList& SQL() const { return sql_; }
  QString sqlText() const;  // lines joined by line breaks

  void Open();   // throws engine::EngineError or DataError
  void Close();
  bool Active() const { return result_ != nullptr; }

  void First();
  void Next();
  bool Eof() const;
  int RecNo() const { return cursor_; }
  int RecordCount() const;  // throws DataError on a closed query

  // Case-insensitive; nullptr when the result has no such column.
  QueryField* FieldByName(const QString& name);
  const std::vector<QueryField>& Fields() const { return fields_; }

  // Dataset
  bool isActive() const override { return Active(); }
  int fieldCount() const override;
  FieldDef field(int index) const override;
  int rowCount() const override;
  bool isNull(int row, int field) const override;
  QVariant value(int row, int field) const override;
  QString displayText(int row, int field) const override;
  bool cellValue(int row, int field, CellValue& out) const override;

  // The engine's result, for readers that want the columns directly.
  std::shared_ptr<const engine::ResultSet> result() const { return result_; }

 private:
  const QString& decodedText(int row, int field) const;
  void requireOpen(const char* operation) const;

  QString sessionName_;
  QString databaseName_;
  QStringList sql_;
  std::shared_ptr<const engine::ResultSet> result_;
  std::vector<FieldDef> defs_;
  std::vector<QueryField> fields_;
  // Text columns: the dictionary decoded to QString once, on first use.
  mutable std::vector<std::vector<QString>> decoded_;
  int cursor_ = 0;
};

}  // namespace tabulex::data
