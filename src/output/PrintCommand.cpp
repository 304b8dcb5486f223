#include "PrintCommand.h"

#include <memory>

#include "Dialogs.h"
#include "PrintStyles.h"
#include "TFPreImpresionVista.h"

namespace tabulex {

namespace {

// The link's page set-up as the results window stores it.
void storeSetup(GridReportLink& link) {
  PrinterPage& page = link.PrinterPage;
  page.DMPaper = PrinterPage::kA4;
  page.Orientation = poLandscape;
  page.Margins = {12700, 12700, 12700, 12700};
  page.Header = 6350;
  page.Footer = 6350;
  page.GrayShading = true;
  page.PageHeader = {};
  page.PageFooter = {QStringLiteral("[Date & Time Printed]"), QStringLiteral("Orvane-Tabulex 1.01"),
                     QStringLiteral("[Page #]/[Total Pages]")};
  ReportTitle& title = link.ReportTitle;
  title.Text.clear();
  title.Color = QColor(0xC0, 0xC0, 0xC0);  // silver
  title.Transparent = false;
  title.TextAlignX = taLeft;
  title.TextAlignY = taCenterY;
  title.Mode = tmOnEveryTopPage;
}

}  // namespace

PrintCommand::PrintCommand(QWidget* window)
    : window_(window), dxPrinter1_(window), dxPrinter1Link1_(dxPrinter1_.addLink(QStringLiteral("dxPrinter1Link1"))) {
  storeSetup(dxPrinter1Link1_);
  // "Estándar" among the print styles is the stored set-up.
  PrintStyles::instance().setStandard(dxPrinter1Link1_.PrinterPage, dxPrinter1Link1_.Design);
}

std::optional<QString> PrintCommand::titleWord(int pagePosition) {
  switch (pagePosition) {
    case 0: return QStringLiteral("Alumnos ");
    case 1: return QStringLiteral("Autorizaciones ");
    case 2: return QStringLiteral("Servicios ");
    case 4: return QStringLiteral("Edad y escolaridad ");
    default: return std::nullopt;
  }
}

bool PrintCommand::askOptions(TOrientacion& orientation, TTamHoja& paper) const {
  // A fresh dialog every time: earlier choices are not remembered.
  const auto dialog = std::make_unique<TFPreImpresionVista>(window_);
  if (Dialogs::instance().execModal(dialog.get()) != QDialog::Accepted) return false;
  orientation = dialog->oriItemIndex() == 0 ? OHHorizontal : OHVertical;
  paper = dialog->tamItemIndex() == 0 ? THCarta : THOficio;
  return true;
}

void PrintCommand::Imprimir1Click(int pagePosition, const GridSource& grid, const QString& caption) {
  TOrientacion orientation;
  TTamHoja paper;
  if (askOptions(orientation, paper)) imprimirGrid(orientation, paper, pagePosition, grid, caption);
}

void PrintCommand::imprimirGrid(TOrientacion v_Orientacion, TTamHoja V_Tam, int pagePosition, const GridSource& grid,
                                const QString& caption) {
  GridReportLink& link = dxPrinter1Link1_;
  QString title;
  if (const auto word = titleWord(pagePosition)) {
    title = *word + caption;
    link.Component = grid;
    link.Picture = {};
  }
  preview(v_Orientacion, V_Tam, title);
}

void PrintCommand::ImprimirImagenClick(const QString& title, const PictureSource& picture) {
  TOrientacion orientation;
  TTamHoja paper;
  if (askOptions(orientation, paper)) imprimirImagen(orientation, paper, title, picture);
}

void PrintCommand::imprimirImagen(TOrientacion v_Orientacion, TTamHoja V_Tam, const QString& title,
                                  const PictureSource& picture) {
  dxPrinter1Link1_.Picture = picture;
  preview(v_Orientacion, V_Tam, title);
}

void PrintCommand::preview(TOrientacion v_Orientacion, TTamHoja V_Tam, const QString& title) {
  GridReportLink& link = dxPrinter1Link1_;
  dxPrinter1_.setCurrentLinkIndex(0);
  PrinterPage& page = link.PrinterPage;
  page.Orientation = v_Orientacion == OHVertical ? poPortrait : poLandscape;
  page.Margins.Bottom = 12700;
  page.Margins.Left = 12700;
  page.Margins.Right = 12700;
  page.Margins.Top = 12700;
  page.Margins.Top = 30000;
  page.DMPaper = V_Tam == THCarta ? PrinterPage::kLetter : PrinterPage::kLegal;
  link.ReportTitle.Text = title;
  dxPrinter1_.Preview();
}

}  // namespace tabulex
