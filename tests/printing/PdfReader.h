#pragma once
// Reads the PDF files the printer writes with poppler's command-line tools,
// independently of the code that wrote them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace tabulex::test {

inline QByteArray runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput();
}

// Page sizes in points, one per page.
inline std::vector<QSizeF> pdfPageSizes(const QString& file) {
  const QString info = QString::fromUtf8(runTool("pdfinfo", {file}));
  const int pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
  const QString perPage = QString::fromUtf8(runTool("pdfinfo", {"-f", "1", "-l", QString::number(pages), file}));
  std::vector<QSizeF> sizes;
  auto it = QRegularExpression(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)").globalMatch(perPage);
  while (it.hasNext()) {
    const auto m = it.next();
    sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return sizes;
}

// Text of one page (1-based) as pdftotext -layout lays it out.
inline QString pdfPageText(const QString& file, int page) {
  return QString::fromUtf8(
      runTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), file, "-"}));
}

inline QStringList nonEmptyLines(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split('\n')) {
    if (!line.trimmed().isEmpty()) lines << line;
  }
  return lines;
}

struct PdfWord {
  QString text;
  QRectF box;  // points, origin at the top left corner of the page
};

// Words of one page with their boxes (pdftotext -bbox).
inline std::vector<PdfWord> pdfPageWords(const QString& file, int page) {
  const QString html = QString::fromUtf8(
      runTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), file, "-"}));
  std::vector<PdfWord> words;
  auto it =
      QRegularExpression(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re")
          .globalMatch(html);
  while (it.hasNext()) {
    const auto m = it.next();
    const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
    words.push_back({m.captured(5), QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0)});
  }
  return words;
}

inline const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text) {
  for (const PdfWord& w : words) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

// Whether every pixel of a page rendered by pdftoppm has equal red, green and
// blue (a grey page).
inline bool pdfPageIsGray(const QString& file, int page) {
  const QByteArray ppm =
      runTool("pdftoppm", {"-r", "40", "-f", QString::number(page), "-l", QString::number(page), file});
  // P6 header: magic, width, height, maxval, each followed by white space.
  int fields = 0;
  qsizetype pos = 0;
  while (fields < 4 && pos < ppm.size()) {
    while (pos < ppm.size() && QChar(ppm[pos]).isSpace()) ++pos;
    while (pos < ppm.size() && !QChar(ppm[pos]).isSpace()) ++pos;
    ++fields;
  }
  ++pos;
  if (!ppm.startsWith("P6") || pos >= ppm.size()) {
    ADD_FAILURE() << "pdftoppm gave no P6 image";
    return false;
  }
  for (qsizetype i = pos; i + 2 < ppm.size(); i += 3) {
    if (ppm[i] != ppm[i + 1] || ppm[i + 1] != ppm[i + 2]) return false;
  }
  return true;
}

}  // namespace tabulex::test
