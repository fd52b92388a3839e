// The print preview: the page as it will print, where the user picks portrait or
// landscape and the printer, and prints from. The preview is one of the dialogs the
// window asks through (Dialogs::printPreview), so the tests answer it from a script.
#pragma once

#include <functional>
#include <memory>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace dl {

class Dialogs;

// Paints the page on the printer; false when it could not.
using PagePainter = std::function<bool(QPrinter&)>;

// The Qt preview dialog over `printer`, painting the page with `paint` whenever the
// preview or the printer needs it; `failed` is set when a painting fails.
std::unique_ptr<QPrintPreviewDialog> makePrintPreview(QWidget* parent, QPrinter& printer, PagePainter paint,
                                                      bool& failed);

enum class PrintOutcome { Cancelled, Printed, Failed };

// Shows the dialogs' preview and prints when the user says so; Failed when any
// painting of the page failed.
PrintOutcome previewAndPrint(Dialogs& dialogs, QWidget* parent, QPrinter& printer, const PagePainter& paint);

}  // namespace dl
