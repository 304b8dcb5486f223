#pragma once
// Starts one of the build host's reading tools (python3 with openpyxl and xlrd, pdftotext,
// pdfinfo, pdftoppm, rsvg-convert, xmllint) on files a test wrote.
//
// On Linux this is QProcess::start as it is. A Windows test program runs under Wine on the
// Linux build host, where those tools are Linux programs: Wine starts a Linux program given by
// its path ("/usr/bin/pdftotext"), but the program then needs Linux paths, so every argument
// that is an absolute Windows path ("C:/users/.../Temp/x.pdf") is handed over as the Linux
// path Wine keeps it under (wine_get_unix_file_name).
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tabulex::testsupport {

#ifdef _WIN32
// The Linux path of a Windows path under Wine; the path as it was elsewhere.
inline QString hostPath(const QString& path) {
  using UnixName = char*(__cdecl*)(const wchar_t*);
  static const auto unixName =
      reinterpret_cast<UnixName>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!unixName) return path;
  const std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
  char* name = unixName(wide.c_str());
  if (!name) return path;
  const QString result = QString::fromUtf8(name);
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}
#endif

inline void startHostTool(QProcess& process, const QString& program, const QStringList& arguments) {
#ifdef _WIN32
  if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {  // one of ours
    process.start(program, arguments);
    return;
  }
  static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[/\\\\]"));
  QStringList hostArguments;
  for (const QString& a : arguments) hostArguments << (windowsPath.match(a).hasMatch() ? hostPath(a) : a);
  // A bare name is found on the host's PATH, not Windows' one.
  const QString hostProgram = program.contains(QLatin1Char('/')) ? program : QStringLiteral("/usr/bin/") + program;
  process.start(hostProgram, hostArguments);
#else
  process.start(program, arguments);
#endif
}

}  // namespace tabulex::testsupport
