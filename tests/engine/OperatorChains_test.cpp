// Long chains of operators, as a user may paste into the "Codigo" page: a
// statement either runs or is refused with a message, never overflows the
// stack; and what the reader noted about the tables comes with the result.
#include <gtest/gtest.h>

#include "Engine.h"
#include "EngineError.h"
#include "ParadoxWriter.h"
#include "TempFolder.h"
#include "sql/CellText.h"

using namespace tabulex;

namespace {

std::string chain(const std::string& term, const std::string& op, int terms) {
  std::string text = term;
  text.reserve(static_cast<std::size_t>(terms) * (term.size() + op.size()));
  for (int i = 1; i < terms; ++i) text += op + term;
  return text;
}

class OperatorChains : public ::testing::Test {
 protected:
  void SetUp() override {
    pxwrite::ParadoxWriter w((dir.path() / "Datos.DB").string(), {{"Id", 'I', 4}, {"Fecha", 'D', 4}});
    w.append({std::int64_t(1), pxwrite::PxDate{2015, 9, 1}});
  }
  std::string run(const std::string& select, const std::string& where = "Datos.Id = 1") {
    try {
      const auto result = engine.execute(dir.path().string() + "/", "Select " + select + " as X from Datos where " + where, {});
      return result->rowCount == 1 ? engine::sql::cellText(result->columns[0], 0) : "(filas: " + std::to_string(result->rowCount) + ")";
    } catch (const engine::EngineError& e) {
      return std::string("error: ") + e.what();
    }
  }
  enginetest::TempFolder dir;
  engine::Engine engine;
};

}  // namespace

TEST_F(OperatorChains, AHundredThousandTermsOfEachOperatorAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    std::string select;
    std::string where;
  };
  const int n = 100000;
  const Case cases[] = {
      {"+", chain("1", "+", n), "Datos.Id = 1"},
      {"-", chain("1", "-", n), "Datos.Id = 1"},
      {"*", chain("1", "*", n), "Datos.Id = 1"},
      {"/", chain("1", "/", n), "Datos.Id = 1"},
      {"and", "Datos.Id", chain("Datos.Id = 1", " and ", n)},
      {"or", "Datos.Id", chain("Datos.Id = 1", " or ", n)},
      {"not", "Datos.Id", chain("", "not ", n) + "Datos.Id = 1"},
      {"unary -", chain("", "-", n) + "1", "Datos.Id = 1"},
      {"brackets", chain("", "(", n) + "1" + chain("", ")", n), "Datos.Id = 1"},
  };
  for (const Case& c : cases) {
    const std::string got = run(c.select, c.where);
    EXPECT_NE(got.find("Expresión demasiado anidada"), std::string::npos) << c.what << ": " << got.substr(0, 200);
  }
}

TEST_F(OperatorChains, ChainsOfOrdinaryLengthStillRun) {
  EXPECT_EQ(run(chain("1", "+", 300)), "300");
  EXPECT_EQ(run("Datos.Id", chain("Datos.Id = 1", " or ", 300)), "1");
  EXPECT_EQ(run("Datos.Id", chain("Datos.Id = 1", " and ", 300)), "1");
}

TEST_F(OperatorChains, DateArithmeticOutOfRangeIsNullNotAGarbageYear) {
  EXPECT_EQ(run("Datos.Fecha + 1"), "2015-09-02");
  EXPECT_EQ(run("Datos.Fecha + 2000000000"), "");
  EXPECT_EQ(run("Datos.Fecha - 800000"), "");
  EXPECT_EQ(run("Datos.Fecha + 3000000"), "");  // past 9999-12-31
}
