#include "Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace tabulex {

namespace {

const QColor kBlue(0x1f, 0x5f, 0xc8);

QIcon draw(int size, const std::function<void(QPainter&)>& paint) {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(size * scale, size * scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale * size / 32.0, scale * size / 32.0);  // every picture is drawn on a 32 x 32 grid
    paint(p);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon Icons::filtrar() {
  return draw(32, [](QPainter& p) {
    // A zig-zag shaft ending in an arrow head that points down.
    QPen pen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath shaft;
    shaft.moveTo(10, 2);
    shaft.lineTo(22, 8);
    shaft.lineTo(10, 14);
    shaft.lineTo(16, 19);
    p.drawPath(shaft);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(8, 18), QPointF(24, 18), QPointF(16, 30)}));
  });
}

QIcon Icons::resumir() {
  return draw(32, [](QPainter& p) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QString(QChar(0x03A3)));
  });
}

QIcon Icons::copiar() {
  return draw(16, [](QPainter& p) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 17, 21));
    p.setBrush(QColor(0xe8, 0xf0, 0xff));
    p.drawRect(QRectF(11, 9, 17, 21));
    p.setPen(QPen(kBlue, 1.5));
    for (int y = 15; y <= 25; y += 5) p.drawLine(QPointF(14, y), QPointF(25, y));
  });
}

QIcon Icons::guardar() {
  return draw(16, [](QPainter& p) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(kBlue);
    p.drawRect(QRectF(3, 3, 26, 26));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 3, 16, 10));
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    p.drawRect(QRectF(7, 18, 18, 11));
    p.setBrush(kBlue);
    p.drawRect(QRectF(18, 5, 4, 6));
  });
}

QIcon Icons::imprimir() {
  return draw(16, [](QPainter& p) {
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 2, 14, 10));
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawRoundedRect(QRectF(2, 11, 28, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 11));
    p.setPen(QPen(kBlue, 1.5));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    p.drawLine(QPointF(11, 27), QPointF(19, 27));
  });
}

}  // namespace tabulex
