#pragma once
#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;

namespace tabulex {

// The preview's own look, kept while the program runs (nothing is stored).
struct PreviewPreferences {
  bool Inches = false;  // units of the margins shown while dragging
  QColor MarginColor = QColor(0x40, 0x70, 0xd0);
  bool ShowMargins = true;
  int OpenZoom = -1;  // -1 whole page, -2 page width, else percent

  static PreviewPreferences& current();
};

// "Preferencias": edits a copy of the preferences.
class PreferencesDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PreferencesDialog(const PreviewPreferences& preferences, QWidget* parent = nullptr);
  PreviewPreferences preferences() const;
  void chooseColor(const QColor& color);

 private:
  PreviewPreferences value_;
  QComboBox* units_;
  QCheckBox* show_;
  QComboBox* zoom_;
};

}  // namespace tabulex
