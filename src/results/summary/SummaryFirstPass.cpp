#include "SummaryFirstPass.h"

#include "WorkSheetEdadEscolaridad.h"

namespace tabulex {

using summary::Outcome;
using R = SummaryRecordReader;

namespace {

const QString kAutKey = QStringLiteral("Autorizacion");
const QString kServKey = QStringLiteral("TipoServicio; CCurso");
constexpr int kSmallIntMax = 32767;

// Appends one row, or leaves the table as it was when a value is refused.
template <typename Fill>
int appendRow(MemTable& table, Fill fill) {
  table.Append();
  try {
    fill();
    table.Post();
  } catch (...) {
    table.Cancel();
    throw;
  }
  return table.RecNo();
}

}  // namespace

SummaryFirstPass::SummaryFirstPass(MemTable& autorizaciones, MemTable& servicios, WorkSheetEdadEscolaridad& sheet)
    : aut_(autorizaciones), serv_(servicios), sheet_(sheet) {}

void SummaryFirstPass::run(const Dataset& query) {
  const SummaryRecordReader reader(query);
  // Hours matter only for a new row, but a column whose text may not be a
  // number must fail at the record that holds it.
  const bool readHours = reader.numberMayFail(R::Nhoras);
  const int rows = query.rowCount();
  // No events are processed during this pass, so the views need one change
  // notice at its end rather than one per posted row.
  const bool autBlocked = aut_.blockSignals(true);
  const bool servBlocked = serv_.blockSignals(true);
  auto notify = [&] {
    aut_.blockSignals(autBlocked);
    serv_.blockSignals(servBlocked);
    emit aut_.rowsChanged();
    emit serv_.rowsChanged();
  };
  try {
    for (int row = 0; row < rows; ++row) countRecord(reader, row, readHours);
    writeCounts();
  } catch (...) {
    try {
      writeCounts();
    } catch (...) {
      // The first failure is the one to report.
    }
    notify();
    throw;
  }
  notify();
}

void SummaryFirstPass::countRecord(const SummaryRecordReader& reader, int row, bool readHours) {
  // Read in column order, so a failing conversion stops where it did before.
  const QString autText = reader.text(row, R::Autorizacion);
  const QString courseCode = reader.text(row, R::CCurso);
  const qint64 courseType = reader.integer(row, R::TipoCurso);
  if (readHours) reader.number(row, R::Nhoras);
  const QString status = reader.text(row, R::Status);
  const int age = summary::wholeYears(reader.number(row, R::Edad));
  const int schooling = summary::schoolingLevel(reader.text(row, R::CEscolaridad));
  const int scholarship = summary::scholarshipPercent(reader.text(row, R::Beca));
  // One sex rule for every table: "M" or "m" is a man, anything else a woman.
  const bool male = summary::isMale(reader.text(row, R::Sexo));
  const Outcome outcome = summary::outcomeOf(status);

  int serviceType;
  if (lastServRow_ >= 0 && courseType == lastCourseType_ && courseCode == lastCourseCode_) {
    serviceType = lastServiceType_;
  } else {
    serviceType = summary::serviceType(courseCode, courseType);
  }

  const int a = authorizationRow(autText, courseCode, courseType, serviceType, reader, row);
  addStudent(a);
  if (outcome != Outcome::Other) ++autCounts_[a].outcome[int(outcome)];

  const int s = serviceRow(serviceType, courseCode, courseType, reader, row);
  ServiceCounts& sc = servCounts_[s];
  ++(male ? sc.hombres : sc.mujeres);
  ++sc.ages[summary::serviceAgeBracket(age)];

  sheet_.countRecord(age, schooling, outcome, male, scholarship > 0);
}

int SummaryFirstPass::authorizationRow(const QString& key, const QString& courseCode, qint64 courseType,
                                       int serviceType, const SummaryRecordReader& reader, int row) {
  if (lastAutRow_ >= 0 && key == lastAutText_) return lastAutRow_;
  int r;
  if (auto it = autRowByText_.constFind(key); it != autRowByText_.constEnd()) {
    r = it.value();
  } else if (aut_.Locate(kAutKey, {key}, MemTable::CaseInsensitive)) {
    r = aut_.RecNo();
    autRowByText_.insert(key, r);
  } else {
    r = appendRow(aut_, [&] {
      aut_.FieldByName(QStringLiteral("Autorizacion")).SetAsString(key);
      aut_.FieldByName(QStringLiteral("CCurso")).SetAsString(courseCode);
      aut_.FieldByName(QStringLiteral("TipoCurso")).SetAsInteger(courseType);
      aut_.FieldByName(QStringLiteral("NHoras"))
          .SetAsFloat(summary::roundHalfEven(reader.number(row, R::Nhoras)));
      aut_.FieldByName(QStringLiteral("Curso")).SetAsString(reader.text(row, R::Curso));
      aut_.FieldByName(QStringLiteral("Especialidad")).SetAsString(reader.text(row, R::Especialidad));
      aut_.FieldByName(QStringLiteral("CEspecialidad")).SetAsString(reader.text(row, R::ClaveEspecialidad));
      aut_.FieldByName(QStringLiteral("Area")).SetAsString(reader.text(row, R::Area));
      aut_.FieldByName(QStringLiteral("ClaveCorta")).SetAsString(reader.text(row, R::Plantel));
      aut_.FieldByName(QStringLiteral("TipoServicio")).SetAsInteger(serviceType);
    });
    autCounts_.resize(static_cast<size_t>(r) + 1);
    autCounts_[r].key = key;
    autRowByText_.insert(key, r);
  }
  lastAutText_ = key;
  lastAutRow_ = r;
  return r;
}

void SummaryFirstPass::addStudent(int authorizationRow) {
  AuthorizationCounts& c = autCounts_[authorizationRow];
  if (c.nalumnos == kSmallIntMax) {
    // Nalumnos is a 16-bit field: let the table refuse the next count with
    // its own message, at the record that overflows it.
    aut_.Locate(kAutKey, {c.key}, MemTable::CaseInsensitive);
    aut_.Edit();
    try {
      aut_.FieldByName(QStringLiteral("Nalumnos")).SetAsInteger(c.nalumnos + 1);
    } catch (...) {
      aut_.Cancel();
      throw;
    }
    aut_.Cancel();
  }
  ++c.nalumnos;
}

int SummaryFirstPass::serviceRow(int serviceType, const QString& courseCode, qint64 courseType,
                                 const SummaryRecordReader& reader, int row) {
  if (lastServRow_ >= 0 && serviceType == lastServiceType_ && courseType == lastCourseType_ &&
      courseCode == lastCourseCode_) {
    return lastServRow_;
  }
  QHash<QString, int>& byText = servRowByText_[serviceType];
  int r;
  if (auto it = byText.constFind(courseCode); it != byText.constEnd()) {
    r = it.value();
  } else if (serv_.Locate(kServKey, {serviceType, courseCode}, MemTable::CaseInsensitive)) {
    r = serv_.RecNo();
    byText.insert(courseCode, r);
  } else {
    r = appendRow(serv_, [&] {
      serv_.FieldByName(QStringLiteral("TipoCurso")).SetAsInteger(courseType);
      serv_.FieldByName(QStringLiteral("TipoServicio")).SetAsInteger(serviceType);
      serv_.FieldByName(QStringLiteral("Servicio")).SetAsString(summary::serviceName(serviceType));
      serv_.FieldByName(QStringLiteral("CCurso")).SetAsString(courseCode);
      serv_.FieldByName(QStringLiteral("Curso")).SetAsString(reader.text(row, R::Curso));
      serv_.FieldByName(QStringLiteral("Area")).SetAsString(reader.text(row, R::Area));
      serv_.FieldByName(QStringLiteral("CEspecialidad")).SetAsString(reader.text(row, R::ClaveEspecialidad));
      serv_.FieldByName(QStringLiteral("Especialidad")).SetAsString(reader.text(row, R::Especialidad));
    });
    servCounts_.resize(static_cast<size_t>(r) + 1);
    byText.insert(courseCode, r);
  }
  lastCourseCode_ = courseCode;
  lastCourseType_ = courseType;
  lastServiceType_ = serviceType;
  lastServRow_ = r;
  return r;
}

void SummaryFirstPass::writeCounts() {
  static const char* const kOutcomeFields[5] = {nullptr, "acreditados", "NoAcreditados", "Baja", "EnCurso"};
  static const char* const kAgeFields[summary::kServiceAgeBrackets] = {"18oMenos", "19-24", "25-34", "35-44",
                                                                        "45-54",    "55-64", "65oMas"};
  // Only counters that counted get a value; the others stay null.
  auto put = [](MemTable& t, const char* field, int count) {
    if (count > 0) t.FieldByName(QString::fromLatin1(field)).SetAsInteger(count);
  };
  aut_.First();
  for (const AuthorizationCounts& c : autCounts_) {
    if (aut_.Eof()) break;
    aut_.Edit();
    put(aut_, "Nalumnos", c.nalumnos);
    for (int o = 1; o < 5; ++o) put(aut_, kOutcomeFields[o], c.outcome[o]);
    aut_.Post();
    aut_.Next();
  }
  serv_.First();
  for (const ServiceCounts& c : servCounts_) {
    if (serv_.Eof()) break;
    serv_.Edit();
    put(serv_, "Hombres", c.hombres);
    put(serv_, "Mujeres", c.mujeres);
    for (int b = 0; b < summary::kServiceAgeBrackets; ++b) put(serv_, kAgeFields[b], c.ages[b]);
    serv_.Post();
    serv_.Next();
  }
}

}  // namespace tabulex
