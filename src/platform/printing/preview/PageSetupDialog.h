#pragma once
#include <QDialog>
#include <functional>

#include "PrinterPage.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tabulex {

// "Configurar página": paper, orientation, margins and header/footer
// distances in mm, the page header and footer texts, scaling and gray
// shading. "Aceptar" asks `check` about the set-up first; a set-up it
// refuses (its message) is shown as a warning and the dialog stays open.
class PageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  using Check = std::function<QString(const PrinterPage&)>;  // empty: accepted

  PageSetupDialog(const PrinterPage& page, const QList<QPageSize>& printerPapers, Check check,
                  QWidget* parent = nullptr);

  // The set-up as the dialog's fields say now.
  PrinterPage page() const;

  void accept() override;

 private:
  QLineEdit* titleEdit(const QString& name, const QString& text);

  PrinterPage initial_;
  Check check_;
  QComboBox* paper_;
  QRadioButton* portrait_;
  QRadioButton* landscape_;
  QDoubleSpinBox* margins_[4];
  QDoubleSpinBox* header_;
  QDoubleSpinBox* footer_;
  QLineEdit* headerTitles_[3];
  QLineEdit* footerTitles_[3];
  QLineEdit* lastTitle_ = nullptr;
  QRadioButton* adjust_;
  QSpinBox* percent_;
  QRadioButton* fit_;
  QSpinBox* pagesWide_;
  QCheckBox* gray_;
};

}  // namespace tabulex
