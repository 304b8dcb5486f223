#include "BackgroundDialog.h"

#include "AcceptCancelButtons.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Dialogs.h"

namespace tabulex {

BackgroundDialog::BackgroundDialog(const PageBackground& background, QWidget* parent)
    : QDialog(parent), value_(background) {
  setObjectName(QStringLiteral("BackgroundDialog"));
  setWindowTitle(QStringLiteral("Fondo de página"));
  auto* grid = new QGridLayout;
  none_ = new QRadioButton(QStringLiteral("&Ninguno"));
  none_->setObjectName(QStringLiteral("none"));
  color_ = new QRadioButton(QStringLiteral("&Color"));
  color_->setObjectName(QStringLiteral("color"));
  picture_ = new QRadioButton(QStringLiteral("&Imagen"));
  picture_->setObjectName(QStringLiteral("picture"));
  watermark_ = new QRadioButton(QStringLiteral("&Marca de agua"));
  watermark_->setObjectName(QStringLiteral("watermark"));
  QRadioButton* kinds[] = {none_, color_, picture_, watermark_};
  kinds[background.Kind]->setChecked(true);

  swatch_ = new QLabel;
  swatch_->setFixedSize(40, 20);
  auto* pickColor = new QPushButton(QStringLiteral("Elegir color..."));
  pickColor->setObjectName(QStringLiteral("pickColor"));
  pickColor->setAutoDefault(false);
  connect(pickColor, &QPushButton::clicked, this, [this] {
    QColorDialog dialog(value_.Color, this);
    dialog.setWindowTitle(QStringLiteral("Color del fondo"));
    if (Dialogs::instance().execModal(&dialog) == QDialog::Accepted) chooseColor(dialog.selectedColor());
  });

  pictureName_ =
      new QLabel(value_.Picture.isEmpty() ? QStringLiteral("(ninguna)") : QStringLiteral("(imagen cargada)"));
  pictureName_->setObjectName(QStringLiteral("pictureName"));
  auto* pickPicture = new QPushButton(QStringLiteral("Elegir imagen..."));
  pickPicture->setObjectName(QStringLiteral("pickPicture"));
  pickPicture->setAutoDefault(false);
  connect(pickPicture, &QPushButton::clicked, this, [this] {
    const QString path = Dialogs::instance().openFileName(this);
    if (!path.isEmpty()) loadPicture(path);
  });
  mode_ = new QComboBox;
  mode_->setObjectName(QStringLiteral("pictureMode"));
  mode_->addItems({QStringLiteral("Centrada"), QStringLiteral("Estirada"), QStringLiteral("En mosaico")});
  mode_->setCurrentIndex(background.Mode);

  text_ = new QLineEdit(background.WatermarkText.isEmpty() ? QStringLiteral("BORRADOR") : background.WatermarkText);
  text_->setObjectName(QStringLiteral("watermarkText"));
  angle_ = new QSpinBox;
  angle_->setObjectName(QStringLiteral("watermarkAngle"));
  angle_->setRange(-90, 90);
  angle_->setSuffix(QStringLiteral("°"));
  angle_->setValue(background.WatermarkAngle);

  grid->addWidget(none_, 0, 0);
  grid->addWidget(color_, 1, 0);
  grid->addWidget(swatch_, 1, 1);
  grid->addWidget(pickColor, 1, 2);
  grid->addWidget(picture_, 2, 0);
  grid->addWidget(pictureName_, 2, 1);
  grid->addWidget(pickPicture, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("Posición:")), 3, 1);
  grid->addWidget(mode_, 3, 2);
  grid->addWidget(watermark_, 4, 0);
  grid->addWidget(text_, 4, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Ángulo:")), 5, 1);
  grid->addWidget(angle_, 5, 2);

  QDialogButtonBox* buttons = acceptCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  updateSwatch();
}

void BackgroundDialog::updateSwatch() {
  swatch_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(value_.Color.name()));
}

void BackgroundDialog::chooseColor(const QColor& color) {
  if (!color.isValid()) return;
  value_.Color = color;
  color_->setChecked(true);
  updateSwatch();
}

bool BackgroundDialog::loadPicture(const QString& path) {
  QFile file(path);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  const QByteArray format = QImageReader::imageFormat(path);
  QString reason;
  if (!file.isOpen()) {
    reason = file.errorString();
  } else if (format != "png" && format != "jpeg") {
    reason = QStringLiteral("no es una imagen PNG ni JPEG");
  } else if (QImage::fromData(bytes).isNull()) {
    reason = QStringLiteral("la imagen está dañada");
  }
  if (!reason.isEmpty()) {
    Dialogs::instance().warning(this, QStringLiteral("No se puede usar la imagen %1: %2").arg(path, reason));
    return false;
  }
  value_.Picture = bytes;
  pictureName_->setText(QFileInfo(path).fileName());
  picture_->setChecked(true);
  return true;
}

PageBackground BackgroundDialog::background() const {
  PageBackground b = value_;
  b.Kind = none_->isChecked()      ? bkNone
           : color_->isChecked()   ? bkColor
           : picture_->isChecked() ? bkPicture
                                   : bkWatermark;
  b.Mode = static_cast<PictureMode>(mode_->currentIndex());
  b.WatermarkText = text_->text();
  b.WatermarkAngle = angle_->value();
  return b;
}

}  // namespace tabulex
