#pragma once
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class QCalendarWidget;
class QFrame;

namespace tabulex::filter {

// A date field that takes what is typed: day, month and year sections
// (dd/MM/yyyy, "/" being the regional date separator). A
// click selects the section under it, typing overwrites it, two digits (or
// one that cannot start a longer number) or a separator move on to the next
// section. Nothing is clamped while typing: 31 stays 31 whatever month is
// shown. The date is taken when the field is left; an impossible or
// incomplete one is refused with a message and the field keeps the focus. A
// button drops down a calendar.
class DatePicker : public QLineEdit {
  Q_OBJECT
 public:
  enum Section { Day = 0, Month = 1, Year = 2 };

  explicit DatePicker(QWidget* parent = nullptr);

  // The last date taken (typed and accepted, picked, or set).
  QDate date() const { return date_; }
  void setDate(const QDate& date);

  // The name used in the refusal message ("Inicia").
  void setFieldName(const QString& name) { fieldName_ = name; }

  // The text as typed, read as a date; invalid when impossible or incomplete.
  QDate typedDate() const;
  bool hasValidText() const { return typedDate().isValid(); }
  // Takes the typed date when valid; otherwise shows the refusal (once per
  // text), puts the focus back here and returns false.
  bool acceptTyped();

  Section currentSection() const { return current_; }
  QString sectionText(Section s) const { return sections_[s]; }

  void showCalendar();
  QCalendarWidget* calendar() const { return calendar_; }  // nullptr until first shown
  bool isCalendarShown() const;

 signals:
  void dateChanged(const QDate& date);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  static bool isSeparatorKey(QChar c);
  void typeDigit(QChar digit);
  void moveTo(Section s);         // finishes the current section first
  void finishSection();           // pads a one-digit day or month
  void showSections();            // text from the sections, current one selected
  Section sectionAt(int cursor) const;
  void step(int by);              // Up/Down on a valid date

  QString sections_[3];
  Section current_ = Day;
  bool fresh_ = true;  // the next digit replaces the section
  QDate date_;
  QChar separator_;
  QString fieldName_;
  QString refusedText_;  // the text last refused, so one refusal is shown once
  QPointer<QFrame> popup_;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace tabulex::filter
