// The questions the window asks the user: message and yes/no popups, file
// selection, the print dialog and an axis range. The program uses the Qt dialogs;
// the tests answer from a script.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace dl {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message popup; `detail` (may be empty) says why, under the message.
  virtual void message(QWidget* parent, const QString& title, const QString& text, const QString& detail) = 0;
  // True for yes.
  virtual bool confirm(QWidget* parent, const QString& title, const QString& text) = 0;
  // The chosen path, or empty when cancelled. `filter` is a Qt name filter list
  // ("ASCII files(*.txt)"); `suffix` is appended when the name has none.
  virtual QString openFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter) = 0;
  virtual QString saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                           const QString& suffix) = 0;
  // The interactive print dialog; false when cancelled.
  virtual bool print(QWidget* parent, QPrinter& printer) = 0;
  // Lets the user type an axis range; false when cancelled.
  virtual bool axisRange(QWidget* parent, const QString& axisName, double& lower, double& upper) = 0;
};

// The Qt dialogs.
class QtDialogs : public Dialogs {
 public:
  void message(QWidget* parent, const QString& title, const QString& text, const QString& detail) override;
  bool confirm(QWidget* parent, const QString& title, const QString& text) override;
  QString openFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter) override;
  QString saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                   const QString& suffix) override;
  bool print(QWidget* parent, QPrinter& printer) override;
  bool axisRange(QWidget* parent, const QString& axisName, double& lower, double& upper) override;
};

}  // namespace dl
