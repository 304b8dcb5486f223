#include "GridNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tabulex {

GridNavigator::GridNavigator(QWidget* parent) : QWidget(parent) {
  struct ButtonLook {
    const char* glyph;
    const char* tip;
    const char* name;
  };
  static const ButtonLook kButtons[ButtonCount] = {
      {"|◀", "Primero", "navPrimero"},
      {"◀◀", "Página anterior", "navPaginaAnterior"},
      {"◀", "Anterior", "navAnterior"},
      {"▶", "Siguiente", "navSiguiente"},
      {"▶▶", "Página siguiente", "navPaginaSiguiente"},
      {"▶|", "Último", "navUltimo"},
      {"↻", "Actualizar", "navActualizar"},
      {"☆", "Marcar registro", "navMarcar"},
      {"★", "Ir a la marca", "navIrMarca"},
      {"⊘", "Quitar filtros", "navFiltro"},
  };
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(1);
  for (int i = 0; i < ButtonCount; ++i) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromUtf8(kButtons[i].glyph));
    b->setToolTip(QString::fromUtf8(kButtons[i].tip));
    b->setObjectName(QLatin1String(kButtons[i].name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, i] { emit clicked(static_cast<Button>(i)); });
    layout->addWidget(b);
    buttons_[i] = b;
  }
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("navInformacion"));
  info_->setContentsMargins(8, 0, 8, 0);
  layout->addWidget(info_);
  layout->addStretch(1);
}

void GridNavigator::setInfo(const QString& text) { info_->setText(text); }

QString GridNavigator::info() const { return info_->text(); }

}  // namespace tabulex
