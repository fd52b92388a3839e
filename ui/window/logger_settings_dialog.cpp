#include "ui/window/logger_settings_dialog.h"

#include <QCloseEvent>
#include <QValidator>

#include "model/logger_id.h"
#include "ui_logger_settings_dialog.h"

namespace dl {

namespace {

QString withoutControlCharacters(QString text) {
  text.removeIf([](QChar c) { return c.unicode() < 0x80 && isControlCharacter(static_cast<char>(c.unicode())); });
  return text;
}

// Control characters typed, pasted or set into the ID box (a logger's ID shown after
// a connect may hold some) are dropped, so that Set ID never sends one: the logger
// would keep them, and the ID could then not be shown or typed again.
class NoControlCharacters : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    pos = static_cast<int>(withoutControlCharacters(input.left(pos)).size());
    input = withoutControlCharacters(input);
    return Acceptable;
  }
};

}  // namespace

LoggerSettingsDialog::LoggerSettingsDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::LoggerSettingsDialog>()) {
  ui_->setupUi(this);
  // The box takes no more than the logger keeps, so that "Setting OK!" means the
  // logger holds the ID as typed.
  ui_->idBox->setMaxLength(static_cast<int>(kLoggerIdMaxLength));
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ui_->idBox->setValidator(new NoControlCharacters(ui_->idBox));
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

QString LoggerSettingsDialog::idText() const { return ui_->idBox->text().left(kLoggerIdMaxLength); }
void LoggerSettingsDialog::setIdText(const QString& id) { ui_->idBox->setText(id.left(kLoggerIdMaxLength)); }

QWidget* LoggerSettingsDialog::setIdButton() const { return ui_->setIdButton; }
QWidget* LoggerSettingsDialog::syncClockButton() const { return ui_->syncClockButton; }
QWidget* LoggerSettingsDialog::exitButton() const { return ui_->exitButton; }

void LoggerSettingsDialog::close_() {
  hide();
  emit closed();
}

void LoggerSettingsDialog::reject() { close_(); }

void LoggerSettingsDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  close_();
}

}  // namespace dl
