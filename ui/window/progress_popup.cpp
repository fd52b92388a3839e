#include "ui/window/progress_popup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <algorithm>

#include "ui_progress_popup.h"

namespace dl {

namespace {

// What the user does to a window, as opposed to what the program or the system
// does to it (painting, moves, focus, its close).
bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: return true;
    default: return false;
  }
}

}  // namespace

ProgressPopup::ProgressPopup(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ProgressPopup>()) {
  ui_->setupUi(this);
  setWindowModality(Qt::NonModal);  // see the header: it keeps the other windows still itself
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ui_->progressBar->setVisible(false);
  connect(ui_->quitButton, &QPushButton::clicked, this, &ProgressPopup::quitRequested);
}

ProgressPopup::~ProgressPopup() = default;

void ProgressPopup::showWithText(const QString& text) {
  ui_->progressText->setText(text);
  ui_->progressBar->setVisible(false);
  ui_->progressBar->setRange(0, 1);
  ui_->progressBar->setValue(0);
  show();
  raise();
}

void ProgressPopup::dismiss() {
  ui_->progressBar->setVisible(false);
  hide();
}

void ProgressPopup::setText(const QString& text) { ui_->progressText->setText(text); }

void ProgressPopup::setProgress(int received, int announced) {
  ui_->progressBar->setRange(0, std::max(1, announced));
  ui_->progressBar->setValue(std::clamp(received, 0, std::max(1, announced)));
  ui_->progressBar->setVisible(true);
}

QString ProgressPopup::text() const { return ui_->progressText->text(); }
int ProgressPopup::received() const { return ui_->progressBar->value(); }
int ProgressPopup::announced() const { return ui_->progressBar->maximum(); }
bool ProgressPopup::progressShown() const { return !ui_->progressBar->isHidden(); }

// Escape and the close button quit the conversation; the owner hides the popup
// when the conversation has ended.
void ProgressPopup::reject() { emit quitRequested(); }

void ProgressPopup::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit quitRequested();
}

void ProgressPopup::showEvent(QShowEvent* event) {
  qApp->installEventFilter(this);
  QDialog::showEvent(event);
}

void ProgressPopup::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  QDialog::hideEvent(event);
}

bool ProgressPopup::eventFilter(QObject* watched, QEvent* event) {
  if (!isUserInput(event->type())) return false;
  // A question asked meanwhile (stop and quit?) is a modal dialog: Qt keeps
  // everything else still for it, this popup too.
  if (QApplication::activeModalWidget()) return false;
  if (auto* action = qobject_cast<QAction*>(watched)) return !actions().contains(action);
  if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() != this;
  return event->type() == QEvent::Shortcut;  // a shortcut of another window
}

}  // namespace dl
