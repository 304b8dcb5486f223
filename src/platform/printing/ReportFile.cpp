#include "ReportFile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include "AtomicFile.h"
#include "FileCreationError.h"
#include "GridReportLink.h"
#include "TextTable.h"

namespace tabulex {

namespace {

const QByteArray kMagic("TABULEX-INFORME\n");

void put(QDataStream& out, const PageTitles& t) { out << t.LeftTitle << t.CenterTitle << t.RightTitle; }
void get(QDataStream& in, PageTitles& t) { in >> t.LeftTitle >> t.CenterTitle >> t.RightTitle; }

void put(QDataStream& out, const PartStyle& s) { out << s.Family << s.PointSize << s.Bold << s.TextColor << s.Fill; }
void get(QDataStream& in, PartStyle& s) { in >> s.Family >> s.PointSize >> s.Bold >> s.TextColor >> s.Fill; }

template <typename E>
void getEnum(QDataStream& in, E& value, int count) {
  qint32 v = 0;
  in >> v;
  if (v < 0 || v >= count)
    in.setStatus(QDataStream::ReadCorruptData);
  else
    value = static_cast<E>(v);
}

void putPage(QDataStream& out, const PrinterPage& p) {
  out << qint32(p.DMPaper) << qint32(p.Orientation) << qint32(p.Margins.Left) << qint32(p.Margins.Top)
      << qint32(p.Margins.Right) << qint32(p.Margins.Bottom) << qint32(p.Header) << qint32(p.Footer) << p.GrayShading;
  put(out, p.PageHeader);
  put(out, p.PageFooter);
  out << qint32(p.ScaleMode) << qint32(p.ScaleFactor) << qint32(p.FitToPagesWide);
  const PageBackground& b = p.Background;
  out << qint32(b.Kind) << b.Color << b.Picture << qint32(b.Mode) << b.WatermarkText << b.WatermarkColor
      << qint32(b.WatermarkAngle);
}

void getPage(QDataStream& in, PrinterPage& p) {
  qint32 paper, l, t, r, b, header, footer, factor, wide, angle;
  in >> paper;
  getEnum(in, p.Orientation, 2);
  in >> l >> t >> r >> b >> header >> footer >> p.GrayShading;
  p.DMPaper = paper;
  p.Margins = {l, t, r, b};
  p.Header = header;
  p.Footer = footer;
  get(in, p.PageHeader);
  get(in, p.PageFooter);
  getEnum(in, p.ScaleMode, 2);
  in >> factor >> wide;
  p.ScaleFactor = factor;
  p.FitToPagesWide = wide;
  PageBackground& bg = p.Background;
  getEnum(in, bg.Kind, 4);
  in >> bg.Color >> bg.Picture;
  getEnum(in, bg.Mode, 3);
  in >> bg.WatermarkText >> bg.WatermarkColor >> angle;
  bg.WatermarkAngle = angle;
}

[[noreturn]] void damaged(const QString& path) {
  throw ReportFile::Error(QStringLiteral("El archivo %1 está dañado: no se puede leer el informe")
                              .arg(QFileInfo(path).absoluteFilePath())
                              .toStdString());
}

}  // namespace

ReportFile::Loaded::Loaded() = default;
ReportFile::Loaded::~Loaded() = default;
ReportFile::Loaded::Loaded(Loaded&&) noexcept = default;
ReportFile::Loaded& ReportFile::Loaded::operator=(Loaded&&) noexcept = default;

void ReportFile::save(const GridReportLink& link, const QString& path) {
  const GridContent grid = link.content();
  AtomicFile target(path);
  QFile file;
  if (!file.open(target.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    throw FileCreationError(path, file.errorString());
  }
  QDataStream out(&file);
  out.setVersion(QDataStream::Qt_6_0);
  out.writeRawData(kMagic.constData(), static_cast<int>(kMagic.size()));
  out << kVersion;
  putPage(out, link.PrinterPage);
  const ReportTitle& t = link.ReportTitle;
  out << t.Text << qint32(t.Mode) << qint32(t.TextAlignX) << qint32(t.TextAlignY) << t.Color << t.Transparent
      << t.Font.toString();
  const ReportDesign& d = link.Design;
  put(out, d.Headers);
  put(out, d.Cells);
  put(out, d.Footer);
  out << d.GridLineColor << d.PrintTitle << d.PrintHeaders << d.PrintFooter << d.PrintGridLines << d.FitColumnsToWidth
      << d.HeadersOnEveryPage;
  out << qint32(grid.columnCount());
  for (const GridContent::Column& c : grid.columns) out << c.caption << qint32(c.type) << qint32(c.width);
  out << qint32(grid.rowCount());
  for (int r = 0; r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.columnCount(); ++c) out << grid.text(r, c);
  }
  if (out.status() != QDataStream::Ok || !file.flush() || file.error() != QFileDevice::NoError) {
    throw FileCreationError(path, file.errorString());
  }
  file.close();
  target.commit();
}

ReportFile::Loaded ReportFile::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Error(QStringLiteral("No se puede abrir el archivo %1: %2")
                    .arg(QFileInfo(path).absoluteFilePath(), file.errorString())
                    .toStdString());
  }
  if (file.read(kMagic.size()) != kMagic) {
    throw Error(QStringLiteral("El archivo %1 no es un informe de Tabulex")
                    .arg(QFileInfo(path).absoluteFilePath())
                    .toStdString());
  }
  QDataStream in(&file);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 version = 0;
  in >> version;
  if (version != kVersion) {
    throw Error(QStringLiteral("El archivo %1 es de una versión de informe que este programa no conoce (%2)")
                    .arg(QFileInfo(path).absoluteFilePath())
                    .arg(version)
                    .toStdString());
  }
  Loaded loaded;
  loaded.link = std::make_unique<GridReportLink>(QFileInfo(path).completeBaseName());
  GridReportLink& link = *loaded.link;
  getPage(in, link.PrinterPage);
  ReportTitle& t = link.ReportTitle;
  QString font;
  in >> t.Text;
  getEnum(in, t.Mode, 3);
  getEnum(in, t.TextAlignX, 3);
  getEnum(in, t.TextAlignY, 3);
  in >> t.Color >> t.Transparent >> font;
  if (!font.isEmpty()) t.Font.fromString(font);
  ReportDesign& d = link.Design;
  get(in, d.Headers);
  get(in, d.Cells);
  get(in, d.Footer);
  in >> d.GridLineColor >> d.PrintTitle >> d.PrintHeaders >> d.PrintFooter >> d.PrintGridLines >> d.FitColumnsToWidth >>
      d.HeadersOnEveryPage;
  qint32 columns = 0;
  in >> columns;
  if (in.status() != QDataStream::Ok || columns < 0 || columns > 10000) damaged(path);
  std::vector<FieldDef> fields;
  GridContent::Column proto;
  std::vector<GridContent::Column> shown;
  for (int c = 0; c < columns; ++c) {
    QString caption;
    qint32 type = 0, width = 0;
    in >> caption >> type >> width;
    if (in.status() != QDataStream::Ok || type < 0 || type > int(FieldType::Boolean) || width < 0 || width > 100000) {
      damaged(path);
    }
    fields.push_back({caption, FieldType::Text, 0});
    shown.push_back({caption, c, static_cast<FieldType>(type), width});
  }
  qint32 rows = 0;
  in >> rows;
  // Every cell takes at least its 4-byte length: a count the file cannot hold is damage.
  if (in.status() != QDataStream::Ok || rows < 0 ||
      static_cast<qint64>(rows) * columns * 4 > file.size() - file.pos()) {
    damaged(path);
  }
  loaded.table = std::make_unique<TextTable>(std::move(fields), rows);
  for (qint64 i = 0; i < static_cast<qint64>(rows) * columns; ++i) {
    QString cell;
    in >> cell;
    loaded.table->append(cell);
  }
  if (in.status() != QDataStream::Ok || !in.atEnd()) damaged(path);
  const TextTable* table = loaded.table.get();
  link.Component = [table, shown] {
    GridContent grid;
    grid.dataset = table;
    grid.columns = shown;
    grid.rows.resize(table->rowCount());
    for (int r = 0; r < table->rowCount(); ++r) grid.rows[r] = r;
    return grid;
  };
  return loaded;
}

}  // namespace tabulex
