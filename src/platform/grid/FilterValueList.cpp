#include "FilterValueList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ValueCheckModel.h"

namespace tabulex {

namespace {
constexpr int kVisibleRows = 16;
constexpr int kMeasured = 64;  // the longest values by length are measured
}  // namespace

FilterValueList::FilterValueList(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setObjectName(QStringLiteral("listaValores"));
  setFrameShape(QFrame::StyledPanel);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("buscar"));
  search_->setPlaceholderText(QStringLiteral("Buscar"));
  search_->setClearButtonEnabled(true);
  model_ = new ValueCheckModel(this);
  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("valores"));
  list_->setModel(model_);
  list_->setUniformItemSizes(true);  // tens of thousands of values stay quick
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideMiddle);
  accept_ = new QPushButton(QStringLiteral("Aceptar"), this);
  accept_->setObjectName(QStringLiteral("aceptar"));
  cancel_ = new QPushButton(QStringLiteral("Cancelar"), this);
  cancel_->setObjectName(QStringLiteral("cancelar"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(accept_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(search_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);

  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_->setSearch(text);
    updateButtons();
  });
  // A click anywhere on an entry ticks it, not only on its box.
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    model_->toggle(index.row());
    updateButtons();
  });
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { updateButtons(); });
  connect(accept_, &QPushButton::clicked, this, [this] { acceptChoice(); });
  connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
  search_->installEventFilter(this);
  list_->installEventFilter(this);
}

void FilterValueList::setValues(const QStringList& values, const std::vector<char>& ticked, bool hasBlanks,
                                bool blanksTicked) {
  const QSignalBlocker block(search_);
  search_->clear();
  model_->reset(values, ticked, hasBlanks, blanksTicked);
  updateButtons();
}

int FilterValueList::wantedWidth() const {
  // Measuring every one of 75,000 values is slow; the widest is among the
  // longest by length.
  const QStringList& values = model_->values();
  std::vector<int> order(static_cast<size_t>(values.size()));
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  const size_t measured = std::min(order.size(), static_cast<size_t>(kMeasured));
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(measured), order.end(),
                    [&](int a, int b) { return values[a].size() > values[b].size(); });
  const QFontMetrics metrics(list_->font());
  int text = std::max(metrics.horizontalAdvance(ValueCheckModel::allEntry()),
                      metrics.horizontalAdvance(ValueCheckModel::blanksEntry()));
  for (size_t i = 0; i < measured; ++i) text = std::max(text, metrics.horizontalAdvance(values[order[i]]));
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 3 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
  const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QMargins m = layout()->contentsMargins();
  return text + indicator + scroll + 2 * list_->frameWidth() + m.left() + m.right() + 2 * frameWidth() + 8;
}

void FilterValueList::popUp(QWidget* anchor, int minWidth) {
  QScreen* screen = anchor->screen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int rowHeight = std::max(list_->sizeHintForRow(0), list_->fontMetrics().height() + 4);
  const int rows = std::min(kVisibleRows, model_->rowCount());
  const int listHeight = rows * rowHeight + 2 * list_->frameWidth();
  const QMargins m = layout()->contentsMargins();
  const int height = std::min(available.height(), search_->sizeHint().height() + listHeight +
                                                      accept_->sizeHint().height() + m.top() + m.bottom() + 8 +
                                                      2 * frameWidth());
  const int width = std::min(available.width(), std::max(minWidth, wantedWidth()));
  QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
  at.setX(std::clamp(at.x(), available.left(), available.right() + 1 - width));
  if (at.y() + height > available.bottom() + 1) at.setY(std::max(available.top(), anchor->mapToGlobal(QPoint(0, 0)).y() - height));
  setGeometry(QRect(at, QSize(width, height)));
  show();
  search_->setFocus(Qt::PopupFocusReason);
}

void FilterValueList::updateButtons() { accept_->setEnabled(!model_->choice().none); }

void FilterValueList::acceptChoice() {
  const ValueCheckModel::Choice c = model_->choice();
  if (c.none) return;
  close();
  emit chosen(c.values, c.blanks, c.all);
}

void FilterValueList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    acceptChoice();
    return;
  }
  QFrame::keyPressEvent(event);
}

bool FilterValueList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    acceptChoice();
    return true;
  }
  if (watched == search_ && key->key() == Qt::Key_Down && model_->rowCount() > 0) {
    list_->setFocus(Qt::TabFocusReason);
    list_->setCurrentIndex(model_->index(0));
    return true;
  }
  if (watched == list_ && key->key() == Qt::Key_Space) {
    model_->toggle(list_->currentIndex().row());
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace tabulex
