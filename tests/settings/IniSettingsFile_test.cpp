// The Qt-free reader must see in a settings file exactly what QSettings sees:
// files written by QSettings, and files written by hand in its INI syntax.
#include "IniSettingsFile.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <random>

namespace tabulex::settings {
namespace {

// Holds one temporary directory for the test, which QTemporaryDir deletes with its contents when
// the fixture is destroyed. It also holds a counter, so that every file written in that directory
// gets a name not used before.
class IniAgainstQSettings : public ::testing::Test {
 protected:
  // A new name each time: QSettings keeps files it read in a cache.
  QString newPath() { return dir_.filePath(QStringLiteral("f%1.ini").arg(++files_)); }

  // Writes the bytes exactly as given, since the file is not opened in text mode, so the BOM, CRLF
  // and no-final-newline cases reach both readers unchanged. The QFile closes when it goes out of
  // scope, so the file is complete before either reader opens the returned path.
  QString writeRaw(const std::string& contents) {
    const QString path = newPath();
    QFile file(path);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and cannot
    // be used in one that returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents.data(), static_cast<qint64>(contents.size()));
    return path;
  }

  // Loads the file with the Qt-free reader and records a failure when it cannot. It still returns
  // an object built from an empty string, so the caller has something to compare and the test goes
  // on to report per-key differences.
  static IniSettingsFile ours(const QString& path) {
    auto file = IniSettingsFile::load(path.toStdString());
    EXPECT_TRUE(file.has_value());
    return file ? *file : IniSettingsFile("");
  }

  QTemporaryDir dir_;
  int files_ = 0;
};

// One hand-written file: what labels the failure trace, contents are the exact bytes written, and
// key is looked up with QSettings' slash-separated syntax in both readers.
struct RawCase {
  const char* what;
  std::string contents;
  const char* key;
};

// Each case is judged only by what QSettings answers for the same file, so the test encodes no
// expectation of its own. Two cases share the same file with different keys, so whichever key
// QSettings gives a line starting with '#', ours must give it too, and must not invent the other.
TEST_F(IniAgainstQSettings, HandWrittenFilesReadAsQSettingsReadsThem) {
  const RawCase cases[] = {
      {"plain", "[engine]\npassword=abc\n", "engine/password"},
      {"blanks around key and value", "[engine]\n  password   =   a b  \t\n", "engine/password"},
      {"quoted blanks stay", "[engine]\npassword=\"  a b  \"  \n", "engine/password"},
      {"quotes around a part", "[engine]\npassword=x\"y z\"w\n", "engine/password"},
      {"semicolon ends the value", "[engine]\npassword=abc;def\n", "engine/password"},
      {"semicolon inside quotes", "[engine]\npassword=\"abc;def\"\n", "engine/password"},
      {"comma makes a list", "[engine]\npassword=a,b\n", "engine/password"},
      {"comma inside quotes", "[engine]\npassword=\"a,b\"\n", "engine/password"},
      {"escapes", "[engine]\npassword=\\\"q\\\" \\\\ \\t|\\x41\\x42g \\101z \\q\n", "engine/password"},
      {"UTF-16 unit escapes", "[engine]\npassword=\\xf1\\x20ac\\xd83d\\xde00!\n", "engine/password"},
      {"UTF-8 text", "[engine]\npassword=Tecámac ñ €\n", "engine/password"},
      {"byte order mark", "\xEF\xBB\xBF[engine]\npassword=bom\n", "engine/password"},
      {"CRLF lines", "[engine]\r\npassword=crlf\r\ncodepage=850\r\n", "engine/codepage"},
      {"backslash joins lines", "[engine]\npassword=one\\\ntwo\n", "engine/password"},
      {"quotes across lines", "[engine]\npassword=\"one\ntwo\"\n", "engine/password"},
      {"trailing backslash keeps blanks", "[engine]\npassword=ab  \\\n", "engine/password"},
      {"trailing x escape", "[engine]\npassword=ab  \\x\n", "engine/password"},
      {"empty value", "[engine]\npassword=\n", "engine/password"},
      {"empty quoted value", "[engine]\npassword=\"\"\n", "engine/password"},
      {"@String", "[engine]\npassword=@String(x, y)\n", "engine/password"},
      {"@@ escapes a leading at", "[engine]\npassword=@@String(x)\n", "engine/password"},
      {"@ByteArray", "[engine]\npassword=@ByteArray(\\xc3\\xb1z)\n", "engine/password"},
      {"@Invalid", "[engine]\npassword=@Invalid()\n", "engine/password"},
      {"@Rect", "[engine]\npassword=@Rect(1 2 3 4)\n", "engine/password"},
      {"at sign alone", "[engine]\npassword=@x\n", "engine/password"},
      {"comment lines", "; a comment\n[engine]\n;password=no\npassword=yes\n", "engine/password"},
      {"hash is no comment", "[engine]\n#password=hash\n", "#password"},
      {"hash key in section", "[engine]\n#password=hash\n", "engine/#password"},
      {"later line wins", "[engine]\npassword=first\npassword=second\n", "engine/password"},
      {"section repeated", "[engine]\npassword=first\n[other]\nx=1\n[engine]\npassword=second\n", "engine/password"},
      {"key in the general section", "[General]\nengine\\password=general\n", "engine/password"},
      {"general key beside the section", "[engine]\npassword=1\n[General]\nengine\\password=2\n", "engine/password"},
      {"section name with a slash", "[engine/sub]\nx=1\n", "engine/sub/x"},
      {"key name with a backslash", "[engine]\nsub\\x=2\n", "engine/sub/x"},
      {"general section any case", "[gEnErAl]\ntop=1\n", "top"},
      {"%General section", "[%General]\ntop=1\n", "General/top"},
      {"keys before any section", "top=1\n[engine]\npassword=p\n", "top"},
      {"percent-encoded names", "[%65ngine]\npass%77ord=pct\n", "engine/password"},
      {"percent-U names", "[%U0065ngine]\npassword=pctu\n", "engine/password"},
      {"blanks in section name", "[ engine ]\npassword=trim\n", "engine/password"},
      {"section without bracket", "[engine\npassword=open\n", "engine/password"},
      {"indented section", "  [engine]\npassword=indented\n", "engine/password"},
      {"line without equals", "[engine]\npassword\npassword2=x\n", "engine/password"},
      {"equals inside quotes", "[engine]\npassword=\"a=b\"\n", "engine/password"},
      {"no final line break", "[engine]\npassword=end", "engine/password"},
      {"key case (kept on Linux, ignored on Windows)", "[Engine]\nPassword=upper\n", "engine/password"},
      {"later key in other case", "[engine]\npassword=lower\n[ENGINE]\nPASSWORD=upper\n", "engine/password"},
      {"absent", "[engine]\ncodepage=850\n", "engine/password"},
  };
  // Each case writes a new file, because QSettings would otherwise answer from the copy it cached
  // for an earlier path.
  for (const RawCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = writeRaw(c.contents);
    const QSettings qt(path, QSettings::IniFormat);
    const IniSettingsFile file = ours(path);
    const QString key = QString::fromUtf8(c.key);
    // What the windows do with it: the value, or the default when there is none.
    const QVariant value = qt.value(key, QStringLiteral("<none>"));
    // The default string marks absence: when QSettings falls back to it, ours must report no
    // value. Otherwise the texts must match after QVariant::toString, so a typed value such as
    // @Rect is compared as the text QSettings gives it. No case stores the literal marker text.
    if (value == QVariant(QStringLiteral("<none>"))) EXPECT_EQ(file.text(c.key), std::nullopt);
    else EXPECT_EQ(file.text(c.key), value.toString().toStdString());
  }
}

// Round trip from the other side: QSettings writes fixed awkward strings, 300 random ones and a
// few non-string types, and ours must read each back. A final pass compares every key QSettings
// lists.
TEST_F(IniAgainstQSettings, ValuesWrittenByQSettingsReadBackAsWritten) {
  std::vector<QString> values = {
      QString(),
      QStringLiteral(" "),
      QStringLiteral("kelpav7"),
      QStringLiteral("  leading and trailing  "),
      QStringLiteral("a;b,c=d\"e\\f"),
      QStringLiteral("@String(x)"),
      QStringLiteral("@@"),
      QStringLiteral("@Invalid()"),
      QString::fromUtf8("Tecámac ñ € 😀"),
      QString::fromUtf8("tab\tnew\nline\rcr\x01\x1f\x7f end"),
      QStringLiteral("\\x41 not an escape"),
      QStringLiteral("[engine]"),
  };
  // Random texts over the characters that need care in this syntax.
  const std::u16string alphabet = u" \t\n\r\"\\;,=@()[]%/xX0aF9ñ€\x01\x7f\xd83d\xde00#'?";
  // A fixed seed keeps the random texts, and any failure, reproducible from run to run.
  std::mt19937 random(20261213);
  for (int n = 0; n < 300; ++n) {
    QString s;
    // Each text is 0 to 11 characters long, so the empty string can also come up at random.
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      const std::size_t at = random() % alphabet.size();
      // The alphabet ends with one surrogate pair. Drawing the high half appends it together with
      // the low half that always follows it. Drawing the low half alone appends nothing, so every
      // text stays valid UTF-16 and converts to UTF-8 without loss.
      if (alphabet[at] >= 0xD800 && alphabet[at] <= 0xDBFF) {
        s += QChar(alphabet[at]);
        s += QChar(alphabet[at + 1]);
      } else if (alphabet[at] < 0xDC00 || alphabet[at] > 0xDFFF) {
        s += QChar(alphabet[at]);
      }
    }
    values.push_back(s);
  }
  const QString path = newPath();
  {
    // The inner scope destroys this QSettings, which writes its changes to the file before our
    // reader opens it.
    QSettings qt(path, QSettings::IniFormat);
    for (std::size_t i = 0; i < values.size(); ++i) qt.setValue(QStringLiteral("engine/v%1").arg(i), values[i]);
    qt.setValue(QStringLiteral("engine/codepage"), 1252);
    qt.setValue(QStringLiteral("engine/bytes"), QByteArray("\xc3\xb1 \x01\""));
    qt.setValue(QStringLiteral("engine/list"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    qt.setValue(QStringLiteral("top"), QStringLiteral("general"));
    // A key whose name has a blank, a percent sign and several slashes, so that QSettings has to
    // escape it in the file.
    qt.setValue(QStringLiteral("a b/c%d/e/f"), QStringLiteral("escaped names"));
  }
  const IniSettingsFile file = ours(path);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string key = "engine/v" + std::to_string(i);
    EXPECT_EQ(file.text(key), values[i].toStdString()) << key;
  }
  // An integer reads back as its decimal text.
  EXPECT_EQ(file.text("engine/codepage"), "1252");
  // A byte array reads back as its raw bytes. The first two of them are the UTF-8 encoding of ñ.
  EXPECT_EQ(file.text("engine/bytes"), "ñ \x01\"");
  // A string list reads back as an empty text. This is the same as QVariant::toString gives for
  // it, which the all-keys loop below also checks against QSettings.
  EXPECT_EQ(file.text("engine/list"), "");
  EXPECT_EQ(file.text("top"), "general");
  const QSettings qt(path, QSettings::IniFormat);
  // A fresh QSettings rereads the file from disk. Every key it lists, including the escaped name,
  // must read the same in both readers.
  for (const QString& key : qt.allKeys()) EXPECT_EQ(file.text(key.toStdString()), qt.value(key).toString().toStdString()) << key.toStdString();
  // Confirms that the escaped name survived QSettings' own round trip, so the loop above really
  // compared it.
  EXPECT_TRUE(qt.allKeys().contains(QStringLiteral("a b/c%d/e/f")));
}

// A QDate is stored in QSettings' serialized form. Ours keeps the key, but reading it as text must
// throw. The message must name the key and must not carry the word Variant from the stored form.
TEST_F(IniAgainstQSettings, SerializedQtTypesAreAnErrorNamingTheKeyNotTheValue) {
  const QString path = newPath();
  {
    QSettings qt(path, QSettings::IniFormat);
    qt.setValue(QStringLiteral("engine/password"), QVariant::fromValue(QDate(2026, 12, 13)));
  }
  const IniSettingsFile file = ours(path);
  // The key exists even though its text cannot be read, so a failure further on comes from text()
  // rather than from a lookup.
  ASSERT_TRUE(file.contains("engine/password"));
  try {
    (void)file.text("engine/password");
    FAIL() << "a serialized date read as a text";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("engine/password"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("Variant"), std::string::npos) << e.what();
  }
}

// A path that does not exist and a path to a directory both load as no file at all, not as an
// empty one.
TEST_F(IniAgainstQSettings, AMissingFileIsNoFile) {
  EXPECT_FALSE(IniSettingsFile::load(dir_.filePath(QStringLiteral("none.ini")).toStdString()).has_value());
  EXPECT_FALSE(IniSettingsFile::load(dir_.path().toStdString()).has_value());
}

}  // namespace
}  // namespace tabulex::settings
