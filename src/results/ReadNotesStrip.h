#pragma once
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QDialog;
class QToolButton;

namespace tabulex {

namespace data {
class Query;
}

// A strip under the results window's tool bar telling that the tables behind
// the query came with reader notes (a field not read, a code page assumed),
// with the first of them; "Ver avisos" opens a list of all of them that does
// not block the window. Hidden while there is nothing to tell.
class ReadNotesStrip : public QWidget {
  Q_OBJECT
 public:
  explicit ReadNotesStrip(QWidget* parent = nullptr);

  // The notes of the query's result (none for a closed query).
  void showNotesOf(const data::Query& query);
  void setNotes(const QStringList& notes);
  const QStringList& notes() const { return notes_; }

  QToolButton* verAvisos() const { return button_; }
  // The list window, once opened; nullptr before.
  QDialog* listWindow() const { return list_; }

 private:
  void openList();

  QStringList notes_;
  QLabel* label_;
  QToolButton* button_;
  QDialog* list_ = nullptr;
  QListWidget* items_ = nullptr;
};

}  // namespace tabulex
