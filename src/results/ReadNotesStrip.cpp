#include "ReadNotesStrip.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Query.h"

namespace tabulex {

ReadNotesStrip::ReadNotesStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReadNotesStrip"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 2, 8, 2);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("ReadNotesLabel"));
  label_->setTextFormat(Qt::PlainText);
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  button_ = new QToolButton(this);
  button_->setObjectName(QStringLiteral("VerAvisos"));
  button_->setText(QStringLiteral("Ver avisos"));
  layout->addWidget(label_, 1);
  layout->addWidget(button_);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
  setPalette(p);
  connect(button_, &QToolButton::clicked, this, [this] { openList(); });
  hide();
}

void ReadNotesStrip::showNotesOf(const data::Query& query) {
  QStringList notes;
  if (const auto result = query.result())
    for (const std::string& note : result->notes) notes << QString::fromStdString(note);
  setNotes(notes);
}

void ReadNotesStrip::setNotes(const QStringList& notes) {
  notes_ = notes;
  if (notes_.isEmpty()) {
    hide();
    if (list_) list_->hide();
    return;
  }
  const QString count = notes_.size() == 1 ? QStringLiteral("Aviso al leer las tablas: ")
                                           : QStringLiteral("%1 avisos al leer las tablas. El primero: ").arg(notes_.size());
  label_->setText(count + notes_.first());
  label_->setToolTip(notes_.join(QLatin1Char('\n')));
  if (list_) {
    items_->clear();
    items_->addItems(notes_);
  }
  show();
}

void ReadNotesStrip::openList() {
  if (!list_) {
    list_ = new QDialog(this);
    list_->setObjectName(QStringLiteral("ListaAvisos"));
    list_->setWindowTitle(QStringLiteral("Avisos al leer las tablas"));
    list_->setModal(false);
    auto* layout = new QVBoxLayout(list_);
    items_ = new QListWidget(list_);
    items_->setWordWrap(true);
    layout->addWidget(items_);
    list_->resize(640, 240);
  }
  items_->clear();
  items_->addItems(notes_);
  list_->show();
  list_->raise();
  list_->activateWindow();
}

}  // namespace tabulex
