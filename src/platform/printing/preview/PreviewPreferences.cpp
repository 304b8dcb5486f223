#include "PreviewPreferences.h"

#include "AcceptCancelButtons.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialogs.h"

namespace tabulex {

PreviewPreferences& PreviewPreferences::current() {
  static PreviewPreferences preferences;
  return preferences;
}

PreferencesDialog::PreferencesDialog(const PreviewPreferences& preferences, QWidget* parent)
    : QDialog(parent), value_(preferences) {
  setObjectName(QStringLiteral("PreferencesDialog"));
  setWindowTitle(QStringLiteral("Preferencias de la vista preliminar"));
  auto* form = new QFormLayout;
  units_ = new QComboBox;
  units_->setObjectName(QStringLiteral("units"));
  units_->addItems({QStringLiteral("Milímetros"), QStringLiteral("Pulgadas")});
  units_->setCurrentIndex(preferences.Inches ? 1 : 0);
  form->addRow(QStringLiteral("&Unidades:"), units_);
  show_ = new QCheckBox(QStringLiteral("&Mostrar las líneas de los márgenes"));
  show_->setObjectName(QStringLiteral("showMargins"));
  show_->setChecked(preferences.ShowMargins);
  form->addRow(show_);
  auto* color = new QPushButton(QStringLiteral("&Color de los márgenes..."));
  color->setObjectName(QStringLiteral("marginColor"));
  color->setAutoDefault(false);
  connect(color, &QPushButton::clicked, this, [this] {
    QColorDialog dialog(value_.MarginColor, this);
    dialog.setWindowTitle(QStringLiteral("Color de los márgenes"));
    if (Dialogs::instance().execModal(&dialog) == QDialog::Accepted) chooseColor(dialog.selectedColor());
  });
  form->addRow(color);
  zoom_ = new QComboBox;
  zoom_->setObjectName(QStringLiteral("openZoom"));
  zoom_->addItem(QStringLiteral("Página completa"), -1);
  zoom_->addItem(QStringLiteral("Ancho de página"), -2);
  for (int z : {50, 75, 100, 150, 200}) zoom_->addItem(QStringLiteral("%1%").arg(z), z);
  zoom_->setCurrentIndex(std::max(0, zoom_->findData(preferences.OpenZoom)));
  form->addRow(QStringLiteral("&Zoom al abrir:"), zoom_);

  QDialogButtonBox* buttons = acceptCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void PreferencesDialog::chooseColor(const QColor& color) {
  if (color.isValid()) value_.MarginColor = color;
}

PreviewPreferences PreferencesDialog::preferences() const {
  PreviewPreferences p = value_;
  p.Inches = units_->currentIndex() == 1;
  p.ShowMargins = show_->isChecked();
  p.OpenZoom = zoom_->currentData().toInt();
  return p;
}

}  // namespace tabulex
