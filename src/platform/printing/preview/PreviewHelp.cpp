#include "PreviewHelp.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tabulex {

PreviewHelp::PreviewHelp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PreviewHelp"));
  setWindowTitle(QStringLiteral("Ayuda de la vista preliminar"));
  auto* text = new QTextBrowser;
  text->setObjectName(QStringLiteral("helpText"));
  text->setHtml(html());
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  resize(560, 520);
}

QString PreviewHelp::html() {
  return QStringLiteral(
      "<h3>Vista preliminar</h3>"
      "<p>Muestra las páginas tal como se imprimen: lo que ve aquí es lo que sale en papel y en PDF.</p>"
      "<h4>Comandos</h4><ul>"
      "<li><b>Imprimir</b> (Ctrl+P): elige la impresora y las páginas, y las imprime.</li>"
      "<li><b>PDF</b>: guarda el informe como archivo PDF.</li>"
      "<li><b>Configurar página</b>: papel, orientación, márgenes, encabezado y pie, escala y escala de grises.</li>"
      "<li><b>Márgenes</b>: muestra u oculta las líneas de los márgenes; arrástrelas con el ratón para moverlos.</li>"
      "<li><b>Fondo</b>: un color, una imagen (PNG o JPEG) o una marca de agua en cada página.</li>"
      "<li><b>Diseño</b>: fuentes y colores del título, los encabezados, las celdas y el pie; qué partes se imprimen; "
      "anchos de columna como en pantalla o ajustados a la página; encabezados en cada página.</li>"
      "<li><b>Estilos</b>: aplica un estilo de impresión (Estándar o uno guardado), guarda el actual con un nombre, "
      "lo renombra o lo elimina. Se conservan mientras el programa está abierto.</li>"
      "<li><b>Abrir informe / Guardar informe</b>: guarda el informe preparado (página, diseño, título, filas y "
      "columnas) en un archivo .tbxi y lo vuelve a abrir sin la base de datos.</li>"
      "<li><b>Preferencias</b>: unidades (mm o pulgadas), color y visibilidad de las líneas de los márgenes, "
      "zoom al abrir.</li>"
      "<li><b>Primera, Anterior, Siguiente, Última</b> y el cuadro del número de página: recorren el informe.</li>"
      "<li><b>Zoom</b>: página completa, ancho de página o un porcentaje.</li>"
      "<li><b>Una página, Dos páginas, Varias páginas</b>: páginas lado a lado.</li>"
      "<li><b>Miniaturas</b>: la lista de páginas a un lado; un clic va a la página.</li>"
      "<li><b>Ayuda</b> (F1): esta página. <b>Cerrar</b> (Esc): cierra la vista preliminar.</li>"
      "</ul><h4>Teclas</h4><ul>"
      "<li>Av Pág / Re Pág: página siguiente / anterior.</li>"
      "<li>Inicio / Fin: primera / última página.</li>"
      "<li>Rueda del ratón: desplaza; Ctrl+rueda, Ctrl++ y Ctrl+-: acercan y alejan.</li>"
      "</ul>");
}

}  // namespace tabulex
