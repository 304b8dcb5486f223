/*
 * Generates the demo source database. The constructor plans the campuses from the options.
 * generate() lists the municipalities and one Plantel per plan, then builds each campus's tables
 * with a CampusGenerator whose random stream is seeded from the run seed and the campus number.
 * The generator fills the catalogue, authorizations, enrolments and students in that order, each
 * step reading what the earlier ones stored, and ends by planting irregular rows. A campus's
 * tables therefore depend only on the seed, its plan, the date and the single-campus flag, not on
 * how many other campuses exist.
 */
#include "DemoGenerator.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

#include "DemoCatalog.h"
#include "DemoDates.h"
#include "DemoRandom.h"

namespace tabulex::sourcegen {

namespace {

// Kinds of course code, cycled over the catalogue so that every campus offers
// each kind: traditional ("CCO"), competence-based ("EBC"), fast-track and
// extension courses.
const char* const kCourseKinds[] = {"CCO", "EBC", "CAE", "CCO", "EBC", "EXT"};
// Must equal the length of kCourseKinds, since course kinds are picked with global % kKindCount.
constexpr int kKindCount = 6;

// Every pattern used here takes at most three long arguments, and unused trailing ones are
// ignored. Output longer than 63 characters is cut off.
std::string format(const char* pattern, long a, long b = 0, long c = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
  return buffer;
}

struct OfferedCourse {
  std::string clave;
  std::string kind;
};

// Drawn for each student in buildEnrolments. firstStart is filled there and read by buildStudents
// to date the student's birth.
struct StudentTraits {
  bool female = true;
  int age = 20;                    // age at the student's first course
  std::optional<int> schooling;    // CEscolaridad of the student's enrolments
  std::optional<PxDate> firstStart;
};

// Generates one campus folder from its own random stream.
class CampusGenerator {
 public:
  CampusGenerator(const CampusPlan& plan, std::uint32_t semilla, const PxDate& today, bool offerAll)
      : plan_(plan), random_(semilla), today_(today), offerAll_(offerAll) {}

  // The order is required. Catalogue courses feed the authorizations, authorization start days
  // feed enrolment pairing, and enrolments set each student's first start. All steps also draw
  // from one random stream, so moving a step changes every later value.
  CampusTables run() {
    buildCatalogue();
    buildAuthorizations();
    buildEnrolments();
    buildStudents();
    addOddRows();
    return std::move(tables_);
  }

 private:
  // global counts every catalogue course, offered or not, because continue still runs the loop
  // increment. A course's kind therefore depends only on its catalogue position. Example: the
  // third course of the second speciality of INF is global 5, so its kind is EXT and its code
  // EXT-INF-0203. A speciality or area is listed only if at least one of its courses was kept.
  void buildCatalogue() {
    int global = 0;
    for (const CatalogArea& area : DemoCatalog::areas()) {
      bool areaUsed = false;
      for (std::size_t s = 0; s < area.specialities.size(); ++s) {
        const CatalogSpeciality& speciality = area.specialities[s];
        const std::string specialityKey = area.clave + format("-%02ld", static_cast<long>(s + 1));
        bool specialityUsed = false;
        for (std::size_t c = 0; c < speciality.courses.size(); ++c, ++global) {
          // The first catalogue courses cover every kind of code; the rest vary per campus.
          if (!offerAll_ && global >= kKindCount && !random_.chance(0.75)) continue;
          const std::string kind = kCourseKinds[global % kKindCount];
          const std::string clave =
              kind + "-" + area.clave + format("-%02ld%02ld", static_cast<long>(s + 1), static_cast<long>(c + 1));
          tables_.cursos.push_back({clave, speciality.courses[c], specialityKey});
          courses_.push_back({clave, kind});
          specialityUsed = true;
        }
        if (specialityUsed) {
          tables_.especialidades.push_back({specialityKey, speciality.name, area.clave});
          areaUsed = true;
        }
      }
      if (areaUsed) tables_.areas.push_back({area.clave, area.name});
    }
  }

  // EXT, and any kind not named here, falls through to the last list.
  int courseType(const std::string& kind) {
    if (kind == "CCO") return random_.pick<int>({{2, 70}, {4, 25}, {1, 5}});
    if (kind == "EBC") return random_.pick<int>({{2, 65}, {4, 30}, {3, 5}});
    if (kind == "CAE") return random_.pick<int>({{1, 90}, {3, 10}});
    return random_.pick<int>({{3, 50}, {5, 30}, {0, 20}});
  }

  double courseHours() {
    if (random_.chance(0.03)) return random_.pick<double>({{37.5, 1}, {40.5, 1}, {41.5, 1}});
    return random_.pick<double>({{20, 6}, {30, 8}, {40, 14}, {60, 14}, {80, 10}, {100, 8}, {120, 12},
                                 {150, 8}, {200, 8}, {240, 6}, {300, 6}});
  }

  // A course whose end is before today is finished or cancelled. One whose start is on or before
  // today is active. Otherwise it has not started and is reserved, with a small cancelled share in
  // each case.
  std::string stateFor(const PxDate& start, const PxDate& end) {
    if (isBefore(end, today_)) return random_.chance(0.06) ? "CANCELADO" : "TERMINADO";
    if (!isBefore(today_, start)) return random_.chance(0.03) ? "CANCELADO" : "ACTIVO";
    return random_.chance(0.05) ? "CANCELADO" : "APARTADO";
  }

  // Start days are drawn first and sorted, so authorization indexes run in date order. The serial
  // numbers follow that order too, and the enrolment pairing relies on it.
  void buildAuthorizations() {
    const long historicFirst = daysFromDate({2014, 1, 6});
    const long historicLast = daysFromDate({2016, 12, 12});
    const long todayDays = daysFromDate(today_);
    std::vector<long> starts(static_cast<std::size_t>(plan_.authorizations));
    for (long& start : starts) {
      // Most runs lie in 2014-2016; the rest around today, a few still to start.
      start = random_.chance(0.7) ? historicFirst + random_.below(static_cast<int>(historicLast - historicFirst + 1))
                                  : todayDays - 300 + random_.below(346);
    }
    std::sort(starts.begin(), starts.end());
    starts_ = starts;
    long serial = 0;
    for (long startDays : starts) {
      const OfferedCourse& course = courses_[static_cast<std::size_t>(random_.below(static_cast<int>(courses_.size())))];
      const double hours = courseHours();
      const int hoursPerDay = random_.pick<int>({{3, 2}, {4, 5}, {5, 3}});
      // Rounds sessions up: 40 hours at 3 hours a day gives (40 + 2) / 3 = 14 sessions.
      const long sessions = static_cast<long>((hours + hoursPerDay - 1) / hoursPerDay);
      const PxDate start = dateFromDays(startDays);
      // Five sessions per calendar week: 14 sessions end 14 * 7 / 5 = 19 days after the start.
      const PxDate end = dateFromDays(startDays + sessions * 7 / 5);
      Autorizacion row;
      // Two-digit start year, two-digit campus number, six-digit serial: campus 3's twelfth
      // authorization starting in 2015 is 1503000012.
      row.autorizacion = format("%02ld%02ld%06ld", start.year % 100, plan_.number % 100, ++serial);
      row.estado = stateFor(start, end);
      row.finicio = start;
      row.ffin = end;
      row.ccurso = course.clave;
      row.tipoCurso = courseType(course.kind);
      row.nhoras = hours;
      tables_.autorizaciones.push_back(std::move(row));
    }
  }

  // CANCELADO, and any other state, takes the last list.
  std::string statusFor(const std::string& estado) {
    if (estado == "TERMINADO")
      return random_.pick<std::string>({{"ACREDITADO", 72}, {"NO ACREDITADO", 7}, {"BAJA", 19}, {"CURSO", 2}});
    if (estado == "ACTIVO") return random_.pick<std::string>({{"CURSO", 85}, {"BAJA", 15}});
    if (estado == "APARTADO") return random_.pick<std::string>({{"CURSO", 95}, {"BAJA", 5}});
    return random_.pick<std::string>({{"BAJA", 90}, {"CURSO", 10}});
  }

  // Two-digit campus number then an eight-digit number counted from 1: student 0 of campus 3 is
  // 0300000001.
  std::string registro(long student) const { return format("%02ld%08ld", plan_.number % 100, student + 1); }

  void buildEnrolments() {
    const long authorizations = plan_.authorizations;
    const long students = plan_.students;
    traits_.resize(static_cast<std::size_t>(students));
    for (StudentTraits& t : traits_) {
      t.female = random_.chance(0.56);
      // The bracket indexes low and high, so its eight weights must stay aligned with those
      // arrays.
      const int bracket = random_.weighted({2, 18, 27, 24, 14, 9, 4, 2});
      static const int low[] = {12, 15, 19, 25, 35, 45, 55, 65};
      static const int high[] = {14, 18, 24, 34, 44, 54, 64, 75};
      t.age = random_.between(low[bracket], high[bracket]);
      if (!random_.chance(0.005))
        t.schooling = random_.weighted({3, 8, 6, 25, 15, 22, 8, 10, 3});
    }
    // Students are ordered by the time they come: each one takes courses among
    // the authorizations that start near its "home" one (authorizations are in
    // date order), and never twice the same one. Every student and every
    // authorization gets at least one enrolment; the rest go to random students.
    const long window = std::max(2L, authorizations / 25);
    // Spreads students evenly over authorizations: with 100 authorizations and 300 students,
    // student 150's home is authorization 50.
    const auto homeOf = [&](long s) { return s * authorizations / students; };
    // Two authorizations count as close when their start days are at most 240 days apart.
    const auto close = [&](long a, long b) { return std::labs(starts_[a] - starts_[b]) <= 240; };
    std::unordered_set<std::uint64_t> taken;
    // The authorization goes in the high 32 bits and the student in the low bits. insert reports
    // true only the first time, so testing a pair also reserves it.
    const auto take = [&](long a, long s) {
      return taken.insert(static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint64_t>(s)).second;
    };
    // Nearest free partner to `middle`, walking outwards while partners are
    // `near`; -1 when there is none. A student (or an authorization) is thus
    // enrolled at most once in each.
    const auto nearestFree = [](long middle, long count, auto near, auto free) {
      bool below = true, above = true;
      for (long d = 0; below || above; ++d) {
        below = below && middle - d >= 0 && near(middle - d);
        if (below && free(middle - d)) return middle - d;
        above = above && middle + d < count && near(middle + d);
        if (above && free(middle + d)) return middle + d;
      }
      return -1L;
    };
    const auto anywhere = [](long) { return true; };
    // Tries eight random authorizations within the window around home, then the nearest free one
    // that is close in date, then the nearest free one anywhere, and finally falls back to home
    // itself.
    const auto nearAuthorization = [&](long s) {
      const long home = homeOf(s);
      for (int attempt = 0; attempt < 8; ++attempt) {
        const long a = home - window + random_.below(static_cast<int>(2 * window + 1));
        if (a >= 0 && a < authorizations && close(a, home) && take(a, s)) return a;
      }
      const auto free = [&](long a) { return take(a, s); };
      long a = nearestFree(home, authorizations, [&](long c) { return close(c, home); }, free);
      if (a < 0) a = nearestFree(home, authorizations, anywhere, free);
      return a < 0 ? home : a;
    };
    const auto nearStudent = [&](long a) {
      // The window is scaled from authorizations to students: a window of 4 with 300 students and
      // 100 authorizations gives a spread of 12 around a * 3.
      const long spread = std::max(1L, window * students / authorizations);
      const long middle = a * students / authorizations;
      for (int attempt = 0; attempt < 8; ++attempt) {
        const long s = middle - spread + random_.below(static_cast<int>(2 * spread + 1));
        if (s >= 0 && s < students && close(a, homeOf(s)) && take(a, s)) return s;
      }
      const auto free = [&](long s) { return take(a, s); };
      long s = nearestFree(middle, students, [&](long c) { return close(a, homeOf(c)); }, free);
      if (s < 0) s = nearestFree(middle, students, anywhere, free);
      return s < 0 ? middle : s;
    };
    // The first pass gives each student an enrolment, the second gives each authorization one, and
    // any remaining enrolments go to random students.
    std::vector<std::pair<long, long>> pairs(static_cast<std::size_t>(plan_.enrolments));
    for (long k = 0; k < plan_.enrolments; ++k) {
      long a, s;
      if (k < students) {
        s = k;
        a = nearAuthorization(s);
      } else if (k < students + authorizations) {
        a = k - students;
        s = nearStudent(a);
      } else {
        s = random_.below(static_cast<int>(students));
        a = nearAuthorization(s);
      }
      pairs[static_cast<std::size_t>(k)] = {a, s};
    }
    // Grouping enrolments by authorization puts them in date order. Since that is the order in
    // which firstStart is set, each student's firstStart ends up as its earliest course start. The
    // stable sort keeps the pairs within one authorization in the order they were drawn.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // The extra slot holds the orphan enrolment that addOddRows appends.
    tables_.alumnosCursos.reserve(pairs.size() + 1);
    for (const auto& [a, s] : pairs) {
      const Autorizacion& auth = tables_.autorizaciones[static_cast<std::size_t>(a)];
      StudentTraits& student = traits_[static_cast<std::size_t>(s)];
      if (!student.firstStart) student.firstStart = auth.finicio;
      AlumnoCurso row;
      row.registroAlumno = registro(s);
      row.autorizacion = auth.autorizacion;
      row.status = statusFor(auth.estado);
      row.cescolaridad = student.schooling;
      // Grades in tenths: passed ones fall between 7.0 and 10.0, failed ones between 3.0 and 6.9.
      if (row.status == "ACREDITADO") row.calificacion = random_.between(70, 100) / 10.0;
      if (row.status == "NO ACREDITADO") row.calificacion = random_.between(30, 69) / 10.0;
      tables_.alumnosCursos.push_back(std::move(row));
    }
  }

  std::string personName(bool female) {
    const auto& surnames = DemoCatalog::surnames();
    const auto& names = female ? DemoCatalog::femaleNames() : DemoCatalog::maleNames();
    const int count = static_cast<int>(surnames.size());
    return surnames[static_cast<std::size_t>(random_.below(count))] + " " +
           surnames[static_cast<std::size_t>(random_.below(count))] + " " +
           names[static_cast<std::size_t>(random_.below(static_cast<int>(names.size())))];
  }

  // One percent have no scholarship. Otherwise the first five weights choose a fixed percentage,
  // and the sixth chooses a multiple of ten from 10 to 90.
  std::optional<int> scholarship() {
    if (random_.chance(0.01)) return std::nullopt;
    const int kind = random_.weighted({68, 6, 12, 4, 8, 2});
    static const int values[] = {0, 25, 50, 75, 100};
    return kind < 5 ? values[kind] : random_.between(1, 9) * 10;
  }

  // The extra prospecto slot holds the duplicate that addOddRows inserts.
  void buildStudents() {
    tables_.alumnos.reserve(traits_.size());
    tables_.prospectos.reserve(traits_.size() + 1);
    for (std::size_t s = 0; s < traits_.size(); ++s) {
      const StudentTraits& t = traits_[s];
      // Students without any enrolment are dated from mid-2015.
      const PxDate reference = t.firstStart.value_or(PxDate{2015, 7, 1});
      // Goes back the drawn age in years, adding a leap day every four, then up to another year,
      // so the student has that age at the reference date. Age 20 gives 7305 days plus up to 364
      // more.
      const long birth = daysFromDate(reference) - static_cast<long>(t.age) * 365 - t.age / 4 - random_.below(365);
      const std::string name = personName(t.female);
      const std::string key = registro(static_cast<long>(s));
      tables_.alumnos.push_back({key, name, dateFromDays(birth), t.female ? "F" : "M"});
      tables_.prospectos.push_back({key, name, scholarship()});
    }
  }

  // The rows real databases carry and the queries must survive.
  void addOddRows() {
    // Taking each index modulo the table size keeps it valid for short tables, where the edits may
    // land on the same row.
    auto& autorizaciones = tables_.autorizaciones;
    autorizaciones[0].finicio.reset();
    autorizaciones[1 % autorizaciones.size()].ffin.reset();
    autorizaciones[2 % autorizaciones.size()].ccurso = "CCO-ZZZ-0999";

    auto& enrolments = tables_.alumnosCursos;
    // Copied from the first enrolment and given student 0 and an authorization key of the form 99,
    // campus number, 999999.
    AlumnoCurso orphan = enrolments.front();
    orphan.registroAlumno = registro(0);
    orphan.autorizacion = format("99%02ld999999", plan_.number % 100);
    orphan.status = "CURSO";
    orphan.calificacion.reset();
    enrolments.push_back(orphan);

    // Turns the first accredited enrolment, or the first row if none is accredited, into lower
    // case.
    auto accredited = std::find_if(enrolments.begin(), enrolments.end(),
                                   [](const AlumnoCurso& e) { return e.status == "ACREDITADO"; });
    if (accredited == enrolments.end()) accredited = enrolments.begin();
    accredited->status = "acreditado";
    enrolments[enrolments.size() / 2].cescolaridad.reset();

    auto& alumnos = tables_.alumnos;
    auto& prospectos = tables_.prospectos;
    // Searches from the fourth student for a male. If none is found, the last student's sex is
    // lowered instead.
    auto male = std::find_if(alumnos.begin() + static_cast<long>(3 % alumnos.size()), alumnos.end(),
                             [](const Alumno& a) { return a.sexo == "M"; });
    (male == alumnos.end() ? alumnos.back() : *male).sexo = "m";
    // Student 3's prospecto appears twice with different scholarships, since a positive
    // scholarship becomes 0 and any other becomes 50. Student 2 loses its prospecto, and student 1
    // keeps its prospecto but loses its alumno.
    Prospecto twice = prospectos[3 % prospectos.size()];
    twice.beca = twice.beca.value_or(0) > 0 ? 0 : 50;
    prospectos.insert(prospectos.begin() + static_cast<long>(3 % prospectos.size()) + 1, twice);
    prospectos.erase(prospectos.begin() + static_cast<long>(2 % prospectos.size()));
    alumnos.erase(alumnos.begin() + static_cast<long>(1 % alumnos.size()));
  }

  CampusPlan plan_;
  DemoRandom random_;
  PxDate today_;
  bool offerAll_;
  CampusTables tables_;
  std::vector<OfferedCourse> courses_;
  std::vector<StudentTraits> traits_;
  std::vector<long> starts_;  // start day of each authorization, in order
};

// Combines the run seed with the campus number, so each campus gets its own stream and is rebuilt
// the same whatever the campus count.
std::uint32_t campusSeed(std::uint32_t semilla, int number) {
  return semilla * 2654435761u + static_cast<std::uint32_t>(number) * 40503u;
}

}  // namespace

// A positive enrolment count means one campus, PL01, which offers the whole catalogue. Counts from
// 1 to 9 are refused. Otherwise, a planteles value of 0 draws 3 to 5 campuses, and each campus
// gets 800 to 2400 enrolments from a stream seeded directly by the run seed.
DemoGenerator::DemoGenerator(DemoOptions options) : options_(options) {
  if (options_.enrolments < 0 || options_.enrolments > DemoOptions::kMaxEnrolments)
    throw std::invalid_argument("El número de inscripciones debe estar entre 10 y " +
                                std::to_string(DemoOptions::kMaxEnrolments));
  if (options_.enrolments > 0) {
    if (options_.enrolments < 10) throw std::invalid_argument("El número de inscripciones debe ser al menos 10");
    const long n = options_.enrolments;
    plans_.push_back({"PL01", 1, n, std::max(6L, n / 4), std::max(3L, n / 50)});
    return;
  }
  if (options_.planteles < 0 || options_.planteles > 99)
    throw std::invalid_argument("El número de planteles debe estar entre 1 y 99");
  DemoRandom random(options_.semilla);
  const int count = options_.planteles > 0 ? options_.planteles : random.between(3, 5);
  for (int number = 1; number <= count; ++number) {
    const long enrolments = random.between(800, 2400);
    plans_.push_back({format("PL%02ld", number), number, enrolments, enrolments / 3, enrolments / 20});
  }
}

CampusTables DemoGenerator::generateCampus(const CampusPlan& plan) const {
  // A fresh generator for every call, so campuses share no state.
  CampusGenerator generator(plan, campusSeed(options_.semilla, plan.number), options_.today, options_.enrolments > 0);
  return generator.run();
}

SourceDb DemoGenerator::generate() const {
  SourceDb db;
  const auto& municipios = DemoCatalog::municipios();
  // Every catalogue municipality is listed, including those no campus uses.
  for (const CatalogMunicipio& m : municipios) db.municipios.push_back({m.estado, m.clave, m.name});
  const std::size_t count = plans_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const CampusPlan& plan = plans_[i];
    Plantel plantel;
    plantel.claveCorta = plan.key;
    // Example: campus 7 gets 14EIC0007. Every fourth campus number gets type AM, the rest PL.
    plantel.clave = format("14EIC%04ld", plan.number);
    plantel.ctipo = plan.number % 4 == 0 ? "AM" : "PL";
    // With two or more campuses, the last one takes municipality 999, which has no row in
    // Municipios.
    if (count >= 2 && i + 1 == count) {
      // Its municipality is missing from Municipios: listed with an empty name.
      plantel.nombre = "Plantel Ixtlahuacán de los Membrillos";
      plantel.cestado = 14;
      plantel.cmunicipio = 999;
    } else {
      // Other campuses take catalogue municipalities in order, starting over past the end of the
      // list.
      const CatalogMunicipio& m = municipios[i % municipios.size()];
      plantel.nombre = "Plantel " + m.name;
      plantel.cestado = m.estado;
      plantel.cmunicipio = m.clave;
    }
    db.planteles.push_back(plantel);
    db.campuses.emplace(plan.key, generateCampus(plan));
  }
  return db;
}

}  // namespace tabulex::sourcegen
