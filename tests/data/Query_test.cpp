// The query adapter as the windows use it: session lookup, open and close,
// cursor, typed fields with null read as "" or 0, refusals with their texts.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <memory>
#include <thread>

#include "CellDisplayText.h"
#include "DataError.h"
#include "Query.h"
#include "Session.h"
#include "SourceDbBuilder.h"

namespace tabulex::data {
namespace {

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace tabulex::sourcegen;
    db.addPlantel({"PL07", "14EIC0007", "PL", "Plantel Zapopan", 14, 120});
    db.addPlantel({"PL08", "14EIC0008", "PL", "Plantel Tonalá", std::nullopt, std::nullopt});
    db.addMunicipio({14, 120, "Zapopan"});
    db.write();
    session.setSessionName(QStringLiteral("MiSesion"));
    session.setNetFileDir(work.path() + QLatin1Char('/'));
    session.setPrivateDir(work.path() + QLatin1Char('/'));
    session.setActive(true);
    session.AddPassword(QStringLiteral("kelpav7"));
    query.setObjectName(QStringLiteral("QPLanteles"));
    query.setSessionName(QStringLiteral("misesion"));  // names match without regard to case
    query.setDatabaseName(QString::fromStdString(db.folderWithSlash()));
  }

  testsupport::SourceDbBuilder db;
  QTemporaryDir work;
  Session session;
  Query query;
};

TEST_F(QueryTest, OpenWalksTheRowsWithTypedFieldsAndNullsReadAsEmptyOrZero) {
  query.setSql({QStringLiteral("Select Planteles.ClaveCorta, Planteles.CEstado,"),
                QStringLiteral("Municipios.Municipio"),
                QStringLiteral("From Planteles"),
                QStringLiteral("Left Join \"KBLM\\Municipios\" on (Planteles.CEstado=Municipios.CEstado)"
                               "and(Planteles.CMunicipio=Municipios.Clave)")});
  query.Open();
  ASSERT_TRUE(query.Active());
  EXPECT_EQ(query.RecordCount(), 2);
  ASSERT_EQ(query.fieldCount(), 3);
  EXPECT_EQ(query.field(1).type, FieldType::Integer);
  EXPECT_EQ(query.FieldByName(QStringLiteral("nothere")), nullptr);
  QueryField* clave = query.FieldByName(QStringLiteral("CLAVECORTA"));
  QueryField* estado = query.FieldByName(QStringLiteral("cestado"));
  QueryField* municipio = query.FieldByName(QStringLiteral("Municipio"));
  ASSERT_TRUE(clave && estado && municipio);

  query.First();
  EXPECT_EQ(clave->AsString(), "PL07");
  EXPECT_EQ(estado->AsInteger(), 14);
  EXPECT_EQ(estado->AsString(), "14");
  EXPECT_EQ(municipio->AsString(), "Zapopan");
  query.Next();
  EXPECT_EQ(clave->AsString(), "PL08");
  EXPECT_TRUE(estado->IsNull());
  EXPECT_EQ(estado->AsInteger(), 0);
  EXPECT_EQ(estado->AsFloat(), 0.0);
  EXPECT_EQ(municipio->AsString(), "");
  EXPECT_TRUE(municipio->IsNull()) << "a left join without partner";
  query.Next();
  EXPECT_TRUE(query.Eof());

  // Replacing the text closes the query.
  query.setSql({QStringLiteral("Select Planteles.Clave From Planteles")});
  EXPECT_FALSE(query.Active());
  EXPECT_THROW(query.RecordCount(), DataError);
}

// Copy and export read cells typed: each gives the text displayText gives and
// the number or date value() gives, nulls and rows without partner included.
TEST_F(QueryTest, TypedCellsAgreeWithValuesAndDisplayTexts) {
  db.campus("PL07")
      .addAutorizacion({"AU1", "14", pxwrite::PxDate{2015, 9, 1}, pxwrite::PxDate{1900, 2, 28}, "C1", 3, 12.75})
      .addAutorizacion({"AU2", "", std::nullopt, pxwrite::PxDate{9999, 12, 31}, "C9", std::nullopt, 1.0 / 3.0})
      .addAutorizacion({"AU3", "Ñandú", pxwrite::PxDate{1, 1, 1}, std::nullopt, "", -2, std::nullopt})
      .addCurso({"C1", "Corte y confección", "E1"});
  db.write();
  query.setSql({QStringLiteral("Select A.Autorizacion, A.Estado, A.Finicio, A.FFin, A.TipoCurso, A.NHoras, C.Curso"),
                QStringLiteral("From \"PL07\\Autorizaciones\" A Left Join \"PL07\\Cursos\" C on (A.CCurso = C.Clave)")});
  query.Open();
  ASSERT_EQ(query.RecordCount(), 3);
  CellDisplayText text;
  for (int r = 0; r < query.rowCount(); ++r) {
    for (int f = 0; f < query.fieldCount(); ++f) {
      SCOPED_TRACE(testing::Message() << "row " << r << ", field " << f);
      CellValue cell;
      ASSERT_TRUE(query.cellValue(r, f, cell));
      EXPECT_EQ(text(cell).toString(), query.displayText(r, f));
      const QVariant value = query.value(r, f);
      EXPECT_EQ(cell.kind == CellValue::Null, !value.isValid());
      switch (cell.kind) {
        case CellValue::Integer: EXPECT_EQ(cell.integer, value.toLongLong()); break;
        case CellValue::Float: EXPECT_EQ(cell.number, value.toDouble()); break;
        case CellValue::Date: EXPECT_EQ(QDate(1970, 1, 1).addDays(cell.integer), value.toDate()); break;
        case CellValue::Text: EXPECT_EQ(cell.text.toString(), value.toString()); break;
        default: break;
      }
    }
  }
  // A row without partner has a null text, and a date column gives dates.
  CellValue cell;
  ASSERT_TRUE(query.cellValue(1, 6, cell));
  EXPECT_EQ(cell.kind, CellValue::Null);
  ASSERT_TRUE(query.cellValue(0, 2, cell));
  EXPECT_EQ(cell.kind, CellValue::Date);
}

TEST_F(QueryTest, RefusalsNameTheQueryAndWhatFailed) {
  struct Case {
    QStringList sql;
    QString session;
    QString expected;
  };
  const Case cases[] = {
      {{}, QStringLiteral("MiSesion"), QStringLiteral("QPLanteles: No SQL statement available")},
      // Only an empty text is refused by name; blanks reach the engine.
      {{QStringLiteral("  "), QString()}, QStringLiteral("MiSesion"), QStringLiteral("La sentencia está vacía")},
      {{QStringLiteral("Select Planteles.Clave From Planteles")}, QStringLiteral("OtraSesion"),
       QStringLiteral("OtraSesion")},
      {{QStringLiteral("Select Planteles.Nada From Planteles")}, QStringLiteral("MiSesion"), QStringLiteral("Nada")},
      {{QStringLiteral("Select X.Clave From \"PL99\\X\"")}, QStringLiteral("MiSesion"), QStringLiteral("PL99")},
  };
  for (const Case& c : cases) {
    query.setSessionName(c.session);
    query.setSql(c.sql);
    try {
      query.Open();
      ADD_FAILURE() << "opened: " << c.sql.join(' ').toStdString();
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.expected)) << e.what() << " / " << c.expected.toStdString();
    }
    EXPECT_FALSE(query.Active());
  }
}

TEST_F(QueryTest, TheFolderChangesOnlyWhileClosedAndSessionsNeedTheirFolders) {
  query.setSql({QStringLiteral("Select Planteles.Clave From Planteles")});
  query.Open();
  EXPECT_THROW(query.setDatabaseName(QStringLiteral("/otra/")), DataError);
  query.Close();
  EXPECT_NO_THROW(query.setDatabaseName(QStringLiteral("/otra/")));

  Session broken;
  broken.setSessionName(QStringLiteral("Rota"));
  broken.setNetFileDir(work.path() + QStringLiteral("/no-existe/"));
  EXPECT_THROW(broken.setActive(true), DataError);
  EXPECT_FALSE(broken.isActive());
  EXPECT_EQ(Session::find(QStringLiteral("Rota")), nullptr);
}

TEST_F(QueryTest, EncryptedTablesOpenOnlyWithTheRegisteredPassword) {
  Session other;
  other.setSessionName(QStringLiteral("SinClave"));
  other.setActive(true);
  query.setSessionName(QStringLiteral("SinClave"));
  query.setSql({QStringLiteral("Select Planteles.Clave From Planteles")});
  EXPECT_THROW(query.Open(), std::exception);
  other.AddPassword(QStringLiteral("kelpav7"));
  query.Open();
  EXPECT_EQ(query.RecordCount(), 2);
}

// A report runs campuses on threads of their own, each with a session of
// the same name: a query takes its own thread's session, and a thread
// without one takes the one there is.
TEST_F(QueryTest, AQueryTakesTheSessionOfItsOwnThread) {
  const QString folder = QString::fromStdString(db.folderWithSlash());
  const auto openOn = [&folder](bool ownSession) {
    std::unique_ptr<Session> own;
    if (ownSession) {
      own = std::make_unique<Session>();
      own->setSessionName(QStringLiteral("MiSesion"));  // no password: the tables stay closed to it
      own->setActive(true);
    }
    Query q;
    q.setSessionName(QStringLiteral("MiSesion"));
    q.setDatabaseName(folder);
    q.setSql({QStringLiteral("Select Planteles.Clave From Planteles")});
    try {
      q.Open();
      return q.RecordCount();
    } catch (const std::exception&) {
      return -1;
    }
  };
  for (const bool ownSession : {true, false}) {
    SCOPED_TRACE(ownSession);
    int onThread = 0;
    std::thread([&] { onThread = openOn(ownSession); }).join();
    EXPECT_EQ(onThread, ownSession ? -1 : 2);
  }
  query.setSql({QStringLiteral("Select Planteles.Clave From Planteles")});
  query.Open();
  EXPECT_EQ(query.RecordCount(), 2);
}

}  // namespace
}  // namespace tabulex::data
