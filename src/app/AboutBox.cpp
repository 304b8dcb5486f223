#include "AboutBox.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "Dialogs.h"

namespace tabulex {

QString aboutText() {
  return QStringLiteral("Tabulex " TABULEX_VERSION "\n"
                        "Estadísticas de inscripción sobre las tablas Paradox del instituto.\n\n"
                        "Tabulex es software libre: puede redistribuirlo y modificarlo según los términos "
                        "de la Licencia Pública General de GNU (GNU General Public License), versión 3 o "
                        "posterior (GPL-3.0-or-later), publicada por la Free Software Foundation. Se "
                        "distribuye sin garantía alguna. El texto de la licencia acompaña al programa "
                        "(LICENSE) y está en https://www.gnu.org/licenses/gpl-3.0.html.");
}

void installAboutBox(QWidget* window, QWidget* strip) {
  // One action serves both ways in: its F1 works wherever the focus is inside the window.
  auto* about = new QAction(QStringLiteral("Acerca de Tabulex"), window);
  about->setObjectName(QStringLiteral("AcercaDe"));
  about->setShortcut(QKeySequence(Qt::Key_F1));
  about->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(about, &QAction::triggered, window, [window] { Dialogs::instance().information(window, aboutText()); });
  window->addAction(about);
  if (strip) {
    strip->addAction(about);
    strip->setContextMenuPolicy(Qt::ActionsContextMenu);
  }
}

}  // namespace tabulex
