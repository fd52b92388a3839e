/*
 * Builds the main window and keeps its views in step with one recording that the owner lends it.
 * The recording, overlays, date order and source are stored first and show up at a later
 * redrawChart, showDescription or refillTable. A full redraw runs in a fixed order:
 * computeChartScaling fills scaling_ from the recording, the overlays and the switches,
 * redrawChart draws the curves, and followCurves brings the hover readout and the legend in line
 * with them. User actions are either handled here, such as an axis range, or leave as signals.
 * Closing is such a request too, until allowClose has been called.
 */
#include "ui/window/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <qcustomplot.h>
#include <utility>
#include <vector>

#include "model/readable_text.h"
#include "ui_main_window.h"
#include "views/file_description.h"
#include "views/panel_layout.h"
#include "views/table_text.h"
#include "ui/chart/chart_legend.h"
#include "views/chart_overlays.h"
#include "ui/chart/chart_view.h"
#include "ui/chart/curve_views.h"
#include "ui/window/dialogs.h"
#include "ui/chart/hover_readout.h"
#include "ui/window/logger_settings_dialog.h"
#include "ui/window/overlay_menu.h"
#include "ui/chart/overlay_views.h"
#include "ui/window/progress_popup.h"
#include "ui/window/record_table_model.h"
#include "ui/window/side_column.h"

namespace dl {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The mask drops anything above the low 24 bits, and the padding keeps six digits, as a style
// sheet colour needs: 0x80 gives "#000080", not "#80".
QString colourName(uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

// The rectangle runs from 1.5 to 12.5, so the one-pixel outline centred on it fills whole pixels
// (1 to 2 on the left) instead of blurring over two. QColor::fromRgb ignores the alpha byte, so a
// plain 0xRRGGBB value paints opaque.
QIcon swatch(uint32_t rgb) {
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  p.setBrush(QColor::fromRgb(static_cast<QRgb>(rgb)));
  p.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2, 2);
  return QIcon(pm);
}

// The first local file among the URLs dragged, or empty.
QString droppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

// recording_ is declared before empty_, so it takes the address of a member not yet constructed;
// nothing may read through it before the constructor's body. Pointing at empty_ spares the other
// methods a null check until the owner sets a recording.
MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), recording_(&empty_), ui_(std::make_unique<Ui::MainWindow>()) {
  // Creates the widgets behind ui_, so it has to come before everything below that uses them.
  ui_->setupUi(this);
  progress_ = new ProgressPopup(this);
  loggerSettings_ = new LoggerSettingsDialog(this);

  statusLine_ = new QLabel(this);
  statusLine_->setMinimumWidth(200);
  statusLine_->setObjectName(QStringLiteral("statusLine"));
  portLine_ = new QLabel(this);
  portLine_->setObjectName(QStringLiteral("portLine"));
  portLine_->setMinimumWidth(160);
  portLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont statusFont = statusLine_->font();
  statusFont.setBold(true);
  statusLine_->setFont(statusFont);
  // The stretch of 1 gives the status text the spare width. The port line is a permanent widget,
  // which Qt keeps at the right end and does not cover with temporary status bar messages.
  ui_->statusbar->addWidget(statusLine_, 1);
  ui_->statusbar->addPermanentWidget(portLine_);

  // Handed over as a function, not a value: each call reads dateOrder_ afresh, so setDateOrder has
  // only to store the new order.
  const auto dateOrder = [this] { return dateOrder_; };
  ui_->chart->bind(*recording_, scaling_, dateOrder);
  hover_ = new HoverReadout(*ui_->chart);
  overlayMenu_ = new OverlayMenu(*ui_->menuOverlays, *ui_->actionAlignStarts);
  // A right click on the legend offers what the Compare recordings menu does.
  connect(ui_->chart, &QCustomPlot::legendClick, this, [this](QCPLegend*, QCPAbstractLegendItem*, QMouseEvent* e) {
    if (e->button() == Qt::RightButton) ui_->menuOverlays->popup(e->globalPosition().toPoint());
  });
  tableModel_ = std::make_unique<RecordTableModel>(*recording_, dateOrder);
  setUpTable();

  // Indexed by channel number. Channel 4 has no switch and stays null, so loops over switches_ go
  // through kSwitchedChannels, which must not contain 4.
  switches_ = {ui_->switchTair, ui_->switchRH, ui_->switchDP,  ui_->switchWBT,
               nullptr,         ui_->switchCO, ui_->switchCO2, ui_->switchVel};
  for (int ch : kSwitchedChannels) {
    QCheckBox* box = switches_[ch];
    box->setIcon(swatch(kChannelColour[ch]));
    box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; font-weight: bold; }"
                                      "QCheckBox:disabled { color: #a8a8a8; font-weight: normal; }")
                           .arg(colourName(kChannelColour[ch])));
    // A switch shows or hides its curve at once; the ranges follow at the next Redraw.
    connect(box, &QCheckBox::clicked, this, [this] { redrawChart(false); });
  }

  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  ui_->descriptionBox->setFont(fixed);
  ui_->fileNameEdit->setFont(fixed);
  ui_->axisDateLabel->setContentsMargins(8, 0, 0, 2);
  ui_->axisDateLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  ui_->chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // With the Maximum policy these boxes do not grow beyond their size hint, which leaves spare
  // height to the rest of the column. The casts give the list one common element type.
  for (QWidget* box : {static_cast<QWidget*>(ui_->loggerBox), static_cast<QWidget*>(ui_->channelBox),
                       static_cast<QWidget*>(ui_->chartBox), static_cast<QWidget*>(ui_->sourceBox)}) {
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  }
  fitSideColumn(*ui_->sideScroll, *ui_->sidePanel, *ui_->descriptionBox);
  ui_->splitter->setStretchFactor(0, 3);
  ui_->splitter->setStretchFactor(1, 2);

  connectMenus();
  setAcceptDrops(true);

  connect(ui_->redrawButton, &QPushButton::clicked, this, &MainWindow::redraw);
  // The chart and the table show the same record: a row chosen marks it on the
  // chart, a point clicked selects its row.
  connect(ui_->table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { ui_->chart->markRecord(current.isValid() ? current.row() : -1); });
  connect(ui_->chart, &ChartView::recordClicked, this, [this](int record) {
    // The table can have fewer rows than the chart has records, for instance the five blank rows
    // after refillTable(false), so a record without a row is dropped.
    if (record < 0 || record >= tableModel_->rowCount()) return;
    const QModelIndex index = tableModel_->index(record, 0);
    // Changing the current row fires currentRowChanged, and the connection above then marks the
    // record on the chart. A click on a point thus takes the same path as choosing a row.
    ui_->table->setCurrentIndex(index);
    ui_->table->scrollTo(index, QAbstractItemView::PositionAtCenter);
  });
  // Signal connected to signal: the window passes these commands on and does no work of its own
  // for them.
  connect(ui_->clearButton, &QPushButton::clicked, this, &MainWindow::clearRequested);
  connect(ui_->connectButton, &QPushButton::clicked, this, &MainWindow::connectRequested);
  connect(ui_->downloadButton, &QPushButton::clicked, this, &MainWindow::downloadRequested);
  connect(ui_->xAxisSwitch, &QCheckBox::clicked, this, &MainWindow::switchXAxis);
  connect(progress_, &ProgressPopup::quitRequested, this, &MainWindow::quitDownloadRequested);
  connect(loggerSettings_, &LoggerSettingsDialog::closed, this, &MainWindow::loggerSettingsClosed);
  connect(loggerSettings_, &LoggerSettingsDialog::setIdRequested, this, &MainWindow::setIdRequested);
  connect(loggerSettings_, &LoggerSettingsDialog::syncClockRequested, this, &MainWindow::syncClockRequested);
  connect(ui_->chart, &ChartView::axisDateLabelChanged, ui_->axisDateLabel, &QLabel::setText);
  connect(ui_->chart, &ChartView::axisRangeEditRequested, this, &MainWindow::editAxisRange);
  addToolTips();
  updateTitle();
}

// Defined here because the unique_ptr members need the complete Ui::MainWindow and
// RecordTableModel types, which the header only declares.
MainWindow::~MainWindow() = default;

// Must run before the constructor connects to the table's selectionModel(): setModel installs a
// new selection model, and a connection made earlier would stay with the old one.
void MainWindow::setUpTable() {
  QTableView* t = ui_->table;
  t->setModel(tableModel_.get());
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->verticalHeader()->setVisible(false);
  // Fixed row heights and column widths from sample texts: sizing to the contents
  // would visit every one of up to 32000 rows.
  const QFontMetrics fm(t->font());
  t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  t->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  t->horizontalHeader()->setHighlightSections(false);
  // Indexed by column number counted from 1, so entry 0 is a filler; Qt counts its sections from
  // 0, hence the c - 1 below.
  const char* samples[kTableColumns + 1] = {"",          "32000  ",   "2024-03-14", "23:59:59", "-3276.8  ", "100.0  ",
                                            "-3276.8  ", "-3276.8  ", "32767  ",    "32767  ",  "3276.7  "};
  const QFontMetrics hm(t->horizontalHeader()->font());
  for (int c = 1; c <= kTableColumns; ++c) {
    const int header = hm.horizontalAdvance(QStringLiteral("WBT (C)__"));
    // The wider of sample and header wins, plus 18 pixels of room: a sample of 70 against a header
    // of 64 gives a column of 88.
    t->setColumnWidth(c - 1, std::max(fm.horizontalAdvance(QLatin1String(samples[c])), header) + 18);
  }
}

void MainWindow::startUpViews() {
  ui_->chart->colourAxes();
  chooseZoomStyle(ZoomStyle::Rectangle);
}

QByteArray MainWindow::splitterState() const { return ui_->splitter->saveState(); }
void MainWindow::restoreSplitterState(const QByteArray& state) { ui_->splitter->restoreState(state); }

void MainWindow::addToolTips() {
  const std::pair<QWidget*, const char*> tips[] = {
      {ui_->connectButton, "Connect to the logger and read its description (Ctrl+L)"},
      {ui_->downloadButton, "Connect and download every record the logger holds (Ctrl+D)"},
      {ui_->switchTair, "Show or hide the air temperature curve"},
      {ui_->switchRH, "Show or hide the relative humidity curve"},
      {ui_->switchDP, "Show or hide the dew point curve"},
      {ui_->switchWBT, "Show or hide the wet-bulb temperature curve"},
      {ui_->switchCO, "Show or hide the carbon monoxide curve"},
      {ui_->switchCO2, "Show or hide the carbon dioxide curve"},
      {ui_->switchVel, "Show or hide the air velocity curve"},
      {ui_->xAxisSwitch, "Time of day on the x axis, or record numbers"},
      {ui_->cursorSwitch, "Show the reading of the point clicked on the chart"},
      {ui_->redrawButton, "Scale the axes to the curves shown and redraw (F5)"},
      {ui_->clearButton, "Empty the chart and the table"},
      {ui_->fileNameEdit, "Where the records shown came from"},
      {ui_->descriptionBox, "The logger's ID, the records, their start and end, the sample interval"},
      {ui_->table, "One row per record; choosing a row marks it on the chart"},
      {ui_->chart,
       "Drag to zoom, wheel to zoom about the pointer, double click for the full view; "
       "Alt+Left goes back"},
  };
  for (const auto& [widget, tip] : tips) widget->setToolTip(tr(tip));
}

// The hover readout is not told here; it gets the recording in followCurves, so a redrawChart or
// switchXAxis has to follow.
void MainWindow::setRecording(const Recording& recording) {
  recording_ = &recording;
  ui_->chart->setRecording(recording);
  tableModel_->setRecording(recording);
}

// The description, the legend and the hover readout take the new order at the next showDescription
// and redrawChart.
void MainWindow::setDateOrder(DateOrder dateOrder) { dateOrder_ = dateOrder; }

// Keeps a pointer, so the overlays must outlive their use here. Until the first call overlays_ is
// null, which showOverlays and computeChartScaling check for.
void MainWindow::setOverlays(const ChartOverlays& overlays) {
  overlays_ = &overlays;
  ui_->chart->setOverlays(&overlays);
}

void MainWindow::showOverlays(bool rescale) {
  if (overlays_) overlayMenu_->show(*overlays_, dateOrder_);
  // Comes before the redraw because redrawChart(true) sets the axes from whatever scaling_ holds
  // at that moment.
  if (rescale) computeChartScaling();
  redrawChart(rescale);
}

// ---- what the owner reports ----

void MainWindow::showStatus(const std::string& text, uint32_t colour) {
  statusLine_->setStyleSheet(QStringLiteral("color: %1;").arg(colourName(colour & 0xFFFFFF)));
  statusLine_->setText(qs(text));
}

void MainWindow::showPortLine(const std::string& text) { portLine_->setText(qs(text)); }

void MainWindow::showMessage(const std::string& title, const std::string& text, const std::string& detail) {
  dialogs_.message(this, qs(title), qs(text), qs(detail));
}

bool MainWindow::askYesNo(const std::string& title, const std::string& text) {
  return dialogs_.confirm(this, qs(title), qs(text));
}

void MainWindow::showProgress(const std::string& text) { progress_->showWithText(qs(text)); }
void MainWindow::hideProgress() { progress_->dismiss(); }
void MainWindow::setProgressText(const std::string& text) { progress_->setText(qs(text).trimmed()); }
void MainWindow::setDownloadProgress(int received, int announced) { progress_->setProgress(received, announced); }

void MainWindow::setLoggerIdBox(const std::string& id) { loggerSettings_->setIdText(qs(id)); }

// A channel the model lacks is switched off as well as disabled, so switchStates reports it as
// off; one it has is switched on again even if the user had hidden it. setChecked does not emit
// clicked, so no redraw starts from here and the caller has to ask for one.
void MainWindow::showPanelFor(int32_t model) {
  const PanelLayout l = panelLayoutFor(model);
  for (int ch : kSwitchedChannels) {
    switches_[ch]->setChecked(l.switchOn[ch]);
    switches_[ch]->setEnabled(l.switchOn[ch]);
  }
  for (int c = 1; c <= kLayoutColumns; ++c) ui_->table->setColumnHidden(c - 1, !l.columnShown[c]);
  ui_->chart->applyPanelLayout(l);
}

void MainWindow::showUnit(char unit) {
  const UnitLabels u = unitLabelsFor(unit);
  ui_->chart->applyUnitLabels(u);
  // Columns are numbered from 1 as in setUpTable's samples: 4, 6 and 7 are the three temperature
  // columns, after record number, date and time, with humidity at 5.
  tableModel_->setColumnHeader(4, qs(u.tairColumn));
  tableModel_->setColumnHeader(6, qs(u.dpColumn));
  tableModel_->setColumnHeader(7, qs(u.wbtColumn));
}

void MainWindow::showSource(bool present, const std::string& name, bool nameIsTitle) {
  sourcePresent_ = present;
  sourceName_ = name;
  sourceNameIsTitle_ = nameIsTitle;
}

void MainWindow::showDescription() {
  ui_->fileNameEdit->setText(qs(sourceName_));
  // Setting the text leaves the cursor at its end, which would scroll a long path so that its
  // beginning is out of sight.
  ui_->fileNameEdit->setCursorPosition(0);
  // Without a source (after Clear) there is nothing to describe.
  ui_->descriptionBox->setPlainText(sourcePresent_ ? qs(fileDescriptionText(*recording_, dateOrder_)) : QString());
  updateTitle();
}

void MainWindow::computeChartScaling() {
  // The overlays shown are drawn against the same axes: the ranges take them in.
  const std::vector<const Recording*> overlays =
      overlays_ ? overlays_->shownRecordings() : std::vector<const Recording*>{};
  // The dl:: is needed: inside the class the bare name means this method and hides the free
  // function. The result goes into scaling_ and reaches the axes at the next redrawChart(true).
  dl::computeChartScaling(*recording_, overlays, switchStates(), scaling_);
}

void MainWindow::redrawChart(bool rescale) {
  ui_->fileNameEdit->setEnabled(sourcePresent_);
  ui_->descriptionBox->setEnabled(sourcePresent_);
  ui_->xAxisSwitch->setEnabled(true);
  updateTitle();
  ui_->chart->redrawCurves(rescale, ui_->xAxisSwitch->isChecked(), switchStates());
  // Has to come after redrawCurves, since it reads from the chart which curves are drawn and in
  // which time mode.
  followCurves();
}

void MainWindow::followCurves() {
  // The hover readout and the legend name the curves drawn, whatever hid the others.
  hover_->setRecording(recording_);
  hover_->setTimeMode(ui_->chart->timeMode());
  hover_->setDateOrder(dateOrder_);
  hover_->setChannels(readoutChannels(*ui_->chart, *recording_));
  hover_->setOverlays(hoverOverlays(*ui_->chart));
  // Empty entries mean there is no legend to name the curves, and the labels at the curves are
  // then shown again below.
  const std::vector<LegendEntry> entries = chartLegendEntries(*ui_->chart, *recording_, dateOrder_);
  showLegend(*ui_->chart, entries);
  // The labels at the curves' first points pile up on each other; the legend names
  // the curves instead.
  for (int ch : kSwitchedChannels)
    if (QCPItemText* label = ui_->chart->curveLabel(ch)) label->setVisible(entries.empty());
}

void MainWindow::refillTable(bool fill) { tableModel_->refill(fill); }

// ---- commands ----

void MainWindow::redraw() {
  // The scaling goes first because redrawChart(true) applies it; the other way round the axes
  // would get the previous ranges.
  computeChartScaling();
  redrawChart(true);
  refillTable(true);
}

// Leaves scaling_ and the table alone. followCurves is still needed, as the hover readout has to
// learn the new time mode.
void MainWindow::switchXAxis() {
  ui_->chart->switchXAxisMode(ui_->xAxisSwitch->isChecked(), switchStates());
  followCurves();
}

void MainWindow::cursorReadoutRefresh() {
  // focusWidget() is the child of this window that has the focus or last had it, so the comparison
  // can hold even while another window is active.
  ui_->chart->cursorReadoutRefresh(ui_->cursorSwitch->isChecked(), focusWidget() == ui_->chart);
}

void MainWindow::editAxisRange(QCPAxis* axis) {
  // Both values go to the dialog by reference, as the range to start from and the place for the
  // answer. They are copies, so a cancelled dialog leaves the axis as it was.
  double lower = axis->range().lower;
  double upper = axis->range().upper;
  const QString name = axis->label().trimmed().isEmpty() ? tr("Axis") : axis->label();
  if (!dialogs_.axisRange(this, name, lower, upper)) return;
  axis->setRange(lower, upper);  // the other axes follow as after a zoom
  // A queued replot waits for the event loop, so several requests made in one go end in a single
  // drawing.
  ui_->chart->replot(QCustomPlot::rpQueuedReplot);
}

// A name given as a title is used as it is; a name that is a file on disk is cut to its last part,
// so "/data/run1.txt" gives "run1.txt – datalogger"; any other source shows the logger's ID. The
// disk is asked at each call, so the title of a file since removed changes to the ID form. Without
// a source, or with an empty title, "datalogger" stands alone.
void MainWindow::updateTitle() {
  QString shown;
  if (sourcePresent_) {
    const QFileInfo info(qs(sourceName_));
    if (sourceNameIsTitle_)
      shown = qs(sourceName_);
    else if (!sourceName_.empty() && info.isFile())
      shown = info.fileName();
    else
      shown = tr("Logger %1").arg(qs(readableText(recording_->description().id)).trimmed());
  }
  setWindowTitle(shown.isEmpty() ? QStringLiteral("datalogger") : shown + QStringLiteral(" \u2013 datalogger"));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Returning without accepting tells Qt that this drag cannot be dropped here.
  if (droppedFile(event->mimeData()).isEmpty()) return;
  event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = droppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  if (event->modifiers() & Qt::ControlModifier)
    emit fileDroppedToAdd(path);
  else
    emit fileDropped(path);
}

// The first request is refused and becomes quitRequested. To grant it, the owner calls allowClose
// and closes the window again; that second event is accepted.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (closeAllowed_) {
    event->accept();
    return;
  }
  event->ignore();
  emit quitRequested();
}

// ---- accessors ----

ChartView* MainWindow::chart() const { return ui_->chart; }
QTableView* MainWindow::table() const { return ui_->table; }
QCheckBox* MainWindow::xAxisSwitch() const { return ui_->xAxisSwitch; }
QCheckBox* MainWindow::cursorSwitch() const { return ui_->cursorSwitch; }

ChannelSwitches MainWindow::switchStates() const {
  // The braces set every channel to off, so channel 4, which has no switch to ask, reads as off.
  ChannelSwitches on{};
  for (int ch : kSwitchedChannels) on[ch] = switches_[ch]->isChecked();
  return on;
}

QString MainWindow::statusText() const { return statusLine_->text(); }

uint32_t MainWindow::statusColour() const {
  // The style sheet reaches the label's palette when the label is polished.
  statusLine_->ensurePolished();
  // rgb() carries the alpha in its top byte; the mask removes it, so 0xFFFF0000 comes back as
  // 0xFF0000, the form showStatus takes.
  return statusLine_->palette().color(statusLine_->foregroundRole()).rgb() & 0xFFFFFF;
}

QString MainWindow::portLineText() const { return portLine_->text(); }
QString MainWindow::fileNameText() const { return ui_->fileNameEdit->text(); }
QString MainWindow::descriptionText() const { return ui_->descriptionBox->toPlainText(); }

}  // namespace dl
