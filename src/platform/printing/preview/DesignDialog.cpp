#include "DesignDialog.h"

#include "AcceptCancelButtons.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Dialogs.h"

namespace tabulex {

namespace {

const char* kPartNames[] = {"title", "headers", "cells", "footer"};

QCheckBox* check(const QString& name, const QString& text, bool on) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

}  // namespace

DesignDialog::DesignDialog(const ReportDesign& design, const ReportTitle& title, QWidget* parent)
    : QDialog(parent), design_(design), title_(title) {
  setObjectName(QStringLiteral("DesignDialog"));
  setWindowTitle(QStringLiteral("Diseño del informe"));
  auto* looks = new QGroupBox(QStringLiteral("Fuentes y colores"));
  auto* grid = new QGridLayout(looks);
  addPart(grid, 0, Title, QStringLiteral("Título"));
  addPart(grid, 1, Headers, QStringLiteral("Encabezados de columna"));
  addPart(grid, 2, Cells, QStringLiteral("Celdas"));
  addPart(grid, 3, Footer, QStringLiteral("Pie de la vista"));

  auto* parts = new QGroupBox(QStringLiteral("Partes que se imprimen"));
  auto* partsLayout = new QVBoxLayout(parts);
  printTitle_ = check(QStringLiteral("printTitle"), QStringLiteral("&Título"), design.PrintTitle);
  printHeaders_ = check(QStringLiteral("printHeaders"), QStringLiteral("&Encabezados de columna"), design.PrintHeaders);
  printFooter_ = check(QStringLiteral("printFooter"), QStringLiteral("&Pie de la vista"), design.PrintFooter);
  gridLines_ = check(QStringLiteral("gridLines"), QStringLiteral("&Líneas de la cuadrícula"), design.PrintGridLines);
  everyPage_ = check(QStringLiteral("headersOnEveryPage"), QStringLiteral("Encabezados en &cada página"),
                     design.HeadersOnEveryPage);
  for (QCheckBox* box : {printTitle_, printHeaders_, printFooter_, gridLines_, everyPage_}) partsLayout->addWidget(box);

  auto* widths = new QGroupBox(QStringLiteral("Ancho de las columnas"));
  auto* widthsLayout = new QVBoxLayout(widths);
  screenWidths_ = new QRadioButton(QStringLiteral("Como en la &pantalla"));
  screenWidths_->setObjectName(QStringLiteral("screenWidths"));
  fitWidths_ = new QRadioButton(QStringLiteral("&Ajustadas al ancho de la página"));
  fitWidths_->setObjectName(QStringLiteral("fitWidths"));
  (design.FitColumnsToWidth ? fitWidths_ : screenWidths_)->setChecked(true);
  widthsLayout->addWidget(screenWidths_);
  widthsLayout->addWidget(fitWidths_);

  QDialogButtonBox* buttons = acceptCancelButtons(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(looks);
  layout->addWidget(parts);
  layout->addWidget(widths);
  layout->addWidget(buttons);
}

void DesignDialog::addPart(QGridLayout* grid, int row, Part part, const QString& label) {
  grid->addWidget(new QLabel(label + QLatin1Char(':')), row, 0);
  samples_[part] = new QLabel;
  samples_[part]->setObjectName(QStringLiteral("%1Sample").arg(QLatin1String(kPartNames[part])));
  grid->addWidget(samples_[part], row, 1);
  const QString name = QLatin1String(kPartNames[part]);
  auto* font = new QPushButton(QStringLiteral("Fuente..."));
  font->setObjectName(name + QStringLiteral("Font"));
  connect(font, &QPushButton::clicked, this, [this, part] {
    QFontDialog dialog(fontOf(part), this);
    dialog.setWindowTitle(QStringLiteral("Fuente"));
    if (Dialogs::instance().execModal(&dialog) == QDialog::Accepted) setFont(part, dialog.selectedFont());
  });
  grid->addWidget(font, row, 2);
  if (part != Title) {
    auto* text = new QPushButton(QStringLiteral("Color del texto..."));
    text->setObjectName(name + QStringLiteral("TextColor"));
    connect(text, &QPushButton::clicked, this, [this, part] {
      QColorDialog dialog(this);
      dialog.setWindowTitle(QStringLiteral("Color del texto"));
      if (Dialogs::instance().execModal(&dialog) == QDialog::Accepted) setTextColor(part, dialog.selectedColor());
    });
    grid->addWidget(text, row, 3);
  }
  auto* fill = new QPushButton(QStringLiteral("Color de fondo..."));
  fill->setObjectName(name + QStringLiteral("Fill"));
  connect(fill, &QPushButton::clicked, this, [this, part] {
    QColorDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Color de fondo"));
    if (Dialogs::instance().execModal(&dialog) == QDialog::Accepted) setFill(part, dialog.selectedColor());
  });
  grid->addWidget(fill, row, 4);
  for (auto* button : grid->parentWidget()->findChildren<QPushButton*>()) button->setAutoDefault(false);
  describe(part);
}

QFont DesignDialog::fontOf(Part part) const {
  if (part == Title) return title_.Font;
  const PartStyle& s = part == Headers ? design_.Headers : part == Cells ? design_.Cells : design_.Footer;
  QFont font;
  if (!s.Family.isEmpty()) font.setFamily(s.Family);
  font.setPointSizeF(s.PointSize);
  font.setBold(s.Bold);
  return font;
}

void DesignDialog::describe(Part part) {
  const QFont font = fontOf(part);
  samples_[part]->setText(
      QStringLiteral("%1, %2 pt%3").arg(font.family()).arg(font.pointSizeF()).arg(font.bold() ? ", negrita" : ""));
}

void DesignDialog::setFont(Part part, const QFont& font) {
  if (part == Title) {
    title_.Font = font;
  } else {
    PartStyle& s = part == Headers ? design_.Headers : part == Cells ? design_.Cells : design_.Footer;
    s.Family = font.family();
    s.PointSize = font.pointSizeF() > 0 ? font.pointSizeF() : s.PointSize;
    s.Bold = font.bold();
  }
  describe(part);
}

void DesignDialog::setTextColor(Part part, const QColor& color) {
  if (!color.isValid() || part == Title) return;
  (part == Headers ? design_.Headers : part == Cells ? design_.Cells : design_.Footer).TextColor = color;
}

void DesignDialog::setFill(Part part, const QColor& color) {
  if (!color.isValid()) return;
  if (part == Title) {
    title_.Color = color;
    title_.Transparent = false;
  } else {
    (part == Headers ? design_.Headers : part == Cells ? design_.Cells : design_.Footer).Fill = color;
  }
}

ReportDesign DesignDialog::design() const {
  ReportDesign d = design_;
  d.PrintTitle = printTitle_->isChecked();
  d.PrintHeaders = printHeaders_->isChecked();
  d.PrintFooter = printFooter_->isChecked();
  d.PrintGridLines = gridLines_->isChecked();
  d.HeadersOnEveryPage = everyPage_->isChecked();
  d.FitColumnsToWidth = fitWidths_->isChecked();
  return d;
}

ReportTitle DesignDialog::title() const { return title_; }

}  // namespace tabulex
