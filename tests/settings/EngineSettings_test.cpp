// tabulex-sql reads the windows' password and code page through
// EngineSettings: the same files, in the same order, with the same default,
// as QSettings gives the windows.
#include "EngineSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "UserSettingsFiles.h"

namespace tabulex::settings {
namespace {

#ifdef _WIN32
// Windows: the roaming application data folder, where UserSettings' INI file is.
TEST(UserSettingsFilesTest, TheWindowsFileComesFirst) {
  // Four files are expected on Windows, and the first must be the INI file QSettings uses for the
  // user scope.
  const std::vector<std::string> files = userSettingsFiles();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(QString::fromStdString(files.front()),
            QSettings(QSettings::IniFormat, QSettings::UserScope, "Tabulex", "Tabulex").fileName());
}
#else
// The settings folders of this test program, set before anything reads them
// (QSettings reads them once per process): never the developer's own.
struct Folders {
  // mkdtemp replaces the XXXXXX in the writable array to make a new folder, and the folder names
  // hold spaces so that paths with spaces are exercised. Both variables are overwritten, and
  // XDG_CONFIG_DIRS lists systemA before systemB, the order the machine-folder cases rely on.
  Folders() {
    char pattern[] = "/tmp/tabulex-settings-XXXXXX";
    root = ::mkdtemp(pattern);
    user = root + "/home config";
    systemA = root + "/xdg a";
    systemB = root + "/xdg b";
    ::setenv("XDG_CONFIG_HOME", user.c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (systemA + ":" + systemB).c_str(), 1);
  }
  // Removes the whole temporary tree when the static object is destroyed at program exit.
  ~Folders() { std::filesystem::remove_all(root); }
  std::string root, user, systemA, systemB;
};
const Folders folders;

// Creates missing parent folders first, and Truncate replaces contents left by an earlier case at
// the same path. ASSERT_TRUE is usable here because the function returns void.
void writeFile(const std::string& path, const std::string& contents) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(contents.data(), static_cast<qint64>(contents.size()));
}

class EngineSettingsTest : public ::testing::Test {
 protected:
  // Deletes every settings file the engine would read, so the next case or test starts with none;
  // the password test also calls it between cases. Removing an absent file is not an error.
  void TearDown() override {
    for (const std::string& f : userSettingsFiles()) std::filesystem::remove(f);
  }
  // What the windows read, through a QSettings made after the files changed.
  static QSettings windows() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tabulex", "Tabulex"); }
};

TEST_F(EngineSettingsTest, TheWindowsFileComesFirst) {
  const std::vector<std::string> files = userSettingsFiles();
  ASSERT_FALSE(files.empty());
  // With NativeFormat on this platform, QSettings names the .conf file under XDG_CONFIG_HOME.
  EXPECT_EQ(files.front(), QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tabulex", "Tabulex").fileName().toStdString());
  EXPECT_EQ(files.front(), folders.user + "/Tabulex/Tabulex.conf");
}

// Each case writes its files, then compares EngineSettings with a QSettings created after the
// writes and given the same default. The expected value therefore follows QSettings' own lookup:
// user file, user organisation file, then each machine folder in XDG_CONFIG_DIRS order with its
// organisation file.
TEST_F(EngineSettingsTest, PasswordFromTheFirstFileThatHoldsItAsTheWindowsSeeIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // path below the root, contents
  };
  const std::string user = "home config/Tabulex/Tabulex.conf";
  const std::string organisation = "home config/Tabulex.conf";
  const std::string systemA = "xdg a/Tabulex/Tabulex.conf";
  const std::string systemB = "xdg b/Tabulex/Tabulex.conf";
  const std::string systemOrganisation = "xdg a/Tabulex.conf";
  const Case cases[] = {
      {"no file: the default", {}},
      {"the user's file", {{user, "[engine]\npassword=propia\n"}}},
      {"empty is a password too", {{user, "[engine]\npassword=\n"}}},
      {"user before machine", {{user, "[engine]\npassword=propia\n"}, {systemA, "[engine]\npassword=equipo\n"}}},
      {"machine when the user has none", {{user, "[engine]\ncodepage=850\n"}, {systemA, "[engine]\npassword=equipo\n"}}},
      {"organisation file", {{organisation, "[engine]\npassword=org\n"}, {systemA, "[engine]\npassword=equipo\n"}}},
      {"second machine folder", {{systemB, "[engine]\npassword=segunda\n"}}},
      {"machine folders in order", {{systemA, "[engine]\npassword=primera\n"}, {systemB, "[engine]\npassword=segunda\n"}}},
      {"machine organisation file", {{systemOrganisation, "[engine]\npassword=orgequipo\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [path, contents] : c.files) writeFile(folders.root + "/" + path, contents);
    const QString expected = windows().value("engine/password", QString::fromUtf8(kDefaultPassword.data())).toString();
    EXPECT_EQ(EngineSettings().password(), expected.toStdString());
    TearDown();
  }
  // With every file removed, the engine falls back to its built-in default.
  EXPECT_EQ(EngineSettings().password(), "kelpav7");
}

// An empty or missing value gives 0, and quotes with spaces, the @String() form and a leading plus
// are accepted. Text that is no number, numbers out of range and negatives throw
// std::runtime_error with the Spanish message. QSettings reads the unquoted "850,1252" as a list,
// and that gives 0 rather than an error.
TEST_F(EngineSettingsTest, CodePageSettingReadOrRefusedInSpanish) {
  struct Case {
    const char* contents;
    int codePage;  // -1: refused
  };
  const Case cases[] = {
      {"", 0},
      {"[engine]\ncodepage=\n", 0},
      {"[engine]\ncodepage=1252\n", 1252},
      {"[engine]\ncodepage=\" 850 \"\n", 850},
      {"[engine]\ncodepage=@String(437)\n", 437},
      {"[engine]\ncodepage=+1252\n", 1252},
      {"[engine]\ncodepage=12x\n", -1},
      {"[engine]\ncodepage=99999\n", -1},
      {"[engine]\ncodepage=-850\n", -1},
      {"[engine]\ncodepage=850,1252\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    // Each case overwrites the user file, so no value from an earlier case remains.
    writeFile(folders.user + "/Tabulex/Tabulex.conf", c.contents);
    if (c.codePage >= 0) {
      EXPECT_EQ(EngineSettings().codePage(), c.codePage);
    } else {
      try {
        (void)EngineSettings().codePage();
        ADD_FAILURE() << "accepted";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no es una página de códigos conocida"), std::string::npos) << e.what();
      }
    }
  }
}

#endif

// -1 marks a refusal and 0 a blank text. Leading zeros and a plus are accepted, while a decimal
// point, a minus sign and letters are not. "1" is refused although it is a whole number, so only
// known code pages pass, and 2147483648, one past the int range, is refused as well.
TEST(ParseCodePage, NumbersTheEngineKnows) {
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {" \t", 0}, {"1252", 1252}, {" 850 ", 850}, {"+437", 437}, {"850.0", -1},
      {"0850", 850}, {"abc", -1}, {"1", -1}, {"-1252", -1}, {"2147483648", -1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseCodePage(text), expected) << text;
}

}  // namespace
}  // namespace tabulex::settings
