#pragma once
#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QPrinter;
class QSpinBox;
class QStatusBar;
class QToolBar;

namespace tabulex {

class PageView;
class ReportLink;
class ReportPages;
class ThumbnailModel;

// "Vista preliminar": the pages of a report link exactly as they print, with
// navigation, zoom, print, PDF and page set-up. Whatever the user changes
// here (page set-up, margins) is kept on the link. Shown modally through
// Dialogs::execModal.
class PreviewWindow : public QDialog {
  Q_OBJECT
 public:
  PreviewWindow(ReportLink& link, QPrinter& printer, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  static constexpr int kAskAbovePages = 500;

  const ReportPages& pages() const { return *pages_; }
  PageView* view() const { return view_; }
  QAction* action(const QString& name) const;

  // The commands (also on the tool bar).
  void printReport();
  void savePdf();
  void pageSetup();
  void pageBackground();
  void preferences();
  void reportDesign();
  void saveReport();
  void openReport();
  void applyStyle(const QString& name);
  void saveStyle();
  void renameStyle();
  void deleteStyle();
  void showHelp();
  void setThumbnailsShown(bool shown);

  // The folder the last PDF went to, for the next one (kept while the program runs).
  static QString& lastPdfFolder();

 private:
  QAction* addCommand(QToolBar* bar, const QString& name, const QString& text, const QString& tip,
                      const QKeySequence& key = {});
  void rebuild();  // the link's report laid out again, on the same page when possible
  bool confirmPages(int count);
  void updatePageBox();
  void moveMargin(int side, int thousandths);
  void applyPreferences();
  void fillStylesMenu();
  // A name typed, or one of `choices` picked, in a small input dialog; empty when cancelled.
  QString askText(const QString& title, const QString& label, const QStringList& choices = {});

  ReportLink& link_;
  QPrinter& printer_;
  std::unique_ptr<ReportPages> pages_;
  PageView* view_;
  ThumbnailModel* thumbnails_;
  QListView* thumbnailList_;
  QSpinBox* pageBox_;
  QLabel* pageTotal_;
  QComboBox* zoomBox_;
  QStatusBar* status_;
  QLabel* pageStatus_;
  QMenu* stylesMenu_;
};

}  // namespace tabulex
