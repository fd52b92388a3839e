// Test support for the window: scripted answers to every dialog, the simulated
// logger as a child process, and a settings file that maps the ports.
#pragma once

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <deque>
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/sim_process.h"
#include "ui/window/dialogs.h"

namespace dl::test {

// A window's action or control by its object name, for the tests that reach what
// a user reaches; the program hands its parts round by type.
inline QAction* actionNamed(const QWidget& window, const char* name) {
  return window.findChild<QAction*>(QLatin1String(name));
}
inline QWidget* controlNamed(const QWidget& window, const char* name) {
  return window.findChild<QWidget*>(QLatin1String(name));
}

class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    QString title, text, detail;
  };
  std::vector<Shown> messages;  // message popups, in order
  struct Information {
    QString title, text;
    InfoRows rows;
  };
  std::vector<Information> informations;  // information popups, in order
  std::vector<Shown> questions;           // yes/no questions, in order
  std::deque<bool> answers;               // answers to the questions; yes when none left
  std::deque<QString> openPaths;          // Open dialog choices; cancelled when none left
  std::deque<QString> savePaths;          // save dialog choices; cancelled when none left
  std::vector<QString> fileDialogTitles;
  std::vector<QString> fileDialogDirectories;
  QString printTo;   // the print dialog prints to this PDF; cancelled when empty
  int previews = 0;  // print previews asked for
  bool axisAnswered = false;
  double axisLower = 0, axisUpper = 0;
  // A report's heading as proposed, and the answers: what the user typed, or
  // nothing for Cancel; the proposal kept when none are left.
  std::vector<ReportHeading> proposedHeadings;
  std::deque<std::optional<ReportHeading>> headings;
  std::vector<Shown> textsAsked;  // text questions (the text offered as detail), in order
  std::deque<QString> texts;      // what is typed into them; cancelled when none left

  void message(QWidget*, const QString& title, const QString& text, const QString& detail) override {
    messages.push_back({title, text, detail});
  }
  void information(QWidget*, const QString& title, const QString& text, const InfoRows& rows) override {
    informations.push_back({title, text, rows});
  }
  bool confirm(QWidget*, const QString& title, const QString& text) override {
    questions.push_back({title, text, {}});
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  QString openFile(QWidget*, const QString& title, const QString& directory, const QString&) override {
    return take(openPaths, title, directory);
  }
  QString saveFile(QWidget*, const QString& title, const QString& directory, const QString&, const QString&) override {
    return take(savePaths, title, directory);
  }
  bool print(QWidget*, QPrinter& printer) override {
    if (printTo.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    return true;
  }
  // The preview answered as the print dialog is: printed to printTo, or cancelled.
  bool printPreview(QWidget* parent, QPrinter& printer, const PagePaint& paint) override {
    ++previews;
    if (!print(parent, printer)) return false;
    paint(printer);
    return true;
  }
  bool text(QWidget*, const QString& title, const QString& label, QString& value) override {
    textsAsked.push_back({title, label, value});
    if (texts.empty()) return false;
    value = texts.front();
    texts.pop_front();
    return true;
  }
  bool axisRange(QWidget*, const QString&, double& lower, double& upper) override {
    if (!axisAnswered) return false;
    lower = axisLower;
    upper = axisUpper;
    return true;
  }
  bool reportHeading(QWidget*, ReportHeading& heading) override {
    proposedHeadings.push_back(heading);
    if (headings.empty()) return true;
    const std::optional<ReportHeading> answer = headings.front();
    headings.pop_front();
    if (!answer) return false;
    heading = *answer;
    return true;
  }

 private:
  QString take(std::deque<QString>& q, const QString& title, const QString& directory) {
    fileDialogTitles.push_back(title);
    fileDialogDirectories.push_back(directory);
    if (q.empty()) return {};
    QString p = q.front();
    q.pop_front();
    return p;
  }
};

// The simulated logger, started with the given options; ended with the test. Its
// device as the window shows it.
class SimLogger : public SimProcess {
 public:
  explicit SimLogger(const QStringList& args) : SimProcess(toStd(args)) {}
  QString device() const { return qDevice(); }

 private:
  static std::vector<std::string> toStd(const QStringList& args) {
    std::vector<std::string> v;
    for (const QString& a : args) v.push_back(a.toStdString());
    return v;
  }
};

// A settings file mapping every port to a path that does not exist, except the
// ports given (port number, device).
inline QString writeSettings(const QString& path, int comPortNo, const std::vector<std::pair<int, QString>>& devices,
                             const QString& dateOrder = QStringLiteral("Y-M-D"), const QString& saveFolder = {}) {
  QString text = QStringLiteral("[COMPort]\nCOMPortNo = %1\n").arg(comPortNo);
  for (int n = 1; n <= 16; ++n) {
    QString device = QStringLiteral("/nonexistent/datalogger-test/COM%1").arg(n);
    for (const auto& [port, dev] : devices) {
      if (port == n) device = dev;
    }
    text += QStringLiteral("COM%1 = %2\n").arg(n).arg(device);
  }
  text += QStringLiteral(
              "\n[DataLoggerSET]\nSampleRate = 2\n\n[General]\nDate Format = %1\nDefault Unit = C\n"
              "File Retrieve Path = %2\nFile Save Path = %2\n")
              .arg(dateOrder, saveFolder);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(text.toUtf8());
  return path;
}

inline bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

}  // namespace dl::test
