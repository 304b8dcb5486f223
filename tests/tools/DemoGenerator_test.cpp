/*
 * Checks DemoGenerator's determinism, its campus plans, its sizes at a small scale and its
 * argument checks by writing whole demo databases into scratch folders. writeDemo generates from
 * the given options, writes through SourceDbWriter into a SourceDbBuilder's temporary folder and
 * returns every file's bytes keyed by relative path. Two writes can therefore be compared as maps,
 * file by file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "DemoFixture.h"
#include "EngineError.h"

using namespace tabulex;
using testsupport::DemoFixture;
using testsupport::SourceDbBuilder;

namespace {

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Relative path -> content of every file under `folder`.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& folder) {
  // generic_string uses "/" as separator, so keys such as "PL01/AlumnosCursos.DB" look up the same
  // way on every platform.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).generic_string()] = bytesOf(entry.path());
  return files;
}

std::map<std::string, std::string> writeDemo(const sourcegen::DemoOptions& options, const std::string& password,
                                             SourceDbBuilder& target) {
  sourcegen::SourceDbWriter(target.folder(), password).write(sourcegen::DemoGenerator(options).generate());
  return filesUnder(target.folder());
}

}  // namespace

TEST(DemoGenerator, SameSeedWritesTheSameBytesAnotherSeedOthers) {
  SourceDbBuilder first, second, other;
  const auto options = DemoFixture::options();
  const auto a = writeDemo(options, "kelpav7", first);
  const auto b = writeDemo(options, "kelpav7", second);
  // Planteles, the default folder's Municipios, and seven tables for each of three campuses: 1 + 1
  // + 21 = 23 files.
  ASSERT_EQ(a.size(), 1u + 1u + 3u * 7u);
  EXPECT_TRUE(a == b);

  auto reseeded = options;
  reseeded.semilla += 1;
  const auto c = writeDemo(reseeded, "kelpav7", other);
  ASSERT_EQ(c.size(), a.size());
  // A changed seed must change at least these two tables' bytes; the file set stays the same size.
  EXPECT_NE(c.at("PL01/AlumnosCursos.DB"), a.at("PL01/AlumnosCursos.DB"));
  EXPECT_NE(c.at("PL02/Alumnos.DB"), a.at("PL02/Alumnos.DB"));
}

TEST(DemoGenerator, SeedChoosesThreeToFiveCampusesNamedInOrder) {
  std::set<std::size_t> counts;
  // Default options with thirty seeds: each must give 3 to 5 plans, and together the seeds must
  // reach all three counts.
  for (std::uint32_t semilla = 1; semilla <= 30; ++semilla) {
    sourcegen::DemoOptions options;
    options.semilla = semilla;
    const auto plans = sourcegen::DemoGenerator(options).plans();
    ASSERT_GE(plans.size(), 3u);
    ASSERT_LE(plans.size(), 5u);
    for (std::size_t i = 0; i < plans.size(); ++i) {
      EXPECT_EQ(plans[i].key, "PL0" + std::to_string(i + 1));
      // In every campus plan, enrolments exceed students and students exceed authorizations.
      EXPECT_GT(plans[i].enrolments, plans[i].students);
      EXPECT_GT(plans[i].students, plans[i].authorizations);
    }
    counts.insert(plans.size());
  }
  EXPECT_EQ(counts, (std::set<std::size_t>{3, 4, 5}));
}

// The benchmark campus at a small scale, written without password.
TEST(DemoGenerator, LargeCampusHasTheRequestedSizes) {
  sourcegen::DemoOptions options = DemoFixture::options();
  // Setting enrolments gives the single campus PL01 even though DemoFixture::options asks for
  // three planteles; the absent PL02 folder below confirms it.
  options.enrolments = 5000;
  SourceDbBuilder target;
  writeDemo(options, "", target);
  const auto count = [&](const std::string& table) {
    // Tables are written with the empty password, so they read back with an empty password list.
    return engine::readParadoxTable((target.folder() / (table + ".DB")).string(), {})->rowCount;
  };
  EXPECT_EQ(count("Planteles"), 1u);
  EXPECT_EQ(count("PL01/AlumnosCursos"), 5001u);   // one more: the enrolment without authorization
  EXPECT_EQ(count("PL01/Prospectos"), 1250u);      // one missing, one twice
  EXPECT_EQ(count("PL01/Alumnos"), 1249u);         // one missing
  EXPECT_EQ(count("PL01/Autorizaciones"), 100u);
  EXPECT_FALSE(std::filesystem::exists(target.folder() / "PL02"));
}

TEST(DemoGenerator, RefusesSizesOutOfRange) {
  // Each pair is out of range in either enrolments or planteles. The constructor itself must
  // throw, before any plan or generate call.
  for (auto [enrolments, planteles] : {std::pair{5L, 0}, std::pair{-1L, 0},
                                       std::pair{sourcegen::DemoOptions::kMaxEnrolments + 1, 0},
                                       std::pair{0L, 100}, std::pair{0L, -2}}) {
    sourcegen::DemoOptions options;
    options.enrolments = enrolments;
    options.planteles = planteles;
    EXPECT_THROW(sourcegen::DemoGenerator{options}, std::invalid_argument) << enrolments << " " << planteles;
  }
}
