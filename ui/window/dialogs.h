// The questions the window asks the user: message and yes/no popups, file
// selection, the print dialog and the print preview, an axis range and a report's
// heading. The
// program uses the Qt dialogs; the tests answer from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMessageBox;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace dl {

// What a report says above everything else.
struct ReportHeading {
  QString title, site, note;
};

// Paints a page on the printer it is given.
using PagePaint = std::function<void(QPrinter&)>;
// The rows of an information popup's table: a name and what goes with it.
using InfoRows = std::vector<std::pair<QString, QString>>;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message popup; `detail` (may be empty) says why, under the message.
  virtual void message(QWidget* parent, const QString& title, const QString& text, const QString& detail) = 0;
  // An information popup (Help): `text`, then a table of two columns. Dialogs
  // without one of their own show a message with a line per row.
  virtual void information(QWidget* parent, const QString& title, const QString& text, const InfoRows& rows);
  // True for yes.
  virtual bool confirm(QWidget* parent, const QString& title, const QString& text) = 0;
  // The chosen path, or empty when cancelled. `filter` is a Qt name filter list
  // ("ASCII files(*.txt)"); `suffix` is appended when the name has none.
  virtual QString openFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter) = 0;
  // Several files at once; empty when cancelled. Without a dialog of its own, one file.
  virtual QStringList openFiles(QWidget* parent, const QString& title, const QString& directory,
                                const QString& filter) {
    const QString path = openFile(parent, title, directory, filter);
    return path.isEmpty() ? QStringList() : QStringList{path};
  }
  virtual QString saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                           const QString& suffix) = 0;
  // The interactive print dialog; false when cancelled.
  virtual bool print(QWidget* parent, QPrinter& printer) = 0;
  // The print preview of the page `paint` draws (again whenever the preview or the
  // printer needs it), where the user picks the orientation and the printer and
  // prints; true when printed. Dialogs without a preview of their own show the
  // print dialog and paint the page once.
  virtual bool printPreview(QWidget* parent, QPrinter& printer, const PagePaint& paint);
  // Lets the user type an axis range; false when cancelled.
  virtual bool axisRange(QWidget* parent, const QString& axisName, double& lower, double& upper) = 0;
  // Lets the user give a report's title, site and note, starting from `heading`;
  // false when cancelled. Dialogs without a form of their own keep what is proposed.
  virtual bool reportHeading(QWidget* parent, ReportHeading& heading);
  // A line of text the user types, starting from `value`; false when cancelled.
  virtual bool text(QWidget* parent, const QString& title, const QString& label, QString& value) = 0;
};

// The Qt dialogs.
class QtDialogs : public Dialogs {
 public:
  void message(QWidget* parent, const QString& title, const QString& text, const QString& detail) override;
  void information(QWidget* parent, const QString& title, const QString& text, const InfoRows& rows) override;
  bool confirm(QWidget* parent, const QString& title, const QString& text) override;
  QString openFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter) override;
  QStringList openFiles(QWidget* parent, const QString& title, const QString& directory,
                        const QString& filter) override;
  QString saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                   const QString& suffix) override;
  bool print(QWidget* parent, QPrinter& printer) override;
  bool printPreview(QWidget* parent, QPrinter& printer, const PagePaint& paint) override;
  bool axisRange(QWidget* parent, const QString& axisName, double& lower, double& upper) override;
  bool reportHeading(QWidget* parent, ReportHeading& heading) override;
  bool text(QWidget* parent, const QString& title, const QString& label, QString& value) override;
};

// The warning popup of a message: `text`, and under it the reason, the first line
// of `detail`; a detail of several lines is there whole behind "Show Details...".
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& title, const QString& text,
                                            const QString& detail);
// The information popup: `text` over a table whose first column names each row.
std::unique_ptr<QMessageBox> makeInformationBox(QWidget* parent, const QString& title, const QString& text,
                                                const InfoRows& rows);

// The Qt preview dialog over `printer`, painting with `paint` whenever it needs to.
std::unique_ptr<QPrintPreviewDialog> makePrintPreviewDialog(QWidget* parent, QPrinter& printer, PagePaint paint);

}  // namespace dl
