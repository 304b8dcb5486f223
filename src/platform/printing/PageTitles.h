#pragma once
#include <QDateTime>
#include <QString>

namespace tabulex {

// The three texts of a page header or page footer band. They may hold the
// placeholders "[Date & Time Printed]", "[Page #]" and "[Total Pages]".
struct PageTitles {
  QString LeftTitle;
  QString CenterTitle;
  QString RightTitle;

  bool isEmpty() const { return LeftTitle.isEmpty() && CenterTitle.isEmpty() && RightTitle.isEmpty(); }
  bool operator==(const PageTitles&) const = default;

  // `title` with its placeholders filled in: the moment of printing as
  // dd/MM/yyyy HH:mm (the regional date separator), the page number and the
  // page count in Arabic numerals.
  static QString expand(const QString& title, const QDateTime& printedAt, int pageNumber, int totalPages);
};

}  // namespace tabulex
