#include "TextWriter.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "GridCellText.h"
#include "OrderedPipeline.h"
#include "RowRanges.h"
#include "Utf16Builder.h"
#include "Utf16TextFile.h"

namespace tabulex {

namespace {

bool needsQuotes(QStringView text, const QString& separator) {
  // One pass for the usual one-character separator; a million-row grid
  // passes here for every cell.
  const char16_t sep = separator.size() == 1 ? separator.front().unicode() : u',';
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c <= u',' && (c == u',' || c == u'"' || c == u'\n' || c == u'\r')) return true;
    if (c == sep) return true;
  }
  return separator.size() > 1 && text.contains(separator);
}

void appendQuoted(Utf16Builder& out, QStringView text) {
  out.append(u'"');
  for (const QChar ch : text) {
    if (ch == u'"') out.append(u'"');
    out.append(ch.unicode());
  }
  out.append(u'"');
}

// Copies `n` characters to `to` and says whether one of them makes a cell
// need quotes with the one-character separator `sep`. Nearly every cell has
// none: where the processor can, eight characters are copied and looked at
// a step, the last step overlapping the one before, so that nothing outside
// the text is read and a look never waits for a copy just stored.
bool copyField(char16_t* to, const char16_t* from, qsizetype n, char16_t sep) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi16(u','), quote = _mm_set1_epi16(u'"'), lf = _mm_set1_epi16(u'\n'),
                cr = _mm_set1_epi16(u'\r'), separator = _mm_set1_epi16(static_cast<short>(sep));
  const auto hits = [&](__m128i v) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, comma), _mm_cmpeq_epi16(v, quote)),
                        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)),
                                     _mm_cmpeq_epi16(v, separator)));
  };
  const auto block = [&](qsizetype at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), v);
    return hits(v);
  };
  if (n >= 8) {
    __m128i any = _mm_setzero_si128();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) any = _mm_or_si128(any, block(i));
    if (i < n) any = _mm_or_si128(any, block(n - 8));
    return _mm_movemask_epi8(any) != 0;
  }
  if (n >= 4) {
    const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
    const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + n - 4));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), head);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + n - 4), tail);
    return (_mm_movemask_epi8(_mm_or_si128(hits(head), hits(tail))) & 0xFF) != 0;
  }
#endif
  bool any = false;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = from[i];
    to[i] = c;
    any |= c == u',' || c == u'"' || c == u'\n' || c == u'\r' || c == sep;
  }
  return any;
}

// Appends `text` with the one-character separator `sep`, in quotes when it
// must be: copied while looked at, and written again in the rare case that
// needs quotes.
void appendField(Utf16Builder& out, QStringView text, char16_t sep) {
  const qsizetype n = text.size();
  char16_t* const start = out.room(n);
  if (copyField(start, text.utf16(), n, sep)) {
    appendQuoted(out, text);
    return;
  }
  out.advance(start + n);
}

// Appends `text` as the file holds it: in quotes, inner quotes doubled, when
// it must be.
void appendField(Utf16Builder& out, QStringView text, const QString& separator) {
  if (separator.size() != 1) {
    if (needsQuotes(text, separator))
      appendQuoted(out, text);
    else
      out.append(text);
    return;
  }
  appendField(out, text, separator.front().unicode());
}

}  // namespace

QString TextWriter::field(const QString& text, const QString& separator) {
  if (!needsQuotes(text, separator)) return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void TextWriter::write(const QString& path, const GridContent& content, const ExportOptions& options) {
  Utf16TextFile out(path);
  const int columns = content.columnCount();
  constexpr QStringView lineEnd = u"\r\n";
  const bool framed = !options.beginString.isEmpty() || !options.endString.isEmpty();
  const auto cell = [&](Utf16Builder& line, int column, QStringView text) {
    if (column > 0) line.append(options.separator);
    if (framed) line.append(options.beginString);
    appendField(line, text, options.separator);
    if (framed) line.append(options.endString);
  };

  QString head;
  {
    Utf16Builder line(head);
    if (!options.title.isEmpty()) {
      cell(line, 0, options.title);
      line.append(lineEnd);
    }
    for (int c = 0; c < columns; ++c) cell(line, c, content.columns[c].caption);
    line.append(lineEnd);
    line.finish();
  }
  out << head;
  // Rows are formatted in pieces on every processor while the pieces before
  // are written, in order; memory stays that of a few pieces.
  const int rows = content.rowCount();
  // Pieces of a few hundred kilobytes: the one being made, the one being
  // written and the texts read stay in the processors' caches.
  const int rowsPerPiece = std::max(16, 4096 / std::max(1, columns));
  const int pieces = static_cast<int>((static_cast<qint64>(rows) + rowsPerPiece - 1) / rowsPerPiece);
  if (pieces > 1) RowRanges::warmUp(content);
  const bool plain = !framed && options.separator.size() == 1;
  const char16_t separator = plain ? options.separator.front().unicode() : u',';
  OrderedPipeline<QString> pipeline(RowRanges::processors());
  pipeline.run(
      pieces,
      [&](int piece, QString& text) {
        text.truncate(0);
        Utf16Builder line(text);
        GridCellText cellText(content);
        const int begin = static_cast<int>(static_cast<qint64>(piece) * rowsPerPiece);
        const int end = static_cast<int>(std::min<qint64>(rows, begin + static_cast<qint64>(rowsPerPiece)));
        for (int r = begin; r < end; ++r) {
          if (plain) {
            // The usual case, without the general one's tests per cell.
            for (int c = 0; c < columns; ++c) {
              if (c > 0) line.append(separator);
              appendField(line, cellText(r, c), separator);
            }
          } else {
            for (int c = 0; c < columns; ++c) cell(line, c, cellText(r, c));
          }
          line.append(lineEnd);
        }
        line.finish();
      },
      [&](int, const QString& text) { out.writeUnbuffered(text); });
  QString foot;
  {
    Utf16Builder line(foot);
    for (int c = 0; c < columns; ++c) cell(line, c, QStringView());  // footer: no summaries
    line.append(lineEnd);
    line.finish();
  }
  out << foot;
  out.commit();
}

}  // namespace tabulex
