// The logger settings dialog: an ID box with its Set ID button, the clock button
// and Exit. It only starts the commands; the link runs them.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class LoggerSettingsDialog;
}

namespace dl {

class LoggerSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LoggerSettingsDialog(QWidget* parent = nullptr);
  ~LoggerSettingsDialog() override;

  // Shown without blocking, modal to the program.
  void open() override;
  QString idText() const;
  void setIdText(const QString& id);

  // The controls, for the tests.
  QWidget* setIdButton() const;
  QWidget* syncClockButton() const;
  QWidget* exitButton() const;

 signals:
  void setIdRequested(const QString& id);
  void syncClockRequested();
  // The Exit button or the close request.
  void closed();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void close_();
  std::unique_ptr<Ui::LoggerSettingsDialog> ui_;
};

}  // namespace dl
