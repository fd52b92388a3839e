// The modal progress popup of a conversation with the logger: its text, during a
// download a bar of the records received, and the Quit control.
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

 private:
  std::unique_ptr<Ui::ProgressPopup> ui_;
};

}  // namespace dl
