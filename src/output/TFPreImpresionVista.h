#pragma once
#include <QDialog>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QPushButton;

namespace tabulex {

// The print options dialog (unit UPreImpresionVista): page orientation and
// paper size. "Aceptar" accepts; "Cancelar", Esc and the close box reject.
class TFPreImpresionVista : public QDialog {
  Q_OBJECT
 public:
  explicit TFPreImpresionVista(QWidget* owner = nullptr);

  // Item indexes of the radio groups: RGOri 0 "Horizontal", 1 "Vertical";
  // RGTam 0 "Carta", 1 "Oficio".
  int oriItemIndex() const;
  int tamItemIndex() const;

  QGroupBox* RGOri;
  QGroupBox* RGTam;
  QFrame* Panel1;
  QPushButton* BitBtn2;  // "Aceptar"
  QPushButton* BitBtn1;  // "Cancelar"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QGroupBox* radioGroup(const QString& name, const QString& caption, const QStringList& items, QButtonGroup*& group);

  QButtonGroup* oriItems_ = nullptr;
  QButtonGroup* tamItems_ = nullptr;
};

}  // namespace tabulex
