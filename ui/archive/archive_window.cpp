/*
 * Shows the loggers and downloads its owner supplies and turns clicks into request signals.
 * Selecting a logger sets the range edits and emits loggerSelected, which the owner answers with
 * showDownloads; that selects the latest download and updates the buttons. loggerRows_ and
 * downloadRows_ mirror the tables row by row, so a selected row is looked up there by its index,
 * and table and vector must change together. Signals are blocked during refills, after which the
 * follow-up work is called by hand.
 */
#include "ui/archive/archive_window.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/archive/archive_texts.h"
#include "ui/archive/clock_edit.h"
#include "model/logger_clock.h"
#include "model/readable_text.h"

namespace dl {
namespace {

// The columns in the order of the header texts given to makeTable in the constructor; a column
// added or moved has to change in both places.
enum LoggerColumn { kLoggerId, kLoggerModel, kLoggerRecords, kLoggerFirst, kLoggerLast, kLoggerDownloads };
enum DownloadColumn { kNumber, kPcTime, kRecords, kNew, kReplaced, kKind, kPort };

// Whole-row, single selection lets selectedLogger and selectedDownload treat the current row as
// the one choice. Sorting is left off, as it would part the table's rows from the vectors behind
// them.
QTableWidget* makeTable(const QStringList& headers, QWidget* parent) {
  auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  t->setHorizontalHeaderLabels(headers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->setVisible(false);
  t->horizontalHeader()->setStretchLastSection(true);
  t->setAlternatingRowColors(true);
  return t;
}

void setCell(QTableWidget* t, int row, int column, const QString& text, bool number = false) {
  auto* item = new QTableWidgetItem(text);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t->setItem(row, column, item);
}

QString clockText(LoggerClock clock, DateOrder dateOrder) {
  const ClockText c = formatClockValue(clock, dateOrder);
  return QString::fromLatin1(c.date) + QLatin1Char(' ') + QString::fromLatin1(c.time);
}

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  // Push buttons in a dialog are auto-default, so without this Enter in a date edit could press
  // one of them, such as the delete button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ArchiveWindow::ArchiveWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("archiveWindow"));
  setWindowTitle(tr("Archive \u2013 datalogger"));
  // Non-modal, so the main window stays usable while this one is open.
  setModal(false);
  resize(980, 640);

  auto* layout = new QVBoxLayout(this);
  location_ = new QLabel(this);
  location_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(location_);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("archiveProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #c00000;"));
  problem_->setWordWrap(true);
  problem_->hide();
  layout->addWidget(problem_);

  layout->addWidget(new QLabel(tr("Loggers"), this));
  loggers_ =
      makeTable({tr("ID"), tr("Model"), tr("Records"), tr("First record"), tr("Last record"), tr("Downloads")}, this);
  loggers_->setObjectName(QStringLiteral("archiveLoggers"));
  layout->addWidget(loggers_, 2);

  layout->addWidget(new QLabel(tr("Downloads of the selected logger"), this));
  downloads_ = makeTable(
      {tr("No."), tr("PC time"), tr("Records"), tr("New"), tr("Replaced"), tr("Kind"), tr("Port or file")}, this);
  downloads_->setObjectName(QStringLiteral("archiveDownloads"));
  layout->addWidget(downloads_, 3);

  auto* downloadRow = new QHBoxLayout;
  openDownload_ = makeButton(tr("&Open download"), "openDownloadButton", this);
  exportDownload_ = makeButton(tr("&Export download\u2026"), "exportDownloadButton", this);
  deleteDownload_ = makeButton(tr("&Delete download\u2026"), "deleteDownloadButton", this);
  downloadRow->addWidget(openDownload_);
  downloadRow->addWidget(exportDownload_);
  downloadRow->addWidget(deleteDownload_);
  downloadRow->addStretch();
  layout->addLayout(downloadRow);

  auto* history = new QGroupBox(tr("The logger's history"), this);
  auto* historyRow = new QHBoxLayout(history);
  // The edits and buttons of this group are enabled by updateButtons only for a logger that has
  // records.
  from_ = makeClockEdit(history);
  from_->setObjectName(QStringLiteral("historyFrom"));
  to_ = makeClockEdit(history);
  to_->setObjectName(QStringLiteral("historyTo"));
  openRange_ = makeButton(tr("Open &range"), "openRangeButton", history);
  exportRange_ = makeButton(tr("Export ra&nge\u2026"), "exportRangeButton", history);
  setPlace_ = makeButton(tr("Set &place from start\u2026"), "setPlaceButton", history);
  historyRow->addWidget(new QLabel(tr("From"), history));
  historyRow->addWidget(from_);
  historyRow->addWidget(new QLabel(tr("to"), history));
  historyRow->addWidget(to_);
  historyRow->addWidget(openRange_);
  historyRow->addWidget(exportRange_);
  historyRow->addWidget(setPlace_);
  historyRow->addStretch();
  layout->addWidget(history);

  auto* bottom = new QHBoxLayout;
  auto* refresh = makeButton(tr("Re&fresh"), "refreshButton", this);
  auto* close = makeButton(tr("&Close"), "closeButton", this);
  bottom->addWidget(refresh);
  bottom->addStretch();
  bottom->addWidget(close);
  layout->addLayout(bottom);

  connect(loggers_, &QTableWidget::itemSelectionChanged, this, &ArchiveWindow::loggerSelectionChanged);
  connect(downloads_, &QTableWidget::itemSelectionChanged, this, &ArchiveWindow::updateButtons);
  // A double click on a download does the same as the Open button.
  connect(downloads_, &QTableWidget::cellDoubleClicked, this,
          [this] { requestForDownload(&ArchiveWindow::openDownloadRequested); });
  connect(openDownload_, &QPushButton::clicked, this,
          [this] { requestForDownload(&ArchiveWindow::openDownloadRequested); });
  connect(exportDownload_, &QPushButton::clicked, this,
          [this] { requestForDownload(&ArchiveWindow::exportDownloadRequested); });
  connect(deleteDownload_, &QPushButton::clicked, this,
          [this] { requestForDownload(&ArchiveWindow::deleteDownloadRequested); });
  // The range signals carry no values: the receiver reads selectedLogger(), rangeFrom() and
  // rangeTo() from the window.
  connect(openRange_, &QPushButton::clicked, this, &ArchiveWindow::openRangeRequested);
  connect(exportRange_, &QPushButton::clicked, this, &ArchiveWindow::exportRangeRequested);
  connect(setPlace_, &QPushButton::clicked, this, &ArchiveWindow::setPlaceRequested);
  connect(refresh, &QPushButton::clicked, this, &ArchiveWindow::refreshRequested);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Both tables are still empty, so this starts with the download buttons and the history controls
  // disabled.
  updateButtons();
}

void ArchiveWindow::showLocation(const QString& text) { location_->setText(text); }

void ArchiveWindow::showProblem(const QString& text) {
  problem_->setText(text);
  problem_->setVisible(!text.isEmpty());
}

// Replaces the list but keeps the user's logger if it is still there. It finishes through
// loggerSelectionChanged even when the same logger stays selected, so a refresh also brings its
// downloads up to date and sets the range back to its first and last record.
void ArchiveWindow::showLoggers(const std::vector<LoggerSummary>& loggers) {
  // Taken before loggerRows_ is replaced, as the selected row is looked up in that vector.
  const std::optional<LoggerSummary> before = selectedLogger();
  {
    // Without the blocker, clearing and selecting would run loggerSelectionChanged while the table
    // is half filled, and emit loggerSelected more than once.
    const QSignalBlocker quiet(loggers_);
    loggerRows_ = loggers;
    loggers_->clearContents();
    loggers_->setRowCount(static_cast<int>(loggers.size()));
    for (int r = 0; r < static_cast<int>(loggers.size()); ++r) {
      const LoggerSummary& l = loggers[static_cast<std::size_t>(r)];
      setCell(loggers_, r, kLoggerId, QString::fromStdString(readableText(l.id)).trimmed());
      setCell(loggers_, r, kLoggerModel, modelText(l.model));
      setCell(loggers_, r, kLoggerRecords, QString::number(l.records), true);
      // A logger without records has no first or last clock to show, so the cells stay empty.
      setCell(loggers_, r, kLoggerFirst, l.records > 0 ? clockText(l.firstClock, dateOrder_) : QString());
      setCell(loggers_, r, kLoggerLast, l.records > 0 ? clockText(l.lastClock, dateOrder_) : QString());
      setCell(loggers_, r, kLoggerDownloads, QString::number(l.downloads), true);
    }
    // Starts at the first row, or at -1 for an empty list, which selects nothing.
    int row = loggers.empty() ? -1 : 0;
    for (int r = 0; before && r < static_cast<int>(loggers.size()); ++r) {
      const LoggerSummary& l = loggers[static_cast<std::size_t>(r)];
      // Id and model together identify a logger: the same id under another model is a different
      // one.
      if (l.id == before->id && l.model == before->model) row = r;
    }
    if (row >= 0) loggers_->selectRow(row);
    loggers_->resizeColumnsToContents();
  }
  loggerSelectionChanged();
}

// Expects the downloads of the selected logger, oldest first, because the last row is selected as
// the latest. An empty list leaves nothing selected and the download buttons disabled.
void ArchiveWindow::showDownloads(const std::vector<DownloadSummary>& downloads) {
  const QSignalBlocker quiet(downloads_);
  downloadRows_ = downloads;
  downloads_->clearContents();
  downloads_->setRowCount(static_cast<int>(downloads.size()));
  for (int r = 0; r < static_cast<int>(downloads.size()); ++r) {
    const DownloadSummary& d = downloads[static_cast<std::size_t>(r)];
    setCell(downloads_, r, kNumber, QString::number(d.number), true);
    // Shown with the offset stored for that download, so downloads from PCs in different time
    // zones each keep their own local time.
    setCell(downloads_, r, kPcTime, downloadTimeText(d.pcTimeUtc, d.utcOffsetSeconds));
    setCell(downloads_, r, kRecords, QString::number(d.records), true);
    setCell(downloads_, r, kNew, QString::number(d.newRecords), true);
    setCell(downloads_, r, kReplaced, QString::number(d.replaced), true);
    setCell(downloads_, r, kKind, downloadKindText(d));
    setCell(downloads_, r, kPort, QString::fromStdString(d.port));
  }
  if (!downloads.empty()) downloads_->selectRow(static_cast<int>(downloads.size()) - 1);
  downloads_->resizeColumnsToContents();
  // Called by hand, since the blocker above holds back the selection signal that would otherwise
  // do it.
  updateButtons();
}

// A table can keep a current row after its selection is cleared, so an empty selection counts as
// no logger even when the row is in range. The result is a copy and stays valid when showLoggers
// replaces the rows.
std::optional<LoggerSummary> ArchiveWindow::selectedLogger() const {
  const int row = loggers_->currentRow();
  if (row < 0 || row >= static_cast<int>(loggerRows_.size()) || loggers_->selectedItems().isEmpty()) return {};
  return loggerRows_[static_cast<std::size_t>(row)];
}

// Applies the same tests as selectedLogger, here against downloadRows_.
std::optional<DownloadSummary> ArchiveWindow::selectedDownload() const {
  const int row = downloads_->currentRow();
  if (row < 0 || row >= static_cast<int>(downloadRows_.size()) || downloads_->selectedItems().isEmpty()) return {};
  return downloadRows_[static_cast<std::size_t>(row)];
}

// Read through dateTimeClock, so the edits' values arrive clamped to what a clock value can hold.
LoggerClock ArchiveWindow::rangeFrom() const { return dateTimeClock(from_->dateTime()); }
LoggerClock ArchiveWindow::rangeTo() const { return dateTimeClock(to_->dateTime()); }

// The display format is set here on each call, so a new date order from setDateOrder reaches the
// edits with the next range, not at once.
void ArchiveWindow::setRange(LoggerClock fromClock, LoggerClock toClock) {
  from_->setDisplayFormat(clockEditFormat(dateOrder_));
  to_->setDisplayFormat(clockEditFormat(dateOrder_));
  from_->setDateTime(clockDateTime(fromClock));
  to_->setDateTime(clockDateTime(toClock));
}

// Runs on the user's selection and at the end of showLoggers. With a logger, the range is set to
// its whole history; without one, the downloads are cleared here, as no loggerSelected goes out
// for the owner to answer.
void ArchiveWindow::loggerSelectionChanged() {
  const std::optional<LoggerSummary> logger = selectedLogger();
  if (logger) {
    setRange(logger->firstClock, logger->lastClock);
  } else {
    // Keeps the emptied table from calling updateButtons through its own signal; the call below
    // covers it.
    const QSignalBlocker quiet(downloads_);
    downloadRows_.clear();
    downloads_->setRowCount(0);
  }
  updateButtons();
  // Emitted last, so an owner that calls showDownloads straight from its handler has the final
  // word on the download table and the buttons.
  if (logger) emit loggerSelected();
}

// Derives every state afresh from the two selections, so it can be called at any time and in any
// order. Downloads and history are judged apart: a logger may have records while no download is
// selected.
void ArchiveWindow::updateButtons() {
  const bool download = selectedDownload().has_value();
  openDownload_->setEnabled(download);
  exportDownload_->setEnabled(download);
  deleteDownload_->setEnabled(download);
  const std::optional<LoggerSummary> logger = selectedLogger();
  const bool history = logger && logger->records > 0;
  openRange_->setEnabled(history);
  exportRange_->setEnabled(history);
  setPlace_->setEnabled(history);
  from_->setEnabled(history);
  to_->setEnabled(history);
}

// Takes the signal as a member pointer, so the three buttons and the double click share one check:
// with no download selected nothing is emitted. The signal carries the download's archive number,
// not its table row, which can change with the next refill.
void ArchiveWindow::requestForDownload(void (ArchiveWindow::*signal)(qint64)) {
  if (const std::optional<DownloadSummary> d = selectedDownload()) emit(this->*signal)(d->number);
}

}  // namespace dl
