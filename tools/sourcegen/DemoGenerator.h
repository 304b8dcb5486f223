#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "SourceDb.h"

namespace tabulex::sourcegen {

struct DemoOptions {
  static constexpr std::uint32_t kDefaultSeed = 20150901;
  static constexpr long kMaxEnrolments = 20'000'000;

  std::uint32_t semilla = kDefaultSeed;
  int planteles = 0;        // campuses of the demo; 0 lets the semilla choose 3 to 5
  long enrolments = 0;      // above 0: one large campus with this many enrolments
  PxDate today{2016, 1, 1}; // the courses "around today" are placed around this date
};

// Size of one campus folder.
struct CampusPlan {
  std::string key;  // "PL01"...
  int number = 1;
  long enrolments = 0;
  long students = 0;
  long authorizations = 0;
};

// Builds a complete demo source database in memory, the same one for the same
// options. Every campus holds the odd rows real databases have: an enrolment
// whose authorization is missing, a student without Alumnos row and one
// without Prospectos row, a prospect registered twice, an authorization
// without start date and one without end date, one whose course is not in
// Cursos, a status and a sex code in lower case and an empty schooling code.
// With two or more campuses the last one lies in a municipality that
// Municipios does not list.
class DemoGenerator {
 public:
  explicit DemoGenerator(DemoOptions options);

  const std::vector<CampusPlan>& plans() const { return plans_; }
  SourceDb generate() const;
  CampusTables generateCampus(const CampusPlan& plan) const;

 private:
  DemoOptions options_;
  std::vector<CampusPlan> plans_;
};

}  // namespace tabulex::sourcegen
