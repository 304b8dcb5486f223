#include "TFPreImpresionVista.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tabulex {

TFPreImpresionVista::TFPreImpresionVista(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FPreImpresionVista"));
  setWindowTitle(QStringLiteral("Pre impresion Vista"));
  setFixedSize(313, 202);
  if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
  }

  RGOri = radioGroup(QStringLiteral("RGOri"), QStringLiteral("&Orientacion"),
                     {QStringLiteral("Horizontal"), QStringLiteral("Vertical")}, oriItems_);
  RGOri->setGeometry(24, 16, 121, 105);
  RGTam = radioGroup(QStringLiteral("RGTam"), QStringLiteral("&Tamaño"), {QStringLiteral("Carta"), QStringLiteral("Oficio")},
                     tamItems_);
  RGTam->setGeometry(160, 16, 121, 105);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 202 - 49, 313, 49);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  Panel1->setAutoFillBackground(true);
  QPalette gray = Panel1->palette();
  gray.setColor(QPalette::Window, QColor(0xA0, 0xA0, 0xA4));  // medium gray
  Panel1->setPalette(gray);

  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Aceptar"), Panel1);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setGeometry(138, 9, 75, 33);
  BitBtn2->setDefault(true);
  BitBtn2->setAutoDefault(true);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"), Panel1);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(219, 9, 75, 33);
  BitBtn1->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

  // "Aceptar" first, then "Cancelar", then the two groups.
  setTabOrder(BitBtn2, BitBtn1);
  setTabOrder(BitBtn1, oriItems_->button(0));
  setTabOrder(oriItems_->button(0), tamItems_->button(0));
  BitBtn2->setFocus();
}

QGroupBox* TFPreImpresionVista::radioGroup(const QString& name, const QString& caption, const QStringList& items,
                                           QButtonGroup*& group) {
  auto* box = new QGroupBox(caption, this);
  box->setObjectName(name);
  group = new QButtonGroup(box);
  group->setExclusive(true);
  auto* layout = new QVBoxLayout(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(items[i], box);
    item->setObjectName(name + QString::number(i));
    group->addButton(item, i);
    layout->addWidget(item);
  }
  layout->addStretch();
  group->button(0)->setChecked(true);
  return box;
}

int TFPreImpresionVista::oriItemIndex() const { return oriItems_->checkedId(); }
int TFPreImpresionVista::tamItemIndex() const { return tamItems_->checkedId(); }

void TFPreImpresionVista::showEvent(QShowEvent* event) {
  // Centred on the screen, not on the owner.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  QDialog::showEvent(event);
}

}  // namespace tabulex
