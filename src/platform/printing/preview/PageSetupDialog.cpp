#include "PageSetupDialog.h"

#include "AcceptCancelButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "Dialogs.h"

namespace tabulex {

namespace {

QDoubleSpinBox* millimetres(const QString& name, int thousandths) {
  auto* box = new QDoubleSpinBox;
  box->setObjectName(name);
  box->setRange(0, 500);
  box->setDecimals(1);
  box->setSingleStep(0.5);
  box->setSuffix(QStringLiteral(" mm"));
  box->setValue(thousandths / 1000.0);
  return box;
}

int thousandths(const QDoubleSpinBox* box) { return static_cast<int>(std::lround(box->value() * 1000)); }

}  // namespace

PageSetupDialog::PageSetupDialog(const PrinterPage& page, const QList<QPageSize>& printerPapers, Check check,
                                 QWidget* parent)
    : QDialog(parent), initial_(page), check_(std::move(check)) {
  setObjectName(QStringLiteral("PageSetupDialog"));
  setWindowTitle(QStringLiteral("Configurar página"));
  auto* tabs = new QTabWidget;

  // Page: paper, orientation, scaling, shading.
  auto* pageTab = new QWidget;
  auto* pageForm = new QFormLayout(pageTab);
  paper_ = new QComboBox;
  paper_->setObjectName(QStringLiteral("paper"));
  const auto addPaper = [this](const QString& name, int code) {
    if (code > 0 && paper_->findData(code) < 0) paper_->addItem(name, code);
  };
  addPaper(QStringLiteral("Carta"), PrinterPage::kLetter);
  addPaper(QStringLiteral("Oficio"), PrinterPage::kLegal);
  addPaper(QStringLiteral("A4"), PrinterPage::kA4);
  for (const QPageSize& size : printerPapers) addPaper(size.name(), size.windowsId());
  addPaper(QPageSize(QPageSize::id(page.DMPaper)).name(), page.DMPaper);
  paper_->setCurrentIndex(std::max(0, paper_->findData(page.DMPaper)));
  pageForm->addRow(QStringLiteral("&Papel:"), paper_);

  auto* orientation = new QHBoxLayout;
  portrait_ = new QRadioButton(QStringLiteral("&Vertical"));
  portrait_->setObjectName(QStringLiteral("portrait"));
  landscape_ = new QRadioButton(QStringLiteral("&Horizontal"));
  landscape_->setObjectName(QStringLiteral("landscape"));
  (page.Orientation == poLandscape ? landscape_ : portrait_)->setChecked(true);
  orientation->addWidget(portrait_);
  orientation->addWidget(landscape_);
  pageForm->addRow(QStringLiteral("Orientación:"), orientation);

  auto* scaling = new QGroupBox(QStringLiteral("Escala"));
  auto* scalingGrid = new QGridLayout(scaling);
  adjust_ = new QRadioButton(QStringLiteral("&Ajustar al"));
  adjust_->setObjectName(QStringLiteral("adjust"));
  percent_ = new QSpinBox;
  percent_->setObjectName(QStringLiteral("percent"));
  percent_->setRange(10, 400);
  percent_->setSuffix(QStringLiteral(" % del tamaño normal"));
  percent_->setValue(page.ScaleFactor);
  fit_ = new QRadioButton(QStringLiteral("Ajustar a&"));
  fit_->setObjectName(QStringLiteral("fit"));
  pagesWide_ = new QSpinBox;
  pagesWide_->setObjectName(QStringLiteral("pagesWide"));
  pagesWide_->setRange(1, 99);
  pagesWide_->setSuffix(QStringLiteral(" página(s) de ancho"));
  pagesWide_->setValue(page.FitToPagesWide);
  (page.ScaleMode == smFitToPagesWide ? fit_ : adjust_)->setChecked(true);
  scalingGrid->addWidget(adjust_, 0, 0);
  scalingGrid->addWidget(percent_, 0, 1);
  scalingGrid->addWidget(fit_, 1, 0);
  scalingGrid->addWidget(pagesWide_, 1, 1);
  pageForm->addRow(scaling);

  gray_ = new QCheckBox(QStringLiteral("Imprimir en &escala de grises"));
  gray_->setObjectName(QStringLiteral("grayShading"));
  gray_->setChecked(page.GrayShading);
  pageForm->addRow(gray_);
  tabs->addTab(pageTab, QStringLiteral("Página"));

  // Margins.
  auto* marginTab = new QWidget;
  auto* marginForm = new QFormLayout(marginTab);
  const int values[4] = {page.Margins.Left, page.Margins.Top, page.Margins.Right, page.Margins.Bottom};
  const char* names[4] = {"marginLeft", "marginTop", "marginRight", "marginBottom"};
  const char* labels[4] = {"&Izquierdo:", "&Superior:", "&Derecho:", "In&ferior:"};
  for (int i = 0; i < 4; ++i) {
    margins_[i] = millimetres(QString::fromLatin1(names[i]), values[i]);
    marginForm->addRow(QString::fromUtf8(labels[i]), margins_[i]);
  }
  header_ = millimetres(QStringLiteral("headerDistance"), page.Header);
  footer_ = millimetres(QStringLiteral("footerDistance"), page.Footer);
  marginForm->addRow(QStringLiteral("&Encabezado (desde el borde):"), header_);
  marginForm->addRow(QStringLiteral("&Pie (desde el borde):"), footer_);
  tabs->addTab(marginTab, QStringLiteral("Márgenes"));

  // Header and footer texts.
  auto* titlesTab = new QWidget;
  auto* titles = new QGridLayout(titlesTab);
  titles->addWidget(new QLabel(QStringLiteral("Izquierda")), 0, 1);
  titles->addWidget(new QLabel(QStringLiteral("Centro")), 0, 2);
  titles->addWidget(new QLabel(QStringLiteral("Derecha")), 0, 3);
  titles->addWidget(new QLabel(QStringLiteral("Encabezado:")), 1, 0);
  titles->addWidget(new QLabel(QStringLiteral("Pie:")), 2, 0);
  const QString h[3] = {page.PageHeader.LeftTitle, page.PageHeader.CenterTitle, page.PageHeader.RightTitle};
  const QString f[3] = {page.PageFooter.LeftTitle, page.PageFooter.CenterTitle, page.PageFooter.RightTitle};
  const char* sides[3] = {"Left", "Center", "Right"};
  for (int i = 0; i < 3; ++i) {
    headerTitles_[i] = titleEdit(QStringLiteral("header") + QLatin1String(sides[i]), h[i]);
    footerTitles_[i] = titleEdit(QStringLiteral("footer") + QLatin1String(sides[i]), f[i]);
    titles->addWidget(headerTitles_[i], 1, i + 1);
    titles->addWidget(footerTitles_[i], 2, i + 1);
  }
  // The placeholders, put where the cursor was in the last text edited.
  auto* insert = new QHBoxLayout;
  insert->addWidget(new QLabel(QStringLiteral("Insertar:")));
  const std::pair<const char*, const char*> fields[] = {
      {"Fecha y hora", "[Date & Time Printed]"}, {"Nº de página", "[Page #]"}, {"Total de páginas", "[Total Pages]"}};
  for (const auto& [label, placeholder] : fields) {
    auto* button = new QPushButton(QString::fromUtf8(label));
    button->setAutoDefault(false);
    const QString text = QString::fromLatin1(placeholder);
    connect(button, &QPushButton::clicked, this, [this, text] {
      if (lastTitle_) lastTitle_->insert(text);
    });
    insert->addWidget(button);
  }
  insert->addStretch();
  titles->addLayout(insert, 3, 0, 1, 4);
  titles->setRowStretch(4, 1);
  tabs->addTab(titlesTab, QStringLiteral("Encabezado y pie"));

  QDialogButtonBox* buttons = acceptCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
}

QLineEdit* PageSetupDialog::titleEdit(const QString& name, const QString& text) {
  auto* edit = new QLineEdit(text);
  edit->setObjectName(name);
  connect(edit, &QLineEdit::cursorPositionChanged, this, [this, edit] { lastTitle_ = edit; });
  connect(edit, &QLineEdit::textEdited, this, [this, edit] { lastTitle_ = edit; });
  return edit;
}

PrinterPage PageSetupDialog::page() const {
  PrinterPage page = initial_;
  page.DMPaper = paper_->currentData().toInt();
  page.Orientation = landscape_->isChecked() ? poLandscape : poPortrait;
  page.Margins = {thousandths(margins_[0]), thousandths(margins_[1]), thousandths(margins_[2]),
                  thousandths(margins_[3])};
  page.Header = thousandths(header_);
  page.Footer = thousandths(footer_);
  page.PageHeader = {headerTitles_[0]->text(), headerTitles_[1]->text(), headerTitles_[2]->text()};
  page.PageFooter = {footerTitles_[0]->text(), footerTitles_[1]->text(), footerTitles_[2]->text()};
  page.ScaleMode = fit_->isChecked() ? smFitToPagesWide : smAdjustTo;
  page.ScaleFactor = percent_->value();
  page.FitToPagesWide = pagesWide_->value();
  page.GrayShading = gray_->isChecked();
  return page;
}

void PageSetupDialog::accept() {
  const QString refusal = check_ ? check_(page()) : QString();
  if (!refusal.isEmpty()) {
    Dialogs::instance().warning(this, refusal);
    return;
  }
  QDialog::accept();
}

}  // namespace tabulex
