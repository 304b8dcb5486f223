#include "DatePicker.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTimer>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "FormatSettings.h"

namespace tabulex::filter {

namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The small black triangle of a drop-down button.
QIcon dropDownArrow() {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x30, 0x30, 0x30));
  painter.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
  return QIcon(pixmap);
}

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QLineEdit(parent), separator_(FormatSettings::dateSeparator()) {
  setContextMenuPolicy(Qt::NoContextMenu);  // paste and undo would bypass the sections
  QAction* drop = addAction(dropDownArrow(), QLineEdit::TrailingPosition);
  drop->setToolTip(QStringLiteral("Calendario"));
  connect(drop, &QAction::triggered, this, &DatePicker::showCalendar);
  setDate(QDate::currentDate());
}

void DatePicker::setDate(const QDate& date) {
  if (!date.isValid()) return;
  sections_[Day] = twoDigits(date.day());
  sections_[Month] = twoDigits(date.month());
  sections_[Year] = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
  fresh_ = true;
  refusedText_.clear();
  showSections();
  if (date != date_) {
    date_ = date;
    emit dateChanged(date_);
  }
}

QDate DatePicker::typedDate() const {
  bool dayOk = false, monthOk = false, yearOk = false;
  const int day = sections_[Day].toInt(&dayOk);
  const int month = sections_[Month].toInt(&monthOk);
  int year = sections_[Year].toInt(&yearOk);
  if (!dayOk || !monthOk || !yearOk) return QDate();
  // Two digits name a year of this century; one or three are incomplete.
  if (sections_[Year].size() == 2)
    year += 2000;
  else if (sections_[Year].size() != 4)
    return QDate();
  return QDate(year, month, day);  // invalid for 31/02, 29/02 of a common year, month 13...
}

bool DatePicker::acceptTyped() {
  finishSection();
  const QDate typed = typedDate();
  if (typed.isValid()) {
    setDate(typed);
    return true;
  }
  showSections();
  if (text() != refusedText_) {
    refusedText_ = text();
    const QString where = fieldName_.isEmpty() ? QString() : QStringLiteral(" de \"%1\"").arg(fieldName_);
    Dialogs::instance().warning(window(), QStringLiteral("La fecha %1%2 no es válida. Escriba una fecha que exista, "
                                                         "como día%3mes%3año (por ejemplo 01%309%3%4).")
                                              .arg(text(), where, QString(separator_), QString::number(QDate::currentDate().year())));
  }
  setFocus(Qt::OtherFocusReason);
  moveTo(Day);
  return false;
}

bool DatePicker::isSeparatorKey(QChar c) {
  return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(' ');
}

void DatePicker::typeDigit(QChar digit) {
  QString& s = sections_[current_];
  if (fresh_) {
    s = digit;
    fresh_ = false;
  } else {
    s += digit;
  }
  // A day of 4..9 or a month of 2..9 cannot take a second digit.
  const bool full = current_ == Year ? s.size() >= 4
                                     : s.size() >= 2 || s[0] > (current_ == Day ? QLatin1Char('3') : QLatin1Char('1'));
  if (full && current_ != Year) {
    moveTo(static_cast<Section>(current_ + 1));
    return;
  }
  if (full) fresh_ = true;  // a fifth digit starts the year anew
  showSections();
}

void DatePicker::finishSection() {
  QString& s = sections_[current_];
  if (current_ != Year && s.size() == 1) s.prepend(QLatin1Char('0'));
}

void DatePicker::moveTo(Section s) {
  finishSection();
  current_ = s;
  fresh_ = true;
  showSections();
}

void DatePicker::showSections() {
  const QString sep(separator_);
  setText(sections_[Day] + sep + sections_[Month] + sep + sections_[Year]);
  int start = 0;
  for (int i = 0; i < current_; ++i) start += static_cast<int>(sections_[i].size()) + 1;
  const int length = static_cast<int>(sections_[current_].size());
  // The section is shown selected only while the field has the focus.
  if (fresh_ && length > 0 && hasFocus())
    setSelection(start, length);
  else
    setCursorPosition(start + length);
}

DatePicker::Section DatePicker::sectionAt(int cursor) const {
  const int dayEnd = static_cast<int>(sections_[Day].size());
  const int monthEnd = dayEnd + 1 + static_cast<int>(sections_[Month].size());
  if (cursor <= dayEnd) return Day;
  if (cursor <= monthEnd) return Month;
  return Year;
}

void DatePicker::step(int by) {
  const QDate typed = typedDate();
  if (!typed.isValid()) return;
  const Section keep = current_;
  setDate(current_ == Day ? typed.addDays(by) : current_ == Month ? typed.addMonths(by) : typed.addYears(by));
  current_ = keep;
  showSections();
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Down && mods == Qt::AltModifier) || (event->key() == Qt::Key_F4 && mods == 0)) {
    showCalendar();
    return;
  }
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left: return current_ > Day ? moveTo(static_cast<Section>(current_ - 1)) : showSections();
    case Qt::Key_Right: return current_ < Year ? moveTo(static_cast<Section>(current_ + 1)) : showSections();
    case Qt::Key_Home: return moveTo(Day);
    case Qt::Key_End: return moveTo(Year);
    case Qt::Key_Up: return step(1);
    case Qt::Key_Down: return step(-1);
    case Qt::Key_Backspace:
      if (fresh_) sections_[current_].clear(); else sections_[current_].chop(1);
      fresh_ = false;
      return showSections();
    case Qt::Key_Delete:
      sections_[current_].clear();
      fresh_ = false;
      return showSections();
    case Qt::Key_Return:
    case Qt::Key_Enter:
      acceptTyped();
      event->ignore();  // the window's default button may still want it
      return;
    default: break;
  }
  const QString typed = event->text();
  if (typed.size() == 1 && (mods & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    const QChar c = typed[0];
    if (c.isDigit()) {
      typeDigit(c);
    } else if ((c == separator_ || isSeparatorKey(c)) && !fresh_ && current_ != Year) {
      moveTo(static_cast<Section>(current_ + 1));
    }
    // Any other character has no place in a date.
    return;
  }
  event->ignore();
}

void DatePicker::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  finishSection();
  current_ = sectionAt(cursorPositionAt(event->position().toPoint()));
  fresh_ = true;
  showSections();
}

void DatePicker::mouseMoveEvent(QMouseEvent* event) {
  event->accept();  // no free selection across sections
}

void DatePicker::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void DatePicker::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::ShortcutFocusReason)
    moveTo(Day);
  else if (event->reason() == Qt::BacktabFocusReason)
    moveTo(Year);
  else
    showSections();  // back from a pop-up or another window: the section shows selected again
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A pop-up (the calendar, a menu) or another window taking the focus is no
  // leaving of the field; the refusal's own message box is one of them.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
  finishSection();
  if (typedDate().isValid()) {
    acceptTyped();
    return;
  }
  // The refusal waits until the focus has moved, then takes it back.
  QTimer::singleShot(0, this, [this] {
    if (!hasValidText()) acceptTyped();
  });
}

void DatePicker::showCalendar() {
  if (!popup_) {
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(1, 1, 1, 1);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setObjectName(QStringLiteral("calendario"));
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar_);
    auto pick = [this](const QDate& d) {
      popup_->hide();
      setDate(d);
      setFocus(Qt::PopupFocusReason);
    };
    connect(calendar_, &QCalendarWidget::clicked, this, pick);
    connect(calendar_, &QCalendarWidget::activated, this, pick);
  }
  const QDate typed = typedDate();
  calendar_->setSelectedDate(typed.isValid() ? typed : date_);
  popup_->adjustSize();
  popup_->move(mapToGlobal(QPoint(0, height())));
  popup_->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

bool DatePicker::isCalendarShown() const { return popup_ && popup_->isVisible(); }

}  // namespace tabulex::filter
