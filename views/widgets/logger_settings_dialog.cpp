/*
 * Turns clicks in the settings form into signals for others to act on. The Exit button, reject()
 * and a window close all end in close_(). It hides the dialog and emits closed(), so open() can
 * show it again.
 */
#include "views/widgets/logger_settings_dialog.h"

#include <QCloseEvent>

#include "ui_logger_settings_dialog.h"

namespace dl {

LoggerSettingsDialog::LoggerSettingsDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LoggerSettingsDialog>()) {
  ui_->setupUi(this);
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  connect(ui_->setIdButton, &QPushButton::clicked, this, [this] { emit setIdRequested(idText()); });
  connect(ui_->syncClockButton, &QPushButton::clicked, this, &LoggerSettingsDialog::syncClockRequested);
  connect(ui_->exitButton, &QPushButton::clicked, this, [this] { close_(); });
}

LoggerSettingsDialog::~LoggerSettingsDialog() = default;

void LoggerSettingsDialog::open() {
  show();
  raise();
  activateWindow();
}

// Both directions cut the id to 11 characters, so a 13-character entry loses its last two.
QString LoggerSettingsDialog::idText() const { return ui_->idBox->text().left(11); }
void LoggerSettingsDialog::setIdText(const QString& id) { ui_->idBox->setText(id.left(11)); }

QWidget* LoggerSettingsDialog::setIdButton() const { return ui_->setIdButton; }
QWidget* LoggerSettingsDialog::syncClockButton() const { return ui_->syncClockButton; }
QWidget* LoggerSettingsDialog::exitButton() const { return ui_->exitButton; }

void LoggerSettingsDialog::close_() {
  hide();
  emit closed();
}

// Escape arrives here; QDialog's own reject() would hide the dialog without emitting closed().
void LoggerSettingsDialog::reject() { close_(); }

void LoggerSettingsDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  close_();
}

}  // namespace dl
