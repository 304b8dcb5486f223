#pragma once
#include <QDialog>

#include "ReportDesign.h"
#include "ReportTitle.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QRadioButton;

namespace tabulex {

// "Diseño del informe" (the grid link's designer): fonts and colours of the
// title, column headers, cells and footer strip; which parts print; column
// widths as on screen or fitted to the page; headers on every page or only
// on the first row of pages.
class DesignDialog : public QDialog {
  Q_OBJECT
 public:
  enum Part { Title, Headers, Cells, Footer };

  DesignDialog(const ReportDesign& design, const ReportTitle& title, QWidget* parent = nullptr);

  ReportDesign design() const;
  ReportTitle title() const;

  // What the font and colour buttons set (after their dialogs).
  void setFont(Part part, const QFont& font);
  void setTextColor(Part part, const QColor& color);
  void setFill(Part part, const QColor& color);

 private:
  void addPart(QGridLayout* grid, int row, Part part, const QString& label);
  void describe(Part part);
  QFont fontOf(Part part) const;

  ReportDesign design_;
  ReportTitle title_;
  QLabel* samples_[4] = {};
  QCheckBox* printTitle_;
  QCheckBox* printHeaders_;
  QCheckBox* printFooter_;
  QCheckBox* gridLines_;
  QRadioButton* screenWidths_;
  QRadioButton* fitWidths_;
  QCheckBox* everyPage_;
};

}  // namespace tabulex
