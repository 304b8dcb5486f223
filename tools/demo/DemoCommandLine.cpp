#include "DemoCommandLine.h"

#include <charconv>
#include <ctime>
#include <stdexcept>

#include "LocalTime.h"

namespace tabulex::demo {

namespace {

long wholeNumber(const std::string& option, const std::string& text, long low, long high) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end || value < low || value > high)
    throw std::invalid_argument("La opción " + option + " espera un número entero entre " + std::to_string(low) +
                                " y " + std::to_string(high) + ", no \"" + text + "\"");
  return value;
}

sourcegen::PxDate isoDate(const std::string& option, const std::string& text) {
  int y = 0, m = 0, d = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 || y < 1900 || y > 2200 || m < 1 ||
      m > 12 || d < 1 || d > 31)
    throw std::invalid_argument("La opción " + option + " espera una fecha AAAA-MM-DD, no \"" + text + "\"");
  return {y, m, d};
}

sourcegen::PxDate localToday() {
  const std::tm local = localTime(std::time(nullptr));
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool is(const std::string& arg, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (arg == n) return true;
  return false;
}

}  // namespace

const char* demoUsage() {
  return "Uso: tabulex-demo --salida CARPETA [opciones]\n"
         "Escribe una base de origen de demostración: Planteles, KBLM\\Municipios y\n"
         "una carpeta por plantel con sus siete tablas.\n"
         "\n"
         "  --salida, --out CARPETA         carpeta de destino (se crea si no existe)\n"
         "  --semilla N                     semilla de los datos (por omisión 20150901);\n"
         "                                  la misma semilla y la misma fecha --hoy dan\n"
         "                                  los mismos archivos\n"
         "  --password, --contrasena P      contraseña de las tablas (por omisión kelpav7;\n"
         "                                  \"\" las deja sin cifrar)\n"
         "  --planteles K                   número de planteles (1 a 99; por omisión la\n"
         "                                  semilla elige de 3 a 5)\n"
         "  --inscripciones, --enrolments N un solo plantel grande con N inscripciones\n"
         "                                  (N/4 alumnos, N/50 autorizaciones), para medir\n"
         "  --hoy AAAA-MM-DD                fecha de referencia de los cursos recientes\n"
         "                                  (por omisión la fecha de hoy)\n"
         "  --ayuda                         muestra este texto\n";
}

DemoCommand parseDemoCommand(const std::vector<std::string>& args) {
  DemoCommand command;
  command.options.today = localToday();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (is(arg, {"--ayuda", "-h", "--help"})) {
      command.help = true;
      continue;
    }
    if (i + 1 >= args.size()) throw std::invalid_argument("Opción desconocida o sin valor: " + arg);
    const std::string& value = args[++i];
    if (is(arg, {"--salida", "--out"}))
      command.out = value;
    else if (is(arg, {"--semilla"}))
      command.options.semilla = static_cast<std::uint32_t>(wholeNumber(arg, value, 0, 4294967295L));
    else if (is(arg, {"--password", "--contrasena", "--contraseña"}))
      command.password = value;
    else if (is(arg, {"--planteles"}))
      command.options.planteles = static_cast<int>(wholeNumber(arg, value, 1, 99));
    else if (is(arg, {"--inscripciones", "--enrolments"}))
      command.options.enrolments = wholeNumber(arg, value, 10, sourcegen::DemoOptions::kMaxEnrolments);
    else if (is(arg, {"--hoy"}))
      command.options.today = isoDate(arg, value);
    else
      throw std::invalid_argument("Opción desconocida: " + arg);
  }
  if (!command.help && command.out.empty()) throw std::invalid_argument("Falta la carpeta de destino (--salida)");
  return command;
}

}  // namespace tabulex::demo
