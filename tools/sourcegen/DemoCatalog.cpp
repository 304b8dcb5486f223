/*
 * Holds the fixed names the demo database is built from. Each list is a function-local static that
 * is built on the first call and returned by reference for the rest of the program.
 */
#include "DemoCatalog.h"

namespace tabulex::sourcegen {

// The list has three levels: area key, specialities, courses. The generator builds speciality keys
// from the area key and the speciality's position (INF-01). It builds course codes from the area
// key and both positions, and cycles course kinds over the courses in this order. Inserting,
// removing or reordering entries therefore changes every later key and kind. The first six courses
// in this order are offered by every campus, and here they all belong to the first area.
const std::vector<CatalogArea>& DemoCatalog::areas() {
  static const std::vector<CatalogArea> list{
      {"INF", "Informática",
       {{"Ofimática",
         {"Procesador de textos y hoja de cálculo", "Presentaciones electrónicas", "Hoja de cálculo avanzada"}},
        {"Programación", {"Introducción a la programación", "Diseño de páginas web", "Bases de datos"}},
        {"Soporte técnico y redes",
         {"Mantenimiento preventivo y correctivo de computadoras", "Instalación de redes locales"}}}},
      {"ELE", "Electricidad",
       {{"Instalaciones eléctricas",
         {"Instalaciones eléctricas residenciales", "Instalaciones eléctricas industriales",
          "Sistemas fotovoltaicos interconectados"}},
        {"Electrónica", {"Electrónica básica", "Reparación de electrodomésticos"}}}},
      {"ADM", "Administración",
       {{"Contabilidad", {"Contabilidad básica", "Cálculo de nómina", "Contabilidad electrónica"}},
        {"Asistencia ejecutiva",
         {"Asistente administrativo", "Atención al cliente", "Archivo y gestión documental"}}}},
      {"GAS", "Gastronomía",
       {{"Cocina", {"Cocina mexicana", "Cocina internacional", "Higiene en el manejo de alimentos"}},
        {"Repostería y panadería", {"Repostería fina", "Panadería tradicional", "Pasteles decorados"}},
        {"Servicio de alimentos y bebidas", {"Mesero profesional", "Bartender", "Barismo"}}}},
      {"MEC", "Mecánica automotriz",
       {{"Motores a gasolina", {"Afinación de motores a gasolina", "Inyección electrónica de combustible"}},
        {"Sistemas del automóvil",
         {"Frenos, suspensión y dirección", "Sistema eléctrico del automóvil", "Transmisiones automáticas"}}}},
      {"EST", "Estilismo y bienestar personal",
       {{"Cultura de belleza",
         {"Corte y peinado", "Aplicación de tintes y decoloración", "Manicura y pedicura",
          "Maquillaje profesional"}}}},
      {"IDI", "Idiomas", {{"Inglés", {"Inglés básico", "Inglés intermedio", "Inglés para el trabajo"}}}},
      {"CON", "Confección industrial de ropa",
       {{"Corte y confección", {"Patronaje y trazo", "Costura industrial", "Bordado a máquina"}}}},
      {"SOL", "Soldadura y pailería",
       {{"Soldadura", {"Soldadura con arco eléctrico", "Soldadura MIG y TIG", "Pailería básica"}}}},
      {"REF", "Refrigeración y aire acondicionado",
       {{"Refrigeración",
         {"Refrigeración doméstica", "Aire acondicionado tipo minisplit", "Refrigeración comercial"}}}},
  };
  return list;
}

// Given names placed last in a generated full name, used when a student is drawn as female.
const std::vector<std::string>& DemoCatalog::femaleNames() {
  static const std::vector<std::string> list{
      "MARÍA GUADALUPE", "ANA KAREN", "JUANA", "MARÍA FERNANDA", "ROSA ELENA", "VERÓNICA", "LETICIA",
      "ALEJANDRA", "DANIELA", "GABRIELA", "PATRICIA", "SOFÍA", "XIMENA", "ITZEL", "BRENDA", "NORMA",
      "CLAUDIA", "MARTHA", "ADRIANA", "LUCÍA", "YESENIA", "ESMERALDA", "ARACELI", "MÓNICA"};
  return list;
}

// Given names used instead of the previous list when a student is drawn as male.
const std::vector<std::string>& DemoCatalog::maleNames() {
  static const std::vector<std::string> list{
      "JOSÉ LUIS", "JUAN CARLOS", "MIGUEL ÁNGEL", "FRANCISCO", "JESÚS", "ALEJANDRO", "RICARDO", "EDUARDO",
      "JORGE", "LUIS FERNANDO", "OMAR", "RAÚL", "SERGIO", "ÓSCAR", "DIEGO", "EMILIANO", "SANTIAGO",
      "MARTÍN", "HÉCTOR", "ARTURO", "IVÁN", "ROBERTO", "ERNESTO", "GERARDO"};
  return list;
}

// Each generated name draws two surnames independently from this list, so both surnames can be the
// same.
const std::vector<std::string>& DemoCatalog::surnames() {
  static const std::vector<std::string> list{
      "HERNÁNDEZ", "GARCÍA", "MARTÍNEZ", "LÓPEZ", "GONZÁLEZ", "PÉREZ", "RODRÍGUEZ", "SÁNCHEZ",
      "RAMÍREZ", "CRUZ", "FLORES", "GÓMEZ", "MORALES", "VÁZQUEZ", "JIMÉNEZ", "REYES", "DÍAZ",
      "TORRES", "GUTIÉRREZ", "RUIZ", "MENDOZA", "AGUILAR", "ORTIZ", "CASTILLO", "MUÑOZ", "NÚÑEZ",
      "IBARRA", "ZÚÑIGA", "PEÑA", "VELÁZQUEZ", "OROZCO", "SALAZAR"};
  return list;
}

// Each entry pairs a state number and a municipality number with a name. Every entry is copied
// into the Municipios table. Campuses take entries in this order, starting over when there are
// more campuses than entries. The number 999 must not appear here, since the last of several
// campuses uses it as a municipality with no row.
const std::vector<CatalogMunicipio>& DemoCatalog::municipios() {
  static const std::vector<CatalogMunicipio> list{
      {14, 39, "Guadalajara"},
      {14, 120, "Zapopan"},
      {14, 97, "Tlajomulco de Zúñiga"},
      {14, 98, "San Pedro Tlaquepaque"},
      {14, 101, "Tonalá"},
      {14, 70, "El Salto"},
      {14, 67, "Puerto Vallarta"},
      {14, 63, "Ocotlán"},
      {14, 53, "Lagos de Moreno"},
      {14, 93, "Tepatitlán de Morelos"},
      {6, 2, "Colima"},
      {6, 7, "Manzanillo"},
      {6, 10, "Villa de Álvarez"},
  };
  return list;
}

}  // namespace tabulex::sourcegen
