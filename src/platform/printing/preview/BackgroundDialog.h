#pragma once
#include <QDialog>

#include "PageBackground.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tabulex {

// "Fondo de página": none, a colour, a picture (PNG or JPEG; centred,
// stretched or tiled) or a watermark text at an angle.
class BackgroundDialog : public QDialog {
  Q_OBJECT
 public:
  explicit BackgroundDialog(const PageBackground& background, QWidget* parent = nullptr);

  PageBackground background() const;
  // Reads a picture file for the background; a file that is not a PNG or JPEG
  // picture is refused with a warning naming it.
  bool loadPicture(const QString& path);
  void chooseColor(const QColor& color);

 private:
  void updateSwatch();

  PageBackground value_;
  QRadioButton* none_;
  QRadioButton* color_;
  QRadioButton* picture_;
  QRadioButton* watermark_;
  QLabel* swatch_;
  QLabel* pictureName_;
  QComboBox* mode_;
  QLineEdit* text_;
  QSpinBox* angle_;
};

}  // namespace tabulex
