// The progress popup of a conversation with the logger: its text, during a
// download a bar of the records received, and the Quit control.
//
// While it is up the other windows take no commands, as behind a modal dialog, but
// it is no modal dialog: Qt drops the close button's event of a window a modal
// dialog blocks, and closing the window during a download must ask whether to stop
// it and quit. So the popup itself eats the user's input meant for other windows
// (clicks, keys, the wheel, drops, their actions' shortcuts), and lets their close
// through. The actions added to it (the exit command) work from every window.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class ProgressPopup;
}

namespace dl {

class ProgressPopup : public QDialog {
  Q_OBJECT

 public:
  explicit ProgressPopup(QWidget* parent = nullptr);
  ~ProgressPopup() override;

  // Shown without blocking: the timer and the serial port go on being served.
  void showWithText(const QString& text);
  void dismiss();
  void setText(const QString& text);
  void setProgress(int received, int announced);

  QString text() const;
  int received() const;
  int announced() const;
  bool progressShown() const;

 signals:
  // The Quit control (also Escape and the window's close button).
  void quitRequested();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::ProgressPopup> ui_;
};

}  // namespace dl
