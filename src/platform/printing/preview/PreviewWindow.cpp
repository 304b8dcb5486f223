#include "PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "BackgroundDialog.h"
#include "DesignDialog.h"
#include "Dialogs.h"
#include "ErrorReport.h"
#include "GridReportLink.h"
#include "OutputProgress.h"
#include "PageGeometry.h"
#include "PageSetupDialog.h"
#include "PageView.h"
#include "PreviewHelp.h"
#include "PreviewPreferences.h"
#include "PrintStyles.h"
#include "PrintingError.h"
#include "ReportFile.h"
#include "ReportLink.h"
#include "ReportOutput.h"
#include "ReportPages.h"
#include "TextTable.h"
#include "ThumbnailModel.h"

namespace tabulex {

namespace {

// A file name made of the report's name: characters no file system takes
// (the date separator among them) become hyphens.
QString fileNameOf(const QString& name) {
  QString clean;
  for (const QChar c : name) clean += QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32 ? QChar('-') : c;
  clean = clean.simplified();
  return clean.isEmpty() ? QStringLiteral("Informe") : clean;
}

}  // namespace

QString& PreviewWindow::lastPdfFolder() {
  static QString folder;
  return folder;
}

PreviewWindow::PreviewWindow(ReportLink& link, QPrinter& printer, QWidget* parent)
    : QDialog(parent), link_(link), printer_(printer) {
  setObjectName(QStringLiteral("PreviewWindow"));
  setWindowTitle(QStringLiteral("Vista preliminar"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  setSizeGripEnabled(true);

  auto* bar = new QToolBar;
  bar->setObjectName(QStringLiteral("PreviewToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addCommand(bar, QStringLiteral("print"), QStringLiteral("Imprimir..."), QStringLiteral("Imprimir el informe"),
             QKeySequence::Print);
  connect(action(QStringLiteral("print")), &QAction::triggered, this, &PreviewWindow::printReport);
  addCommand(bar, QStringLiteral("pdf"), QStringLiteral("PDF..."), QStringLiteral("Guardar el informe como PDF"));
  connect(action(QStringLiteral("pdf")), &QAction::triggered, this, &PreviewWindow::savePdf);
  addCommand(bar, QStringLiteral("pageSetup"), QStringLiteral("Configurar página..."),
             QStringLiteral("Papel, orientación, márgenes, encabezado y pie, escala"));
  connect(action(QStringLiteral("pageSetup")), &QAction::triggered, this, &PreviewWindow::pageSetup);
  QAction* margins = addCommand(bar, QStringLiteral("margins"), QStringLiteral("Márgenes"),
                                QStringLiteral("Mostrar los márgenes; arrástrelos para moverlos"));
  margins->setCheckable(true);
  margins->setChecked(true);
  addCommand(bar, QStringLiteral("background"), QStringLiteral("Fondo..."),
             QStringLiteral("Color, imagen o marca de agua de las páginas"));
  connect(action(QStringLiteral("background")), &QAction::triggered, this, &PreviewWindow::pageBackground);
  auto* styles = new QToolButton;
  styles->setObjectName(QStringLiteral("styles"));
  styles->setText(QStringLiteral("Estilos"));
  styles->setToolTip(QStringLiteral("Estilos de impresión: aplicar, guardar, renombrar, eliminar"));
  styles->setPopupMode(QToolButton::InstantPopup);
  stylesMenu_ = new QMenu(styles);
  stylesMenu_->setObjectName(QStringLiteral("stylesMenu"));
  styles->setMenu(stylesMenu_);
  connect(stylesMenu_, &QMenu::aboutToShow, this, &PreviewWindow::fillStylesMenu);
  bar->addWidget(styles);
  bar->addSeparator();
  addCommand(bar, QStringLiteral("openReport"), QStringLiteral("Abrir informe..."),
             QStringLiteral("Abrir un informe guardado"));
  connect(action(QStringLiteral("openReport")), &QAction::triggered, this, &PreviewWindow::openReport);
  // The designer and report files serve grid reports only.
  if (dynamic_cast<GridReportLink*>(&link_)) {
    addCommand(bar, QStringLiteral("saveReport"), QStringLiteral("Guardar informe..."),
               QStringLiteral("Guardar el informe preparado en un archivo"));
    connect(action(QStringLiteral("saveReport")), &QAction::triggered, this, &PreviewWindow::saveReport);
    addCommand(bar, QStringLiteral("design"), QStringLiteral("Diseño..."),
               QStringLiteral("Fuentes, colores y partes del informe"));
    connect(action(QStringLiteral("design")), &QAction::triggered, this, &PreviewWindow::reportDesign);
  }
  // Navigation and zoom on a second row, so that every command stays in view.
  auto* nav = new QToolBar;
  nav->setObjectName(QStringLiteral("PreviewNavigation"));
  nav->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addCommand(nav, QStringLiteral("first"), QStringLiteral("|<"), QStringLiteral("Primera página"));
  addCommand(nav, QStringLiteral("previous"), QStringLiteral("<"), QStringLiteral("Página anterior"));
  pageBox_ = new QSpinBox;
  pageBox_->setObjectName(QStringLiteral("pageNumber"));
  pageBox_->setToolTip(QStringLiteral("Número de página"));
  pageBox_->setKeyboardTracking(false);
  nav->addWidget(pageBox_);
  pageTotal_ = new QLabel;
  pageTotal_->setObjectName(QStringLiteral("pageTotal"));
  nav->addWidget(pageTotal_);
  addCommand(nav, QStringLiteral("next"), QStringLiteral(">"), QStringLiteral("Página siguiente"));
  addCommand(nav, QStringLiteral("last"), QStringLiteral(">|"), QStringLiteral("Última página"));
  nav->addSeparator();

  zoomBox_ = new QComboBox;
  zoomBox_->setObjectName(QStringLiteral("zoom"));
  zoomBox_->setToolTip(QStringLiteral("Zoom"));
  zoomBox_->addItem(QStringLiteral("Página completa"), -1);
  zoomBox_->addItem(QStringLiteral("Ancho de página"), -2);
  for (int z : {10, 25, 50, 75, 100, 150, 200, 300, 400}) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
  nav->addWidget(zoomBox_);
  addCommand(nav, QStringLiteral("onePage"), QStringLiteral("Una página"), QStringLiteral("Una página a la vez"));
  addCommand(nav, QStringLiteral("twoPages"), QStringLiteral("Dos páginas"), QStringLiteral("Dos páginas lado a lado"));
  addCommand(nav, QStringLiteral("severalPages"), QStringLiteral("Varias páginas"),
             QStringLiteral("Cuatro páginas lado a lado"));
  QAction* thumbs = addCommand(nav, QStringLiteral("thumbnails"), QStringLiteral("Miniaturas"),
                               QStringLiteral("Mostrar las miniaturas de las páginas"));
  thumbs->setCheckable(true);
  bar->addSeparator();
  addCommand(bar, QStringLiteral("help"), QStringLiteral("Ayuda"),
             QStringLiteral("Comandos y teclas de la vista preliminar"), QKeySequence::HelpContents);
  connect(action(QStringLiteral("help")), &QAction::triggered, this, &PreviewWindow::showHelp);
  addCommand(bar, QStringLiteral("preferences"), QStringLiteral("Preferencias..."),
             QStringLiteral("Unidades, márgenes y zoom de la vista preliminar"));
  connect(action(QStringLiteral("preferences")), &QAction::triggered, this, &PreviewWindow::preferences);
  addCommand(bar, QStringLiteral("close"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar la vista preliminar"));
  connect(action(QStringLiteral("close")), &QAction::triggered, this, &QDialog::reject);

  view_ = new PageView;
  thumbnails_ = new ThumbnailModel(this);
  thumbnailList_ = new QListView;
  thumbnailList_->setObjectName(QStringLiteral("thumbnailList"));
  thumbnailList_->setModel(thumbnails_);
  thumbnailList_->setUniformItemSizes(true);
  thumbnailList_->setViewMode(QListView::ListMode);
  thumbnailList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  thumbnailList_->setVisible(false);
  auto* split = new QSplitter;
  split->addWidget(thumbnailList_);
  split->addWidget(view_);
  split->setStretchFactor(1, 1);

  status_ = new QStatusBar;
  status_->setObjectName(QStringLiteral("status"));
  pageStatus_ = new QLabel;
  status_->addPermanentWidget(pageStatus_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(nav);
  layout->addWidget(split, 1);
  layout->addWidget(status_);

  connect(action(QStringLiteral("first")), &QAction::triggered, this, [this] { view_->goToPage(0); });
  connect(action(QStringLiteral("previous")), &QAction::triggered, this,
          [this] { view_->goToPage(view_->currentPage() - view_->columns()); });
  connect(action(QStringLiteral("next")), &QAction::triggered, this,
          [this] { view_->goToPage(view_->currentPage() + view_->columns()); });
  connect(action(QStringLiteral("last")), &QAction::triggered, this,
          [this] { view_->goToPage(pages_->pageCount() - 1); });
  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) {
    if (page - 1 != view_->currentPage()) view_->goToPage(page - 1);
  });
  connect(view_, &PageView::currentPageChanged, this, [this] { updatePageBox(); });
  connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
    const int z = zoomBox_->itemData(index).toInt();
    view_->setZoom(z == -1 ? PageView::WholePage : z == -2 ? PageView::PageWidth : PageView::Percent, z);
  });
  connect(view_, &PageView::zoomChanged, this, [this] {
    const int data = view_->zoomMode() == PageView::WholePage   ? -1
                     : view_->zoomMode() == PageView::PageWidth ? -2
                                                                : view_->zoomPercent();
    int index = zoomBox_->findData(data);
    if (index < 0) {
      zoomBox_->addItem(QStringLiteral("%1%").arg(data), data);
      index = zoomBox_->count() - 1;
    }
    zoomBox_->setCurrentIndex(index);
  });
  connect(action(QStringLiteral("onePage")), &QAction::triggered, this, [this] { view_->setColumns(1); });
  connect(action(QStringLiteral("twoPages")), &QAction::triggered, this, [this] { view_->setColumns(2); });
  connect(action(QStringLiteral("severalPages")), &QAction::triggered, this, [this] { view_->setColumns(4); });
  connect(thumbs, &QAction::toggled, this, &PreviewWindow::setThumbnailsShown);
  connect(thumbnailList_, &QListView::clicked, this,
          [this](const QModelIndex& index) { view_->goToPage(index.row()); });
  connect(margins, &QAction::toggled, this,
          [this](bool shown) { view_->setMarginLines(shown, PreviewPreferences::current().MarginColor); });
  connect(view_, &PageView::marginDragging, this, [this](const QString& text) { status_->showMessage(text); });
  connect(view_, &PageView::marginMoved, this, &PreviewWindow::moveMargin);

  const QRect screen =
      QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1024, 768);
  resize(std::min(1100, screen.width() - 40), std::min(820, screen.height() - 40));
  pages_ = link_.prepare();
  applyPreferences();
  const int zoom = PreviewPreferences::current().OpenZoom;
  view_->setZoom(zoom == -1 ? PageView::WholePage : zoom == -2 ? PageView::PageWidth : PageView::Percent, zoom);
  view_->setPages(pages_.get());
  thumbnails_->setPages(pages_.get());
  thumbnailList_->setIconSize(thumbnails_->thumbnailSize());
  updatePageBox();
  view_->setFocus();
}

PreviewWindow::~PreviewWindow() = default;

QAction* PreviewWindow::addCommand(QToolBar* bar, const QString& name, const QString& text, const QString& tip,
                                   const QKeySequence& key) {
  auto* act = new QAction(text, this);
  act->setObjectName(name);
  act->setToolTip(tip);
  if (!key.isEmpty()) {
    act->setShortcut(key);
    act->setShortcutContext(Qt::WindowShortcut);
  }
  bar->addAction(act);
  return act;
}

QAction* PreviewWindow::action(const QString& name) const { return findChild<QAction*>(name); }

void PreviewWindow::updatePageBox() {
  const int count = pages_ ? pages_->pageCount() : 0;
  const QSignalBlocker block(pageBox_);
  pageBox_->setRange(1, std::max(1, count));
  pageBox_->setValue(view_->currentPage() + 1);
  pageTotal_->setText(QStringLiteral(" de %1 ").arg(count));
  pageStatus_->setText(QStringLiteral("Página %1 de %2").arg(view_->currentPage() + 1).arg(count));
  if (thumbnailList_->isVisible()) thumbnailList_->setCurrentIndex(thumbnails_->index(view_->currentPage()));
}

void PreviewWindow::rebuild() {
  const int page = view_->currentPage();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<ReportPages> fresh;
  try {
    fresh = link_.prepare();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  view_->setPages(fresh.get(), page);
  thumbnails_->setPages(fresh.get());
  thumbnailList_->setIconSize(thumbnails_->thumbnailSize());
  pages_ = std::move(fresh);
  updatePageBox();
}

void PreviewWindow::setThumbnailsShown(bool shown) {
  thumbnailList_->setVisible(shown);
  if (shown) {
    thumbnailList_->setMinimumWidth(thumbnails_->thumbnailSize().width() + 40);
    thumbnailList_->setCurrentIndex(thumbnails_->index(view_->currentPage()));
  }
}

bool PreviewWindow::confirmPages(int count) {
  if (count <= kAskAbovePages) return true;
  return Dialogs::instance().question(this, QStringLiteral("Se imprimirán %1 páginas. ¿Continuar?").arg(count));
}

void PreviewWindow::printReport() {
  QPrintDialog dialog(&printer_, this);
  dialog.setWindowTitle(QStringLiteral("Imprimir"));
  dialog.setMinMax(1, pages_->pageCount());
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (Dialogs::instance().execModal(&dialog) != QDialog::Accepted) return;
  int count = pages_->pageCount();
  if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
    count = std::max(1, std::min(printer_.toPage(), count) - printer_.fromPage() + 1);
  }
  if (!confirmPages(count)) return;
  try {
    OutputProgress progress(this, QStringLiteral("Imprimiendo"));
    printer_.setColorMode(link_.PrinterPage.GrayShading ? QPrinter::GrayScale : QPrinter::Color);
    printer_.setDocName(link_.documentName());
    ReportOutput::print(*pages_, printer_, std::ref(progress));
  } catch (const std::exception& e) {
    reportError(e, this);
  }
}

void PreviewWindow::savePdf() {
  QString folder = lastPdfFolder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  Dialogs::SaveRequest request;
  request.fileName = QDir(folder).filePath(fileNameOf(link_.documentName()) + QStringLiteral(".pdf"));
  request.filter = QStringLiteral("PDF|*.pdf");
  const Dialogs::SaveAnswer answer = Dialogs::instance().saveFileName(this, request);
  if (!answer.accepted || answer.path.isEmpty()) return;
  QString path = answer.path;
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  lastPdfFolder() = QFileInfo(path).absolutePath();
  if (!confirmPages(pages_->pageCount())) return;
  try {
    OutputProgress progress(this, QStringLiteral("Guardando PDF"));
    ReportOutput::writePdf(*pages_, path, link_.documentName(), std::ref(progress));
  } catch (const std::exception& e) {
    reportError(e, this);
  }
}

void PreviewWindow::pageSetup() {
  const QList<QPageSize> papers = QPrinterInfo(printer_).supportedPageSizes();
  PageSetupDialog dialog(
      link_.PrinterPage, papers,
      [this](const PrinterPage& candidate) {
        try {
          link_.prepare(candidate);
          return QString();
        } catch (const PrintingError& e) {
          return QString::fromStdString(e.what());
        }
      },
      this);
  if (Dialogs::instance().execModal(&dialog) != QDialog::Accepted) return;
  link_.PrinterPage = dialog.page();
  rebuild();
}

void PreviewWindow::pageBackground() {
  BackgroundDialog dialog(link_.PrinterPage.Background, this);
  if (Dialogs::instance().execModal(&dialog) != QDialog::Accepted) return;
  link_.PrinterPage.Background = dialog.background();
  rebuild();
}

void PreviewWindow::fillStylesMenu() {
  stylesMenu_->clear();
  for (const QString& name : PrintStyles::instance().names()) {
    stylesMenu_->addAction(name, this, [this, name] { applyStyle(name); });
  }
  stylesMenu_->addSeparator();
  stylesMenu_->addAction(QStringLiteral("Guardar estilo actual..."), this, &PreviewWindow::saveStyle);
  stylesMenu_->addAction(QStringLiteral("Renombrar estilo..."), this, &PreviewWindow::renameStyle);
  stylesMenu_->addAction(QStringLiteral("Eliminar estilo..."), this, &PreviewWindow::deleteStyle);
}

void PreviewWindow::applyStyle(const QString& name) {
  const PrintStyle* style = PrintStyles::instance().find(name);
  if (!style) return;
  const PrinterPage oldPage = link_.PrinterPage;
  auto* grid = dynamic_cast<GridReportLink*>(&link_);
  const ReportDesign oldDesign = grid ? grid->Design : ReportDesign{};
  link_.PrinterPage = style->Page;
  if (grid) grid->Design = style->Design;
  try {
    rebuild();
  } catch (const PrintingError& e) {
    link_.PrinterPage = oldPage;
    if (grid) grid->Design = oldDesign;
    Dialogs::instance().warning(this, QString::fromStdString(e.what()));
  }
}

QString PreviewWindow::askText(const QString& title, const QString& label, const QStringList& choices) {
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("StyleInput"));
  dialog.setWindowTitle(title);
  dialog.setLabelText(label);
  dialog.setOkButtonText(QStringLiteral("Aceptar"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  if (!choices.isEmpty()) {
    dialog.setComboBoxItems(choices);
    dialog.setComboBoxEditable(false);
  }
  if (Dialogs::instance().execModal(&dialog) != QDialog::Accepted) return {};
  return dialog.textValue().trimmed();
}

void PreviewWindow::saveStyle() {
  const QString name = askText(QStringLiteral("Guardar estilo"), QStringLiteral("Nombre del estilo:"));
  if (name.isEmpty()) return;
  auto* grid = dynamic_cast<GridReportLink*>(&link_);
  const QString refusal = PrintStyles::instance().save({name, link_.PrinterPage, grid ? grid->Design : ReportDesign{}});
  if (!refusal.isEmpty()) Dialogs::instance().warning(this, refusal);
}

void PreviewWindow::renameStyle() {
  QStringList names = PrintStyles::instance().names();
  names.removeAll(PrintStyles::kStandard);
  if (names.isEmpty()) {
    Dialogs::instance().information(this, QStringLiteral("No hay estilos guardados."));
    return;
  }
  const QString from = askText(QStringLiteral("Renombrar estilo"), QStringLiteral("Estilo:"), names);
  if (from.isEmpty()) return;
  const QString to = askText(QStringLiteral("Renombrar estilo"), QStringLiteral("Nombre nuevo:"));
  if (to.isEmpty()) return;
  const QString refusal = PrintStyles::instance().rename(from, to);
  if (!refusal.isEmpty()) Dialogs::instance().warning(this, refusal);
}

void PreviewWindow::deleteStyle() {
  QStringList names = PrintStyles::instance().names();
  names.removeAll(PrintStyles::kStandard);
  if (names.isEmpty()) {
    Dialogs::instance().information(this, QStringLiteral("No hay estilos guardados."));
    return;
  }
  const QString name = askText(QStringLiteral("Eliminar estilo"), QStringLiteral("Estilo:"), names);
  if (name.isEmpty()) return;
  const QString refusal = PrintStyles::instance().remove(name);
  if (!refusal.isEmpty()) Dialogs::instance().warning(this, refusal);
}

void PreviewWindow::saveReport() {
  auto* grid = dynamic_cast<GridReportLink*>(&link_);
  if (!grid) return;
  QString folder = lastPdfFolder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  Dialogs::SaveRequest request;
  request.fileName = QDir(folder).filePath(fileNameOf(link_.documentName()) + QStringLiteral(".tbxi"));
  request.filter = QStringLiteral("Informe de Tabulex|*.tbxi");
  const Dialogs::SaveAnswer answer = Dialogs::instance().saveFileName(this, request);
  if (!answer.accepted || answer.path.isEmpty()) return;
  QString path = answer.path;
  if (!path.endsWith(QStringLiteral(".tbxi"), Qt::CaseInsensitive)) path += QStringLiteral(".tbxi");
  lastPdfFolder() = QFileInfo(path).absolutePath();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    ReportFile::save(*grid, path);
    QApplication::restoreOverrideCursor();
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    reportError(e, this);
  }
}

void PreviewWindow::openReport() {
  const QString path = Dialogs::instance().openFileName(this);
  if (path.isEmpty()) return;
  ReportFile::Loaded loaded;
  try {
    loaded = ReportFile::load(path);
  } catch (const std::exception& e) {
    reportError(e, this);
    return;
  }
  PreviewWindow preview(*loaded.link, printer_, this);
  preview.setWindowTitle(QStringLiteral("Vista preliminar - %1").arg(QFileInfo(path).fileName()));
  Dialogs::instance().showPreview(&preview, &printer_,
                                  [&preview](QPrinter* printer) { ReportOutput::print(preview.pages(), *printer); });
}

void PreviewWindow::reportDesign() {
  auto* grid = dynamic_cast<GridReportLink*>(&link_);
  if (!grid) return;
  DesignDialog dialog(grid->Design, grid->ReportTitle, this);
  if (Dialogs::instance().execModal(&dialog) != QDialog::Accepted) return;
  const ReportDesign oldDesign = grid->Design;
  const tabulex::ReportTitle oldTitle = grid->ReportTitle;
  grid->Design = dialog.design();
  grid->ReportTitle = dialog.title();
  try {
    rebuild();
  } catch (const PrintingError& e) {
    grid->Design = oldDesign;
    grid->ReportTitle = oldTitle;
    Dialogs::instance().warning(this, QString::fromStdString(e.what()));
  }
}

void PreviewWindow::applyPreferences() {
  const PreviewPreferences& p = PreviewPreferences::current();
  action(QStringLiteral("margins"))->setChecked(p.ShowMargins);
  view_->setMarginLines(p.ShowMargins, p.MarginColor);
  view_->setInches(p.Inches);
}

void PreviewWindow::preferences() {
  PreferencesDialog dialog(PreviewPreferences::current(), this);
  if (Dialogs::instance().execModal(&dialog) != QDialog::Accepted) return;
  PreviewPreferences::current() = dialog.preferences();
  applyPreferences();
}

void PreviewWindow::moveMargin(int side, int thousandths) {
  PrinterPage page = link_.PrinterPage;
  int* margin[] = {&page.Margins.Left, &page.Margins.Top, &page.Margins.Right, &page.Margins.Bottom};
  *margin[side] = thousandths;
  try {
    link_.prepare(page);
  } catch (const PrintingError& e) {
    Dialogs::instance().warning(this, QString::fromStdString(e.what()));
    view_->viewport()->update();
    return;
  }
  link_.PrinterPage = page;
  rebuild();
}

void PreviewWindow::showHelp() {
  PreviewHelp help(this);
  Dialogs::instance().execModal(&help);
}

}  // namespace tabulex
