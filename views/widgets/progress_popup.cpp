/*
 * Shows a text and a bar, and turns the Quit button, Escape and a window close into
 * quitRequested(). None of these hides the popup; dismiss() does. The bar widget itself holds the
 * counts that received() and announced() read back.
 */
#include "views/widgets/progress_popup.h"

#include <QCloseEvent>
#include <algorithm>

#include "ui_progress_popup.h"

namespace dl {

ProgressPopup::ProgressPopup(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::ProgressPopup>()) {
  ui_->setupUi(this);
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ui_->progressBar->setVisible(false);
  connect(ui_->quitButton, &QPushButton::clicked, this, &ProgressPopup::quitRequested);
}

ProgressPopup::~ProgressPopup() = default;

void ProgressPopup::showWithText(const QString& text) {
  ui_->progressText->setText(text);
  ui_->progressBar->setVisible(false);
  // Clears the counts of an earlier download; received() then reads 0 and announced() 1.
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
  // Qt draws a range of 0 to 0 as a busy indicator, so the maximum is at least 1; 120 received of
  // 100 announced shows as 100.
  ui_->progressBar->setRange(0, std::max(1, announced));
  ui_->progressBar->setValue(std::clamp(received, 0, std::max(1, announced)));
  ui_->progressBar->setVisible(true);
}

QString ProgressPopup::text() const { return ui_->progressText->text(); }
int ProgressPopup::received() const { return ui_->progressBar->value(); }
int ProgressPopup::announced() const { return ui_->progressBar->maximum(); }
// isVisible() would also be false while the popup itself is hidden.
bool ProgressPopup::progressShown() const { return !ui_->progressBar->isHidden(); }

// Escape and the close button quit the conversation; the owner hides the popup
// when the conversation has ended.
void ProgressPopup::reject() { emit quitRequested(); }

void ProgressPopup::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit quitRequested();
}

}  // namespace dl
