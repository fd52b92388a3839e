// Archive > Browse: a window of its own beside the main window. It lists the
// loggers in the archive and the selected logger's downloads, and turns the user's
// choices into requests (open, export or delete a download; open or export a
// stretch of the logger's history). It reads nothing itself: its owner fills it.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/archive.h"
#include "model/logger_clock.h"

class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace dl {

class ArchiveWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ArchiveWindow(QWidget* parent = nullptr);

  void setDateOrder(DateOrder dateOrder) { dateOrder_ = dateOrder; }
  // Which archive is shown ("the archive at …"), and what went wrong reading it
  // (empty hides the line).
  void showLocation(const QString& text);
  void showProblem(const QString& text);
  // The loggers; the selection stays on the same logger while it is listed, else
  // moves to the first. The downloads are asked for through loggerSelected.
  void showLoggers(const std::vector<LoggerSummary>& loggers);
  // The selected logger's downloads, in the order they were stored; the latest
  // is selected.
  void showDownloads(const std::vector<DownloadSummary>& downloads);

  std::optional<LoggerSummary> selectedLogger() const;
  std::optional<DownloadSummary> selectedDownload() const;
  // The history's range, as clock values; set to the logger's first and last
  // record when it is selected.
  LoggerClock rangeFrom() const;
  LoggerClock rangeTo() const;
  void setRange(LoggerClock fromClock, LoggerClock toClock);

  // Parts, for the tests.
  QTableWidget* loggerTable() const { return loggers_; }
  QTableWidget* downloadTable() const { return downloads_; }
  QLabel* problemLine() const { return problem_; }

 signals:
  void loggerSelected();
  void refreshRequested();
  void openDownloadRequested(qint64 number);
  void exportDownloadRequested(qint64 number);
  void deleteDownloadRequested(qint64 number);
  void openRangeRequested();
  void exportRangeRequested();
  // The selected logger's place from the range's start on.
  void setPlaceRequested();

 private:
  void loggerSelectionChanged();
  void updateButtons();
  void requestForDownload(void (ArchiveWindow::*signal)(qint64));

  DateOrder dateOrder_ = DateOrder::MonthDayYear;
  std::vector<LoggerSummary> loggerRows_;
  std::vector<DownloadSummary> downloadRows_;
  QLabel* location_ = nullptr;
  QLabel* problem_ = nullptr;
  QTableWidget* loggers_ = nullptr;
  QTableWidget* downloads_ = nullptr;
  QDateTimeEdit* from_ = nullptr;
  QDateTimeEdit* to_ = nullptr;
  QPushButton* openDownload_ = nullptr;
  QPushButton* exportDownload_ = nullptr;
  QPushButton* deleteDownload_ = nullptr;
  QPushButton* openRange_ = nullptr;
  QPushButton* exportRange_ = nullptr;
  QPushButton* setPlace_ = nullptr;
};

}  // namespace dl
