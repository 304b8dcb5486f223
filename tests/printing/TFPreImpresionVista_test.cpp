/*
 * Checks the print options dialog's fixed look: its title, its equal minimum and maximum size, its
 * frame buttons, the two radio groups with their items, positions and starting choices, and the
 * button panel. It then checks that Enter closes the dialog as accepted and Escape as rejected,
 * with the orientation picked before the key still readable afterwards.
 */
#include "TFPreImpresionVista.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace tabulex {
namespace {

// Gives the texts in the order findChildren returns the buttons, so comparing with a list also
// checks the items' order.
QStringList items(QGroupBox* group) {
  QStringList texts;
  for (QRadioButton* item : group->findChildren<QRadioButton*>()) texts << item->text();
  return texts;
}

TEST(TFPreImpresionVistaTest, LooksAsTheOptionsDialogShould) {
  TFPreImpresionVista dialog;
  EXPECT_EQ(dialog.windowTitle(), "Pre impresion Vista");
  // With the minimum and the maximum both 313 by 202, the dialog cannot be resized.
  EXPECT_EQ(dialog.minimumSize(), QSize(313, 202));
  EXPECT_EQ(dialog.maximumSize(), QSize(313, 202));
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

  EXPECT_EQ(dialog.RGOri->title(), "&Orientacion");
  EXPECT_EQ(items(dialog.RGOri), (QStringList{"Horizontal", "Vertical"}));
  EXPECT_EQ(dialog.RGOri->geometry(), QRect(24, 16, 121, 105));
  EXPECT_EQ(dialog.RGTam->title(), "&Tamaño");
  EXPECT_EQ(items(dialog.RGTam), (QStringList{"Carta", "Oficio"}));
  EXPECT_EQ(dialog.RGTam->geometry(), QRect(160, 16, 121, 105));
  EXPECT_EQ(dialog.oriItemIndex(), 0);
  EXPECT_EQ(dialog.tamItemIndex(), 0);

  EXPECT_EQ(dialog.Panel1->geometry(), QRect(0, 153, 313, 49));
  EXPECT_EQ(dialog.BitBtn2->text(), "Aceptar");
  EXPECT_EQ(dialog.BitBtn2->geometry(), QRect(138, 9, 75, 33));
  EXPECT_TRUE(dialog.BitBtn2->isDefault());
  EXPECT_EQ(dialog.BitBtn1->text(), "Cancelar");
  EXPECT_EQ(dialog.BitBtn1->geometry(), QRect(219, 9, 75, 33));
}

TEST(TFPreImpresionVistaTest, EnterAcceptsAndEscRejects) {
  const std::pair<Qt::Key, int> cases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
  for (const auto& [key, result] : cases) {
    // A new dialog for each key, since the key press closes the one before it.
    TFPreImpresionVista dialog;
    dialog.show();
    // Picks the second orientation first, so oriItemIndex must read 1 after Enter as well as after
    // Escape.
    dialog.findChild<QRadioButton*>("RGOri1")->click();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
    EXPECT_EQ(dialog.result(), result) << key;
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.oriItemIndex(), 1);
  }
}

}  // namespace
}  // namespace tabulex
