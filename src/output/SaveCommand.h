#pragma once
#include <QString>
#include <functional>

#include "GridContent.h"

class QWidget;

namespace tabulex {

// "Guardar vista" and "Guardar selección" of the results window: asks for a
// file name and type in the save dialog and writes the active page's grid
// with the grid export. Keeps no state between saves but the folder of the
// last one, where the next dialog opens.
class SaveCommand {
 public:
  // The type list of the save dialog; type 3 ("Excel XLS") is preselected.
  static const QString kFileTypes;
  static constexpr int kDefaultType = 3;

  // What the active page offers. Both empty on a page without a grid
  // ("Codigo"): the dialog still opens, nothing is written.
  struct ActiveGrid {
    std::function<GridContent()> shownRows;     // every row the view shows, in view order
    std::function<GridContent()> selectedRows;  // the selected rows, in view order
  };

  // The arguments of the grid export for one type of the list.
  struct ExportCall {
    bool expand = true;
    bool nativeFormat = false;
    QString separator;
    QString beginString;
    QString endString;
    QString fileExtension;
  };

  explicit SaveCommand(QWidget* parent = nullptr) : parent_(parent) {}

  // The folder of this window's last confirmed save, where the next save
  // dialog opens (empty before the first).
  const QString& lastFolder() const { return lastFolder_; }

  // Proposes `V_archivo` with type "Excel XLS"; on confirmation writes every
  // row the view shows (`V_todos` true) or the selected rows (false; every
  // shown row when none is selected) to the chosen path, with the chosen
  // type's extension; the file appears whole or not at all. Our temporary
  // files older than a day in that folder (left by a crash) are removed
  // first. Errors (a file that cannot be created) propagate.
  void GuardarRegistrosDxDbGrid(const QString& V_archivo, bool V_todos, const ActiveGrid& grid) const;

  // The dialog's type-change handler: `fileName` with the extension of type
  // `filterIndex` (1-based); unchanged for an index outside the list.
  static QString SaveDialog1TypeChange(int filterIndex, const QString& fileName);

  // The export arguments of type `filterIndex` (1-based); false when the
  // index is outside the list.
  static bool exportCallFor(int filterIndex, ExportCall& call);

 private:
  QWidget* parent_;
  mutable QString lastFolder_;
};

}  // namespace tabulex
