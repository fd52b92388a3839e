/*
 * Fits a painter that reports failure to preview dialogs whose paint callback returns nothing, by
 * collecting failures in a flag.
 */
#include "ui/print/print_preview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <utility>

#include "ui/window/dialogs.h"

namespace dl {

std::unique_ptr<QPrintPreviewDialog> makePrintPreview(QWidget* parent, QPrinter& printer, PagePainter paint,
                                                      bool& failed) {
  // The dialog keeps a reference to failed, which must outlive it.
  return makePrintPreviewDialog(parent, printer, [paint = std::move(paint), &failed](QPrinter& target) {
    if (!paint(target)) failed = true;
  });
}

PrintOutcome previewAndPrint(Dialogs& dialogs, QWidget* parent, QPrinter& printer, const PagePainter& paint) {
  bool failed = false;
  const bool printed = dialogs.printPreview(parent, printer, [&](QPrinter& target) {
    if (!paint(target)) failed = true;
  });
  // One failed painting outweighs the user's answer, and a later good one doesn't clear it.
  if (failed) return PrintOutcome::Failed;
  return printed ? PrintOutcome::Printed : PrintOutcome::Cancelled;
}

}  // namespace dl
