/*
 * Lets the user describe a survey and shows its result. The input widgets are filled from a
 * SurveyChoice and read back into one, while the buttons only emit signals for the owner to act
 * on. A result goes into the table model, through the sort proxy to the table, and from the
 * proxy's order to the chart. The owner brackets a run with setRunning and delivers the outcome
 * through showResult, clearResult or showProblem.
 */
#include "ui/archive/survey_dialog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "analysis/indoor_categories.h"
#include "analysis/occupancy_schedule.h"
#include "analysis/value_text.h"
#include "ui/archive/archive_texts.h"
#include "ui/archive/clock_edit.h"
#include "ui/archive/survey_chart.h"
#include "ui/archive/survey_table_model.h"

namespace dl {

namespace {

// Turns autoDefault off, which a push button in a dialog otherwise has on, so that the button does
// not take over as the default when it gets the focus. Run is made the default explicitly.
QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

QLineEdit* makeLine(const QString& text, const QString& hint, const char* name, QWidget* parent) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QLatin1String(name));
  e->setPlaceholderText(hint);
  return e;
}

// Enter on a row opens it (the view says so as activated) and does nothing more:
// the key does not go on to the dialog, whose default button would run the survey.
class RowTable : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The base class emits activated for the current row and then ignores Enter, so the event has
    // to be accepted after this call, not before it.
    QTableView::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
  }
};

}  // namespace

SurveyDialog::SurveyDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("surveyDialog"));
  setWindowTitle(tr("Survey \u2013 datalogger"));
  setModal(false);
  resize(1200, 860);

  // What to survey: the places on the left, the rest beside them.
  auto* choose = new QGroupBox(tr("Survey"), this);
  places_ = new QListWidget(choose);
  places_->setObjectName(QStringLiteral("surveyPlaces"));
  places_->setMinimumWidth(220);
  name_ = new QComboBox(choose);
  name_->setObjectName(QStringLiteral("surveyName"));
  name_->setEditable(true);
  // Pressing Enter in the name box must not add the typed text to the list; the entries come only
  // from setSavedSurveys.
  name_->setInsertPolicy(QComboBox::NoInsert);
  name_->lineEdit()->setPlaceholderText(tr("a name to save the survey under"));
  open_ = makeButton(tr("&Open saved"), "openSurveyButton", choose);
  save_ = makeButton(tr("&Save"), "saveSurveyButton", choose);
  from_ = makeClockEdit(choose);
  from_->setObjectName(QStringLiteral("surveyFrom"));
  to_ = makeClockEdit(choose);
  to_->setObjectName(QStringLiteral("surveyTo"));
  to_->setToolTip(tr("The period ends at this time, which it does not include"));
  schedule_ = makeLine(QString::fromLatin1(OccupancySchedule::kDefaultText), tr("days and hours: Mon-Fri 08:00-18:00"),
                       "surveySchedule", choose);
  schedule_->setToolTip(
      tr("Periods separated by ';', each days then hours: \"Mon,Wed 07:30-12:00; Tue 13:00-16:00\". A period across "
         "midnight is two periods."));
  skipped_ = makeLine({}, tr("YYYY-MM-DD or FROM..TO, separated by commas"), "surveySkipped", choose);
  heating_ = makeLine({}, tr("FROM..TO (YYYY-MM-DD..YYYY-MM-DD), separated by commas"), "surveyHeating", choose);
  heating_->setToolTip(tr("The rest of the period is the cooling season"));
  outdoor_ =
      makeLine(QString::fromStdString(shortestNumberText(kDefaultOutdoorCo2Ppm)), tr("ppm"), "surveyOutdoor", choose);
  run_ = makeButton(tr("&Run"), "runSurveyButton", choose);
  // Enter in one of the text fields therefore starts a run.
  run_->setDefault(true);
  problem_ = new QLabel(choose);
  problem_->setObjectName(QStringLiteral("surveyProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #b00020"));
  problem_->setWordWrap(true);
  problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  problem_->hide();

  auto* saved = new QHBoxLayout;
  saved->addWidget(name_, 1);
  saved->addWidget(open_);
  saved->addWidget(save_);
  auto* period = new QHBoxLayout;
  period->addWidget(from_);
  period->addWidget(new QLabel(tr("to"), choose));
  period->addWidget(to_);
  period->addStretch(1);
  auto* form = new QFormLayout;
  form->addRow(tr("Saved survey:"), saved);
  form->addRow(tr("Period from:"), period);
  form->addRow(tr("Occupied:"), schedule_);
  form->addRow(tr("Dates left out:"), skipped_);
  form->addRow(tr("Heating season:"), heating_);
  form->addRow(tr("Outdoor CO2 (ppm):"), outdoor_);
  auto* runRow = new QHBoxLayout;
  runRow->addWidget(run_);
  runRow->addWidget(problem_, 1);
  form->addRow(runRow);
  auto* chooseLayout = new QHBoxLayout(choose);
  chooseLayout->addWidget(places_);
  chooseLayout->addLayout(form, 1);

  // The result: the table over the chart.
  headline_ = new QLabel(this);
  headline_->setObjectName(QStringLiteral("surveyHeadline"));
  headline_->setWordWrap(true);
  headline_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  model_ = new SurveyTableModel(this);
  sorted_ = new SurveySortModel(this);
  sorted_->setSourceModel(model_);
  table_ = new RowTable(this);
  table_->setObjectName(QStringLiteral("surveyTable"));
  table_->setModel(sorted_);
  // Worst first, as the survey orders the places, until a heading is clicked.
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Enabling sorting sorts at once by the header's current section, so the indicator has to be at
  // -1 (no column, the source order) before this line.
  table_->setSortingEnabled(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->setAlternatingRowColors(true);
  table_->setToolTip(tr("Double-click a place (or press Enter) to open its history over the period"));
  // Created without a parent because the scroll area takes ownership in setWidget.
  chart_ = new SurveyChart;
  auto* chartArea = new QScrollArea(this);
  chartArea->setWidget(chart_);
  chartArea->setWidgetResizable(true);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(table_);
  split->addWidget(chartArea);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(choose);
  layout->addWidget(headline_);
  layout->addWidget(split, 1);
  layout->addWidget(buttons);

  connect(run_, &QPushButton::clicked, this, &SurveyDialog::runRequested);
  connect(save_, &QPushButton::clicked, this, &SurveyDialog::saveRequested);
  connect(open_, &QPushButton::clicked, this, &SurveyDialog::openSavedRequested);
  connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
    // The view hands over an index of the proxy, whose row differs from the model's once the table
    // is sorted, so it is mapped back before the name is looked up.
    const QString place = model_->placeAt(sorted_->mapToSource(index).row());
    if (!place.isEmpty()) emit placeHistoryRequested(place);
  });
  // A click on a heading ends in layoutChanged and a new result in modelReset; together they keep
  // the chart's rows in step with the table's. Listening to the proxy rather than the model means
  // its order is what gets drawn.
  connect(sorted_, &QAbstractItemModel::layoutChanged, this, &SurveyDialog::redrawChart);
  connect(sorted_, &QAbstractItemModel::modelReset, this, &SurveyDialog::redrawChart);
  // Comes last because it needs the headline and the model, and because the reset it causes draws
  // the empty chart through the connection above.
  clearResult();
}

void SurveyDialog::setDateOrder(DateOrder dateOrder) {
  // Only the way the times are written changes; the values in the edits stay.
  from_->setDisplayFormat(clockEditFormat(dateOrder));
  to_->setDisplayFormat(clockEditFormat(dateOrder));
}

// Rebuilds the list from nothing, so earlier ticks are lost, as are places that setChoice added. A
// choice to be kept has to be set again afterwards.
void SurveyDialog::setPlaces(const std::vector<std::string>& names) {
  places_->clear();
  for (const std::string& name : names) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), places_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Checked);
  }
}

void SurveyDialog::setSavedSurveys(const QStringList& names) {
  // Clearing an editable combo box empties its text, and adding items to an empty one selects the
  // first. The text is saved here and put back below so that refreshing the list does not change
  // what the user typed.
  const QString typed = name_->currentText();
  name_->clear();
  name_->addItems(names);
  name_->setEditText(typed);
  open_->setEnabled(!names.isEmpty());
}

// Keeps the list's order and only moves the ticks. With A, B, C listed, a choice of C, A, D ticks
// A and C, unticks B and appends D; choice() then returns A, C, D. A name given twice finds the
// same item the second time, so it is not listed twice.
void SurveyDialog::setChoice(const SurveyChoice& choice) {
  for (int r = 0; r < places_->count(); ++r) places_->item(r)->setCheckState(Qt::Unchecked);
  for (const std::string& name : choice.places) {
    const QString text = QString::fromStdString(name);
    const QList<QListWidgetItem*> found = places_->findItems(text, Qt::MatchExactly);
    QListWidgetItem* item = found.isEmpty() ? new QListWidgetItem(text, places_) : found.front();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Checked);
  }
  from_->setDateTime(clockDateTime(choice.from));
  to_->setDateTime(clockDateTime(choice.to));
  schedule_->setText(choice.schedule);
  skipped_->setText(choice.skipped);
  heating_->setText(choice.heating);
  outdoor_->setText(choice.outdoorPpm);
}

// Collects the fields without parsing them: the texts are only trimmed, so a malformed schedule or
// number comes through as typed.
SurveyChoice SurveyDialog::choice() const {
  SurveyChoice c;
  for (int r = 0; r < places_->count(); ++r)
    if (places_->item(r)->checkState() == Qt::Checked) c.places.push_back(places_->item(r)->text().toStdString());
  c.from = dateTimeClock(from_->dateTime());
  c.to = dateTimeClock(to_->dateTime());
  c.schedule = schedule_->text().trimmed();
  c.skipped = skipped_->text().trimmed();
  c.heating = heating_->text().trimmed();
  c.outdoorPpm = outdoor_->text().trimmed();
  return c;
}

QString SurveyDialog::surveyName() const { return name_->currentText().trimmed(); }
void SurveyDialog::setSurveyName(const QString& name) { name_->setEditText(name); }

// The line takes no room in the layout while it is hidden.
void SurveyDialog::showProblem(const QString& text) {
  problem_->setText(text);
  problem_->setVisible(!text.isEmpty());
}

// Starting a run removes the last problem and replaces the headline. Ending one only enables Run
// again, so "Surveying" stays on screen until showResult or clearResult sets another headline.
void SurveyDialog::setRunning(bool running) {
  running_ = running;
  run_->setEnabled(!running);
  if (running) {
    showProblem({});
    headline_->setText(tr("Surveying\u2026"));
  }
}

void SurveyDialog::showResult(SurveyResult result, const QString& headline) {
  headline_->setText(headline);
  // The reset leaves the proxy's sort column as the user last set it, which is why the sort is
  // cleared afterwards. The chart follows both steps.
  model_->setResult(std::move(result));
  // A new result comes worst first again.
  table_->sortByColumn(-1, Qt::AscendingOrder);
  table_->resizeColumnsToContents();
}

// Empties the table and, through the model's reset, the chart. The user's choice and the problem
// line are left alone.
void SurveyDialog::clearResult() {
  headline_->setText(tr("Choose the places and the period, then Run."));
  model_->setResult({});
}

// Walks the proxy's rows from top to bottom and maps each to its place in the result. If the table
// shows source rows 2, 0, 1, the chart gets places 2, 0, 1. The pointers reach into the model's
// result and hold only until the next setResult; showPlaces copies the names and shares it needs
// and keeps none of them.
void SurveyDialog::redrawChart() {
  std::vector<const PlaceSurvey*> shown;
  const std::vector<PlaceSurvey>& places = model_->result().places;
  for (int r = 0; r < sorted_->rowCount(); ++r)
    shown.push_back(&places[static_cast<std::size_t>(sorted_->mapToSource(sorted_->index(r, 0)).row())]);
  chart_->showPlaces(shown);
}

}  // namespace dl
