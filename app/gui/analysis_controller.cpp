/*
 * Keeps the statistics panel, the limits on the chart, the tinted table cells and the decay fit in
 * step with the recording that the window's table model holds. A reset of that model applies the
 * limits again, clears a fit that belonged to the old records and schedules the panel. The panel's
 * figures are worked out from a zero-length timer, so a burst of changes costs one refresh. Decays
 * picked on the chart and those chosen from the panel's list both end in fitDecay, which takes the
 * outdoor level from the panel. New limits, presets and outdoor levels are saved as soon as they
 * change.
 */
#include "app/gui/analysis_controller.h"

#include <algorithm>

#include <QAction>
#include <QDockWidget>
#include <QScrollArea>
#include <QSettings>

#include "analysis/limits.h"
#include "analysis/shown_values.h"
#include "analysis/statistics.h"
#include "analysis/statistics_table.h"
#include "analysis/trailing_means.h"
#include "analysis/records_in_view.h"
#include "analysis/decay_curve.h"
#include "ui/analysis/decay_drawing.h"
#include "ui/analysis/decay_picker.h"
#include "ui/analysis/limit_drawing.h"
#include "ui/analysis/limits_dialog.h"
#include "ui/analysis/statistics_panel.h"
#include "app/gui/analysis_preferences.h"
#include "model/logger_clock.h"
#include "ui/chart/chart_view.h"
#include "ui/window/main_window.h"
#include "ui/window/record_table_model.h"

namespace dl {
namespace {

// Table cells beyond a limit: warm above, cool below (red is an error reading's).
const QColor kAboveTint(0xFF, 0xE2, 0x9A);
const QColor kBelowTint(0xC9, 0xDE, 0xFF);

QString clockText(const Recording& recording, int record, DateOrder dateOrder) {
  const ClockText t = formatClockValue(recording.clock(record), dateOrder);
  return QStringLiteral("%1 %2").arg(QLatin1String(t.date), QLatin1String(t.time));
}

// Only the time part is used, so the date order passed here has no effect on the result.
QString timeOnly(const Recording& recording, int record) {
  return QLatin1String(formatClockValue(recording.clock(record), DateOrder::MonthDayYear).time);
}

// Records count from 0 inside and from 1 on screen: first 0 and last 9 of 20 read "Records 1–10 of
// 20". The two empty cases are told apart because a recording may have records while none lie in
// view.
QString rangeText(const Recording& recording, RecordRange range, DateOrder dateOrder) {
  if (recording.empty()) return QObject::tr("No records.");
  if (range.empty()) return QObject::tr("No records in view.");
  return QObject::tr("Records %1\u2013%2 of %3: %4 to %5")
      .arg(range.first + 1)
      .arg(range.last + 1)
      .arg(recording.size())
      .arg(clockText(recording, range.first, dateOrder), clockText(recording, range.last, dateOrder));
}

// A record without a usable CO2 value shows as "E" instead of a number.
QString ppmText(const Recording& recording, int record) {
  const auto v = shownValueAt(recording, CarbonDioxide, record);
  return v ? QString::number(*v, 'f', 0) : QStringLiteral("E");
}

}  // namespace

AnalysisController::AnalysisController(MainWindow& window, const AnalysisMenuItems& menu, QObject* parent)
    : QObject(parent), window_(window), menu_(menu) {
  const AnalysisPreferences prefs = loadAnalysisPreferences(QSettings());
  limits_ = prefs.limits;
  userPresets_ = prefs.presets;

  ChartView& chart = *window_.chart();
  limitDrawing_ = new LimitDrawing(chart);
  decayDrawing_ = new DecayDrawing(chart);
  picker_ = new DecayPicker(chart, *decayDrawing_, this);

  panel_ = new StatisticsPanel;
  // Set before outdoorChanged is connected below, so loading the level cannot set off a save.
  panel_->setOutdoorPpm(prefs.outdoorPpm);
  dock_ = new QDockWidget(tr("Statistics"), &window_);
  // QMainWindow recognises a dock by its object name when it saves and restores a layout, so the
  // name must stay the same.
  dock_->setObjectName(QStringLiteral("statisticsDock"));
  // Scrolled, so that the panel never holds the window taller or wider than the user makes it.
  auto* scroll = new QScrollArea;
  scroll->setWidget(panel_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  dock_->setWidget(scroll);
  dock_->toggleViewAction()->setText(tr("Statistics panel"));
  // As the window's item says it (the window's own menu of docks shows this one).
  dock_->toggleViewAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // Below the chart and the table by default, where the chart keeps its width; the
  // panel lays itself out for where the user puts it.
  window_.addDockWidget(Qt::BottomDockWidgetArea, dock_);
  // The dock was added before the signals below were connected, so the wide layout for the bottom
  // area is set by hand.
  panel_->setWide(true);
  connect(dock_, &QDockWidget::dockLocationChanged, panel_, [this](Qt::DockWidgetArea area) {
    panel_->setWide(area == Qt::BottomDockWidgetArea || area == Qt::TopDockWidgetArea);
  });
  connect(dock_, &QDockWidget::topLevelChanged, panel_, [this](bool floating) {
    if (floating) panel_->setWide(false);
  });
  connectMenu();

  // Starting a running single-shot timer restarts it, so a hundred axis changes within one turn of
  // the event loop still lead to one refreshPanel.
  panelTimer_.setSingleShot(true);
  panelTimer_.setInterval(0);
  connect(&panelTimer_, &QTimer::timeout, this, &AnalysisController::refreshPanel);
  connect(panel_, &StatisticsPanel::spanChanged, this, &AnalysisController::schedulePanel);
  // With the whole recording as the span, zooming does not change the figures, so the axis matters
  // only for the visible span.
  connect(chart.xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] {
    if (panel_->span() == StatisticsPanel::Span::Visible) schedulePanel();
  });
  connect(window_.tableModel(), &QAbstractItemModel::modelReset, this, &AnalysisController::recordingChanged);
  // The picker reports positions on the time axis; the chart's time mode is needed to turn them
  // into record numbers.
  connect(picker_, &DecayPicker::picked, this, [this](double lower, double upper) {
    fitDecay(recordsInView(recording(), window_.chart()->timeMode(), {lower, upper}));
  });
  // The panel's index refers to the order of found_; anything outside it, such as -1, is ignored.
  connect(panel_, &StatisticsPanel::foundDecayChosen, this, [this](int i) {
    if (i >= 0 && i < static_cast<int>(found_.size())) fitDecay(found_[static_cast<std::size_t>(i)]);
  });
  // The level is saved in either mode. In the decay mode both the search and the fit depend on it,
  // so the list is rebuilt and the last stretch picked is fitted again.
  connect(panel_, &StatisticsPanel::outdoorChanged, this, [this] {
    savePreferences();
    if (!decayMode_) return;
    refindDecays();
    if (decayRange_) fitDecay(*decayRange_);
  });
  // The table may already hold a recording, for which no further reset would come.
  recordingChanged();
}

AnalysisController::~AnalysisController() {
  // The window outlives the controller; it must not keep calling into it.
  window_.tableModel()->setCellTint(nullptr);
  picker_->setActive(false);
}

const Recording& AnalysisController::recording() const { return window_.tableModel()->recording(); }

void AnalysisController::connectMenu() {
  connect(menu_.limits, &QAction::triggered, this, &AnalysisController::openLimitsDialog);
  connect(menu_.decay, &QAction::toggled, this, &AnalysisController::setDecayMode);
  // The window's item stands for the dock's own: each follows the other (while
  // this controller lives; the window outlives it).
  QAction* item = menu_.statisticsPanel;
  QAction* dockToggle = dock_->toggleViewAction();
  item->setChecked(dockToggle->isChecked());
  // Connected to triggered, not toggled: setChecked emits toggled but not triggered, so the item
  // can follow the dock without switching it back in a loop.
  connect(item, &QAction::triggered, this, [dockToggle] { dockToggle->trigger(); });
  connect(dockToggle, &QAction::toggled, this, [item](bool shown) { item->setChecked(shown); });
}

// applyLimits must run before the panel refreshes, because refreshPanel reads applied_ and not
// limits_.
void AnalysisController::setLimits(const LimitSet& limits) {
  limits_ = limits;
  savePreferences();
  applyLimits();
  schedulePanel();
}

void AnalysisController::setUserPresets(std::vector<UserPreset> presets) {
  userPresets_ = std::move(presets);
  savePreferences();
}

// The three values are written together, so a change to one also writes the other two as they
// stand. The outdoor level is read from the panel, which must therefore exist.
void AnalysisController::savePreferences() const {
  QSettings settings;
  saveAnalysisPreferences(settings, {limits_, userPresets_, panel_->outdoorPpm()});
}

void AnalysisController::openLimitsDialog() {
  LimitsDialog dialog(limits_, userPresets_, recording().isCelsius(), &window_);
  if (dialog.exec() != QDialog::Accepted) return;
  setUserPresets(dialog.userPresets());
  setLimits(dialog.limits());
}

void AnalysisController::recordingChanged() {
  const Recording& r = recording();
  applyLimits();
  const bool hasCo2 = !r.empty() && channelAnalysable(r.model(), CarbonDioxide);
  menu_.decay->setEnabled(hasCo2);
  // Unchecking the item runs setDecayMode(false) through toggled, which clears the fit and the
  // list. If the mode stays on, the old fit and the found ranges hold record numbers of the
  // previous recording and have to be replaced.
  if (!hasCo2 && menu_.decay->isChecked()) {
    menu_.decay->setChecked(false);  // leaves the mode
  } else if (decayMode_) {
    clearDecay();
    refindDecays();
  }
  schedulePanel();
}

void AnalysisController::applyLimits() {
  const Recording& r = recording();
  // applied_ depends on the recording as well as on limits_, so it is worked out anew for each
  // recording and each change of limits.
  applied_ = applicableTo(limits_, r);
  std::vector<LimitResult> results;
  if (!r.empty()) {
    for (const Limit& l : applied_.limits) results.push_back(evaluateLimit(r, wholeRecording(r), l));
  }
  // The drawing gets results for the whole recording, whereas refreshPanel evaluates the same
  // limits over the panel's range. An empty recording gives no results, but the bands are still
  // passed on.
  limitDrawing_->show(r, std::move(results), limitBands(applied_.limits));
  if (applied_.limits.empty()) {
    window_.tableModel()->setCellTint(nullptr);
  } else {
    // The function looks up applied_ and the recording at each call and holds this, which is why
    // the destructor has to take it out. A side of 0 gives an invalid colour, meaning no tint.
    window_.tableModel()->setCellTint([this](int record, int channel) {
      const int side = limitSide(applied_.limits, recording(), channel, record);
      return side > 0 ? kAboveTint : side < 0 ? kBelowTint : QColor();
    });
  }
  window_.chart()->replot(QCustomPlot::rpQueuedReplot);
}

void AnalysisController::schedulePanel() { panelTimer_.start(); }

void AnalysisController::refreshPanel() {
  // A direct call makes a pending refresh needless, so it is cancelled.
  panelTimer_.stop();
  const Recording& r = recording();
  const ChartView& chart = *window_.chart();
  panelRange_ = panel_->span() == StatisticsPanel::Span::Whole
                    ? wholeRecording(r)
                    : recordsInView(r, chart.timeMode(), {chart.xAxis->range().lower, chart.xAxis->range().upper});
  const DateOrder dateOrder = window_.dateOrder();
  panel_->showRangeText(rangeText(r, panelRange_, dateOrder));
  // Statistics need at least one record; without any, the old tables are emptied so that they do
  // not stand under the new range text.
  if (r.empty() || panelRange_.empty()) {
    panel_->showTables({}, {}, {});
    return;
  }
  const RecordingStatistics statistics = computeStatistics(r, panelRange_);
  std::vector<LimitResult> limits;
  for (const Limit& l : applied_.limits) limits.push_back(evaluateLimit(r, panelRange_, l));
  std::vector<TrailingMeanResult> guidelines;
  for (const AveragingGuideline& g : applied_.guidelines) guidelines.push_back(highestTrailingMean(r, panelRange_, g));
  panel_->showTables(statisticsTable(r, statistics, dateOrder), limitsTable(r, limits),
                     guidelinesTable(r, guidelines, dateOrder));
  // Comes last because the height needed follows from the tables just shown.
  fitDock();
}

void AnalysisController::fitDock() {
  const Qt::DockWidgetArea area = window_.dockWidgetArea(dock_);
  // A floating dock or one at the side is left at the size it has.
  if (dock_->isFloating() || (area != Qt::BottomDockWidgetArea && area != Qt::TopDockWidgetArea)) return;
  panel_->adjustSize();
  const int needed = panel_->sizeHint().height();
  if (needed == dockHeightFitted_) return;
  dockHeightFitted_ = needed;
  // The dock's title and frame come on top of what its scroll area shows.
  const int frame = dock_->height() - dock_->widget()->height();
  // With 300 needed, a frame of 30 and a window 600 high, the dock gets min(330, 300) = 300 and
  // the panel scrolls. A dock already taller than this is not shrunk.
  const int wanted = std::min(needed + frame, window_.height() / 2);
  if (dock_->height() < wanted) window_.resizeDocks({dock_}, {wanted}, Qt::Vertical);
}

// ---- the decay mode ----

void AnalysisController::setDecayMode(bool on) {
  const Recording& r = recording();
  if (on && (r.empty() || !channelAnalysable(r.model(), CarbonDioxide))) on = false;
  // The menu item and the mode must agree, so the item is changed first and the nested call does
  // the work. If the item is checked while there is no CO2, on becomes false here, the item is
  // unchecked, and the nested call finds the mode already off and returns.
  if (menu_.decay->isChecked() != on) {
    menu_.decay->setChecked(on);  // comes back here through toggled
    return;
  }
  if (on == decayMode_) return;
  decayMode_ = on;
  picker_->setActive(on);
  panel_->showDecayPart(on);
  fitDock();
  // Runs after decayMode_ has changed, because the text it puts in the panel depends on the mode.
  clearDecay();
  if (on) {
    dock_->show();
    refindDecays();
    window_.showStatus(tr("Drag across a fall of CO2 on the chart, or pick a decay found in the panel.").toStdString(),
                       kColourBlue);
  } else {
    found_.clear();
    panel_->setFoundDecays({});
  }
}

void AnalysisController::refindDecays() {
  const Recording& r = recording();
  // The texts are built in the same order as found_, so the panel's index leads straight back to
  // the range.
  found_ = findCo2Decays(r, panel_->outdoorPpm());
  QStringList texts;
  for (const RecordRange& d : found_) {
    texts << tr("%1 \u2013 %2  (%3 \u2192 %4 ppm)")
                 .arg(clockText(r, d.first, window_.dateOrder()), timeOnly(r, d.last), ppmText(r, d.first),
                      ppmText(r, d.last));
  }
  panel_->setFoundDecays(texts);
}

void AnalysisController::clearDecay() {
  decayRange_.reset();
  fit_.reset();
  decayDrawing_->clear();
  panel_->setDecayResult(decayMode_ ? tr("No decay picked yet.") : QString());
  window_.chart()->replot(QCustomPlot::rpQueuedReplot);
}

void AnalysisController::fitDecay(RecordRange range) {
  if (!decayMode_) return;
  const Recording& r = recording();
  // Kept even if the fit fails, so that another outdoor level can try the same stretch again.
  decayRange_ = range;
  std::string why = tr("no records in the stretch picked").toStdString();
  // An empty stretch never reaches the fit, so the reason set above is the one shown.
  fit_ = range.empty() ? std::nullopt : fitCo2Decay(r, range, panel_->outdoorPpm(), &why);
  if (!fit_) {
    decayDrawing_->setPicked(r, range, {});
    const QString text = tr("No fit: %1.").arg(QString::fromStdString(why));
    decayDrawing_->setResultText(text);
    panel_->setDecayResult(text);
  } else {
    decayDrawing_->setPicked(r, range, fittedDecayCurve(r, *fit_));
    QString rate = tr("%1 air changes per hour").arg(fit_->airChangesPerHour, 0, 'f', 2);
    // A fit that does not show a fall is still drawn with its rate, but marked as no decay.
    if (!fitShowsDecay(*fit_)) rate += tr(" (CO2 does not fall here: not a decay)");
    const QString detail = tr("R\u00B2 %1, %2 points, outdoor %3 ppm")
                               .arg(fit_->r2, 0, 'f', 3)
                               .arg(fit_->points)
                               .arg(fit_->outdoorPpm, 0, 'f', 0);
    const QString span =
        tr("%1 \u2013 %2").arg(clockText(r, range.first, window_.dateOrder()), timeOnly(r, range.last));
    // The chart gets the three parts as plain lines, the panel the same parts as rich text.
    decayDrawing_->setResultText(tr("Ventilation: %1\n%2\n%3").arg(rate, detail, span));
    panel_->setDecayResult(tr("<b>%1</b><br>%2<br>%3").arg(rate, detail, span));
  }
  window_.chart()->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace dl
