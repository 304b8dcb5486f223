#include "GraficasPage.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

#include "ChartFileWriter.h"
#include "ChartLayout.h"
#include "ChartModelBuilder.h"
#include "ChartPicture.h"
#include "ChartView.h"
#include "Dialogs.h"
#include "GridExport.h"

namespace tabulex {

const QString GraficasPage::kHint = QStringLiteral("Pulse Resumir para ver las gráficas.");

GraficasPage::GraficasPage(const SummaryTables* tables, QWidget* parent) : QWidget(parent), tables_(tables) {
  setObjectName(QStringLiteral("Graficas"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* bar = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Gráfica:"), this);
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("ComboGraficas"));
  combo_->addItems(ChartModelBuilder::names());
  combo_->setAccessibleName(QStringLiteral("Gráfica"));
  label->setBuddy(combo_);
  bar->addWidget(label);
  bar->addWidget(combo_);
  bar->addStretch(1);
  layout->addLayout(bar);

  stack_ = new QStackedWidget(this);
  hint_ = new QLabel(kHint, stack_);
  hint_->setAlignment(Qt::AlignCenter);
  view_ = new ChartView(stack_);
  view_->setObjectName(QStringLiteral("VistaGrafica"));
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  stack_->addWidget(hint_);
  stack_->addWidget(view_);
  layout->addWidget(stack_, 1);

  connect(combo_, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
  connect(view_, &QWidget::customContextMenuRequested, this, &GraficasPage::showContextMenu);
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  copy->setContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QShortcut::activated, this, [this] { copiar(); });
}

bool GraficasPage::showsHint() const { return stack_->currentWidget() == hint_; }

ChartKind GraficasPage::currentKind() const { return static_cast<ChartKind>(combo_->currentIndex()); }

ChartModel GraficasPage::currentModel() const { return ChartModelBuilder::build(currentKind(), *tables_); }

ChartPicture GraficasPage::currentPicture() const {
  const ChartModel model = currentModel();
  const QString title = model.title(caption_);
  return ChartPicture(model, title);
}

QString GraficasPage::printTitle() const { return currentModel().title(caption_); }

std::function<void(QPainter&, const QRectF&)> GraficasPage::printPicture() const {
  auto picture = std::make_shared<ChartPicture>(currentPicture());
  return [picture](QPainter& painter, const QRectF& target) { picture->paint(painter, target); };
}

void GraficasPage::refresh(const QString& caption) {
  caption_ = caption;
  summarised_ = true;
  stale_ = true;
  if (isVisible()) rebuild();
}

void GraficasPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) rebuild();
}

void GraficasPage::rebuild() {
  if (!summarised_) {
    stack_->setCurrentWidget(hint_);
    return;
  }
  stale_ = false;
  const ChartModel model = currentModel();
  view_->setChart(model, model.title(caption_));
  view_->setAccessibleName(model.name);
  view_->setAccessibleDescription(ChartLayout::describe(model));
  stack_->setCurrentWidget(view_);
}

void GraficasPage::copiar() {
  if (!summarised_) return;
  QGuiApplication::clipboard()->setImage(currentPicture().image());
}

void GraficasPage::guardarVista() {
  if (!summarised_) return;
  Dialogs::SaveRequest request;
  request.fileName = QStringLiteral("grafica.png");
  request.filter = ChartFileWriter::fileTypes();
  request.filterIndex = 1;
  request.onTypeChange = [](int index, const QString& name) {
    const QString extension = ChartFileWriter::extensionOfType(index);
    return extension.isEmpty() ? name : replaceExtension(name, extension);
  };
  const Dialogs::SaveAnswer answer = Dialogs::instance().saveFileName(this, request);
  if (!answer.accepted) return;
  const QString extension = ChartFileWriter::extensionOfType(answer.filterIndex);
  if (extension.isEmpty()) return;
  ChartFileWriter::write(replaceExtension(answer.path, extension), extension, currentPicture());
}

void GraficasPage::showContextMenu(const QPoint& at) {
  if (!summarised_) return;
  QMenu menu(this);
  menu.addAction(QStringLiteral("Copiar"), this, [this] { copiar(); });
  menu.addAction(QStringLiteral("Guardar vista"), this, [this] { guardarVista(); });
  if (onPrint) menu.addAction(QStringLiteral("Imprimir"), this, [this] { onPrint(); });
  menu.exec(view_->mapToGlobal(at));
}

}  // namespace tabulex
