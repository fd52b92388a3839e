/*
 * Prints through Qt's preview dialog, or through the given Dialogs without a preview when that is
 * not the Qt one, and reports printed, cancelled or failed.
 */
#include "app/gui/print_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <utility>

#include "views/widgets/dialogs.h"

namespace dl {

std::unique_ptr<QPrintPreviewDialog> makePrintPreview(QWidget* parent, QPrinter& printer, PagePainter paint,
                                                      bool& failed) {
  auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
  // The handler keeps a reference to the caller's flag, so the flag must outlive the dialog.
  QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                   [paint = std::move(paint), &failed](QPrinter* target) {
                     if (!paint(*target)) failed = true;
                   });
  return dialog;
}

PrintOutcome previewAndPrint(Dialogs& dialogs, QWidget* parent, QPrinter& printer, const PagePainter& paint) {
  if (dynamic_cast<QtDialogs*>(&dialogs) == nullptr) {
    if (!dialogs.print(parent, printer)) return PrintOutcome::Cancelled;
    return paint(printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
  }
  bool failed = false;
  const auto dialog = makePrintPreview(parent, printer, paint, failed);
  const bool printed = dialog->exec() == QDialog::Accepted;
  // Tested first: one failed painting, even for the preview alone, outranks how the dialog was
  // closed.
  if (failed) return PrintOutcome::Failed;
  return printed ? PrintOutcome::Printed : PrintOutcome::Cancelled;
}

}  // namespace dl
