/*
 * Asks the user through modal Qt dialogs, and gives Dialogs plain fallbacks built from its simpler
 * calls: information() goes through message(), and printPreview() through print(). The make
 * functions only build a dialog, and the QtDialogs methods run it. Cancelling comes back as false
 * or as an empty result, and values passed by reference are written only when the user accepts.
 */
#include "ui/window/dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <cfloat>
#include <utility>

namespace dl {

// Splits the detail at its first line break. "Access denied\nport 3, error 5" shows "Access
// denied" in the box and puts both lines behind the details button. A detail of one line, or an
// empty one, gets no such button.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& title, const QString& text,
                                            const QString& detail) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
  // The reason is read at once, without a click; only a longer account waits
  // behind the details button.
  const QString reason = detail.section(QLatin1Char('\n'), 0, 0);
  box->setInformativeText(reason);
  if (reason != detail) box->setDetailedText(detail);
  // The box is as narrow as its first text: the reason would wrap at every path's
  // slash. Room for it on one line, up to about 70 characters.
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    // The label is found by Qt's internal object name; where it is missing, the box just keeps its
    // usual width. With characters 7 pixels wide on average, a reason of 200 pixels gets 214, and
    // one of 900 is held to 490 and wraps.
    const QFontMetrics fm(label->font());
    label->setMinimumWidth(
        std::min(fm.horizontalAdvance(reason) + 2 * fm.averageCharWidth(), 70 * fm.averageCharWidth()));
  }
  return box;
}

void QtDialogs::message(QWidget* parent, const QString& title, const QString& text, const QString& detail) {
  makeMessageBox(parent, title, text, detail)->exec();
}

// Plain text for an implementation that only has message(): the text "Logger" with a row "ID",
// "ROOM-7" becomes "Logger" and, on the next line, "ID: ROOM-7".
void Dialogs::information(QWidget* parent, const QString& title, const QString& text, const InfoRows& rows) {
  QString lines = text;
  for (const auto& [name, what] : rows) lines += QLatin1Char('\n') + name + QStringLiteral(": ") + what;
  message(parent, title, lines, {});
}

std::unique_ptr<QMessageBox> makeInformationBox(QWidget* parent, const QString& title, const QString& text,
                                                const InfoRows& rows) {
  // The text is escaped before its line breaks become tags; the other way round, the <br> would be
  // escaped and shown as text.
  QString html = QStringLiteral("<p>%1</p><table cellspacing=\"0\" cellpadding=\"3\">")
                     .arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
  // Names and values are escaped, so a < in them shows as typed. Both go in by one arg() call,
  // which leaves a %2 inside a name alone.
  for (const auto& [name, what] : rows)
    html += QStringLiteral("<tr><td style=\"padding-right: 16px\"><b>%1</b></td><td>%2</td></tr>")
                .arg(name.toHtmlEscaped(), what.toHtmlEscaped());
  html += QStringLiteral("</table>");
  auto box = std::make_unique<QMessageBox>(QMessageBox::Information, title, html, QMessageBox::Ok, parent);
  box->setTextFormat(Qt::RichText);
  return box;
}

void QtDialogs::information(QWidget* parent, const QString& title, const QString& text, const InfoRows& rows) {
  makeInformationBox(parent, title, text, rows)->exec();
}

// No is the default button, so pressing Enter at once declines, and closing the box counts as No.
bool QtDialogs::confirm(QWidget* parent, const QString& title, const QString& text) {
  return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter) {
  QFileDialog dialog(parent, title, directory, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QStringList QtDialogs::openFiles(QWidget* parent, const QString& title, const QString& directory,
                                 const QString& filter) {
  QFileDialog dialog(parent, title, directory, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // An empty list means cancelled, so the caller needs no separate flag.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                            const QString& suffix) {
  QFileDialog dialog(parent, title, directory, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added when the typed name has no extension: "run" with the suffix "csv" comes back as
  // "run.csv".
  dialog.setDefaultSuffix(suffix);
  // The program asks about replacing a file itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

// Accepting only stores the user's choices in the printer. Nothing is painted here; that is left
// to the caller.
bool QtDialogs::print(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

// The fallback shows no preview: it asks for the printer, then paints once. It returns true even
// if the painting went wrong, so a caller who needs to know must record that inside paint, as
// previewAndPrint() does.
bool Dialogs::printPreview(QWidget* parent, QPrinter& printer, const PagePaint& paint) {
  if (!print(parent, printer)) return false;
  paint(printer);
  return true;
}

std::unique_ptr<QPrintPreviewDialog> makePrintPreviewDialog(QWidget* parent, QPrinter& printer, PagePaint paint) {
  auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
  // The preview asks for a painting each time it has to lay out the page again, so paint may run
  // many times and must give the same page each time. The connection holds its own copy of paint,
  // but the printer is only borrowed and must outlive the dialog.
  QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                   [paint = std::move(paint)](QPrinter* target) { paint(*target); });
  return dialog;
}

bool QtDialogs::printPreview(QWidget* parent, QPrinter& printer, const PagePaint& paint) {
  return makePrintPreviewDialog(parent, printer, paint)->exec() == QDialog::Accepted;
}

// The boxes hold two decimals, so a limit of 1.234 is shown as 1.23 and comes back as 1.23 on OK,
// even if the user didn't touch it. Limits beyond 1e9 either way are clamped.
bool QtDialogs::axisRange(QWidget* parent, const QString& axisName, double& lower, double& upper) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QObject::tr("Axis range"));
  auto* form = new QFormLayout(&dialog);
  auto makeBox = [&](double v) {
    auto* box = new QDoubleSpinBox(&dialog);
    box->setRange(-1e9, 1e9);
    box->setDecimals(2);
    box->setValue(v);
    return box;
  };
  QDoubleSpinBox* lo = makeBox(lower);
  QDoubleSpinBox* hi = makeBox(upper);
  form->addRow(QObject::tr("%1 from").arg(axisName), lo);
  form->addRow(QObject::tr("to"), hi);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // An empty or reversed range, such as 5 to 5 or 8 to 2, is treated like Cancel: the caller's
  // limits stay as they were.
  if (dialog.exec() != QDialog::Accepted || !(lo->value() < hi->value())) return false;
  lower = lo->value();
  upper = hi->value();
  return true;
}

// The fallback asks nothing and accepts the heading as it is.
bool Dialogs::reportHeading(QWidget*, ReportHeading&) { return true; }

bool QtDialogs::reportHeading(QWidget* parent, ReportHeading& heading) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QObject::tr("Report"));
  auto* form = new QFormLayout(&dialog);
  auto* title = new QLineEdit(heading.title, &dialog);
  auto* site = new QLineEdit(heading.site, &dialog);
  auto* note = new QLineEdit(heading.note, &dialog);
  title->setObjectName(QStringLiteral("reportTitle"));
  site->setObjectName(QStringLiteral("reportSite"));
  note->setObjectName(QStringLiteral("reportNote"));
  title->setMinimumWidth(360);
  site->setPlaceholderText(QObject::tr("where the logger stood"));
  note->setPlaceholderText(QObject::tr("a few words under the title"));
  form->addRow(QObject::tr("Title"), title);
  form->addRow(QObject::tr("Site"), site);
  form->addRow(QObject::tr("Note"), note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Written in one go after OK, so Cancel leaves the heading untouched. The values go in by
  // position and must keep the order title, site, note. A field of blanks only becomes empty.
  heading = {title->text().trimmed(), site->text().trimmed(), note->text().trimmed()};
  return true;
}

bool QtDialogs::text(QWidget* parent, const QString& title, const QString& label, QString& value) {
  bool ok = false;
  const QString typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
  // The flag tells an accepted empty text from Cancel, since getText() returns an empty string for
  // both.
  if (ok) value = typed;
  return ok;
}

}  // namespace dl
