/*
 * Builds the panel's tables and decay controls and fills them with texts its owner has already
 * worked out; no figure is computed here. showTables keeps a copy of the statistics in
 * statisticsTexts_, and fillStatistics draws it upright or turned according to wide_, so setWide
 * can redraw without asking the owner again. The limits and guidelines are drawn upright at either
 * width. Choices leave as spanChanged, outdoorChanged and foundDecayChosen. The first two follow
 * the widgets' values, so setSpan and setOutdoorPpm raise them too when the value changes.
 */
#include "ui/analysis/statistics_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/co2_decay.h"

namespace dl {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// AdjustToContents makes the table's size hint follow its cells, and the Maximum vertical policy
// turns that hint into the greatest height, so the two settings work as a pair.
QTableWidget* makeTable(QWidget* parent) {
  auto* t = new QTableWidget(parent);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::ContiguousSelection);
  t->setAlternatingRowColors(true);
  t->setWordWrap(false);
  t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  // As tall as the rows need, no taller: the parts below stay close.
  t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  // In this mode sections follow their contents after each fill, and the user cannot drag them to
  // another size.
  t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  t->horizontalHeader()->setHighlightSections(false);
  t->verticalHeader()->setHighlightSections(false);
  return t;
}

QLabel* makeTitle(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

void setItem(QTableWidget* t, int row, int column, const std::string& text, Qt::Alignment align) {
  auto* item = new QTableWidgetItem(qs(text));
  item->setTextAlignment(align);
  t->setItem(row, column, item);
}

// Header texts; a bare "At" takes the name of what it dates ("Min at"), which
// keeps its meaning however the table is turned.
QStringList headerNames(const std::vector<std::string>& header, std::size_t from) {
  // With from = 2, the header {Channel, Unit, Min, At, Max, At} gives {Min, Min at, Max, Max at}.
  // An "At" that comes first has nothing to date and stays as it is.
  QStringList names;
  for (std::size_t i = from; i < header.size(); ++i) {
    QString name = qs(header[i]);
    if (name == QLatin1String("At") && !names.isEmpty()) name = names.back() + QStringLiteral(" at");
    names << name;
  }
  return names;
}

// A table as given: its header across the top, one row per row.
void fill(QTableWidget* t, const TextTable& table) {
  // clear() drops the header labels along with the cells. The statistics table is also filled by
  // fillTransposed, so labels of the other layout would otherwise remain. The counts come before
  // the labels because labels are set only on columns that exist.
  t->clear();
  t->setColumnCount(static_cast<int>(table.header.size()));
  t->setRowCount(static_cast<int>(table.rows.size()));
  const QStringList header = headerNames(table.header, 0);
  t->setHorizontalHeaderLabels(header);
  // Set on every fill, since fillTransposed turns this header on in the same table.
  t->verticalHeader()->setVisible(false);
  for (int r = 0; r < t->rowCount(); ++r) {
    const auto& row = table.rows[static_cast<std::size_t>(r)];
    // A row shorter than the header leaves its last cells empty; texts beyond the header are left
    // out.
    for (int c = 0; c < t->columnCount() && c < static_cast<int>(row.size()); ++c)
      setItem(t, r, c, row[static_cast<std::size_t>(c)],
              c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
  }
}

// The statistics turned on their side: a column per channel (headed by its name
// and unit), a row per figure, so that the panel stays narrow beside the chart.
void fillTransposed(QTableWidget* t, const TextTable& table) {
  t->clear();
  // The first two header texts belong to the channel's name and unit, so seven header texts give
  // five figures. The size becomes an int before the subtraction: an empty header gives -2, raised
  // to 0, where an unsigned size would wrap to a huge number.
  const int figures = std::max(0, static_cast<int>(table.header.size()) - 2);
  t->setRowCount(table.rows.empty() ? 0 : figures);
  t->setColumnCount(static_cast<int>(table.rows.size()));
  QStringList channels, names;
  for (const auto& row : table.rows) {
    QString name = row.empty() ? QString() : qs(row[0]);
    // "CO2" with the unit "ppm" is headed "CO2 (ppm)"; an empty unit or "-" leaves the bare name.
    if (row.size() > 1 && !row[1].empty() && row[1] != "-") name += QStringLiteral(" (%1)").arg(qs(row[1]));
    channels << name;
  }
  names = headerNames(table.header, 2);
  t->setHorizontalHeaderLabels(channels);
  t->setVerticalHeaderLabels(names);
  t->verticalHeader()->setVisible(true);
  for (int c = 0; c < t->columnCount(); ++c) {
    const auto& row = table.rows[static_cast<std::size_t>(c)];
    for (int f = 0; f < figures; ++f) {
      // Figure f stands two places further on in the channel's row, after name and unit: figure 0
      // is row[2]. A row too short for it gets an empty cell.
      const std::size_t at = static_cast<std::size_t>(f) + 2;
      setItem(t, f, c, at < row.size() ? row[at] : std::string(), Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

}  // namespace

// The signals are connected after the widgets have their first items and values, so building the
// panel emits none of its own signals.
StatisticsPanel::StatisticsPanel(QWidget* parent) : QWidget(parent) {
  // A plain QBoxLayout, as setWide changes its direction at run time. The statistics and the other
  // parts share spare room 3 to 2 along whichever direction is set.
  columns_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
  columns_->setContentsMargins(6, 6, 6, 6);
  auto* layout = new QVBoxLayout;
  auto* side = new QVBoxLayout;
  columns_->addLayout(layout, 3);
  columns_->addLayout(side, 2);

  auto* top = new QHBoxLayout;
  span_ = new QComboBox(this);
  span_->setObjectName(QStringLiteral("statisticsSpan"));
  // The order of these items is the order of the Span values: span(), setSpan() and spanChanged
  // convert between index and enum by a cast.
  span_->addItem(tr("Whole recording"));
  span_->addItem(tr("Visible range"));
  span_->setToolTip(tr("Statistics of every record, or of those the chart shows (following zoom and pan)"));
  top->addWidget(span_);
  top->addStretch(1);
  layout->addLayout(top);
  range_ = new QLabel(this);
  range_->setObjectName(QStringLiteral("statisticsRange"));
  range_->setWordWrap(true);
  range_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(range_);

  statistics_ = makeTable(this);
  statistics_->setObjectName(QStringLiteral("statisticsTable"));
  layout->addWidget(statistics_);
  layout->addStretch(1);
  limitsTitle_ = makeTitle(tr("Limits"), this);
  side->addWidget(limitsTitle_);
  limits_ = makeTable(this);
  limits_->setObjectName(QStringLiteral("limitsTable"));
  side->addWidget(limits_);
  guidelinesTitle_ = makeTitle(tr("Trailing-mean guidelines"), this);
  side->addWidget(guidelinesTitle_);
  guidelines_ = makeTable(this);
  guidelines_->setObjectName(QStringLiteral("guidelinesTable"));
  side->addWidget(guidelines_);

  decayPart_ = new QGroupBox(tr("Ventilation from CO2 decay"), this);
  decayPart_->setObjectName(QStringLiteral("decayPart"));
  auto* form = new QFormLayout(decayPart_);
  outdoor_ = new QDoubleSpinBox(decayPart_);
  outdoor_->setObjectName(QStringLiteral("outdoorLevel"));
  // The range must precede the value, because a new spin box stops at 99.99 and would cut a higher
  // level down to that.
  outdoor_->setRange(0, 5000);
  outdoor_->setDecimals(0);
  outdoor_->setSingleStep(10);
  outdoor_->setSuffix(QStringLiteral(" ppm"));
  outdoor_->setValue(kDefaultOutdoorCo2Ppm);
  outdoor_->setToolTip(tr("The CO2 level outdoors, which the room's air falls towards"));
  form->addRow(tr("Outdoor level"), outdoor_);
  decays_ = new QComboBox(decayPart_);
  decays_->setObjectName(QStringLiteral("foundDecays"));
  decays_->setToolTip(tr("Falls of CO2 after its peaks, found in the recording"));
  form->addRow(tr("Decays found"), decays_);
  auto* hint = new QLabel(tr("Or drag across the chart over a fall of CO2."), decayPart_);
  hint->setWordWrap(true);
  form->addRow(hint);
  decayResult_ = new QLabel(decayPart_);
  decayResult_->setObjectName(QStringLiteral("decayResult"));
  decayResult_->setWordWrap(true);
  decayResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(decayResult_);
  side->addWidget(decayPart_);
  side->addStretch(1);
  decayPart_->setVisible(false);

  connect(span_, &QComboBox::currentIndexChanged, this, [this](int i) { emit spanChanged(static_cast<Span>(i)); });
  connect(outdoor_, &QDoubleSpinBox::valueChanged, this, &StatisticsPanel::outdoorChanged);
  // activated comes from the user's pick alone and also when the same item is picked again, so a
  // decay can be chosen twice. Item 0 is the prompt, hence the shift by one.
  connect(decays_, &QComboBox::activated, this, [this](int i) {
    if (i > 0) emit foundDecayChosen(i - 1);
  });
  showTables({}, {}, {});
}

StatisticsPanel::Span StatisticsPanel::span() const { return static_cast<Span>(span_->currentIndex()); }
void StatisticsPanel::setSpan(Span span) { span_->setCurrentIndex(static_cast<int>(span)); }

void StatisticsPanel::showRangeText(const QString& text) { range_->setText(text); }

// Reads wide_ and statisticsTexts_, so both must be up to date before the call.
void StatisticsPanel::fillStatistics() {
  if (wide_)
    fill(statistics_, statisticsTexts_);
  else
    fillTransposed(statistics_, statisticsTexts_);
}

// Setting the same width again returns early and spares the refill, which would rebuild every cell
// and lose the selection.
void StatisticsPanel::setWide(bool wide) {
  if (wide == wide_) return;
  wide_ = wide;
  columns_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  fillStatistics();
}

// Only the statistics are kept, since they alone are redrawn when the width changes. The limits
// and guidelines hide together with their titles when they have no rows.
void StatisticsPanel::showTables(const TextTable& statistics, const TextTable& limits, const TextTable& guidelines) {
  statisticsTexts_ = statistics;
  fillStatistics();
  fill(limits_, limits);
  fill(guidelines_, guidelines);
  limitsTitle_->setVisible(!limits.rows.empty());
  limits_->setVisible(!limits.rows.empty());
  guidelinesTitle_->setVisible(!guidelines.rows.empty());
  guidelines_->setVisible(!guidelines.rows.empty());
}

void StatisticsPanel::showDecayPart(bool shown) { decayPart_->setVisible(shown); }
double StatisticsPanel::outdoorPpm() const { return outdoor_->value(); }
// The box holds whole ppm, so 412.6 is stored and read back through outdoorPpm() as 413, and
// values outside 0 to 5000 are brought to the nearer end.
void StatisticsPanel::setOutdoorPpm(double ppm) { outdoor_->setValue(ppm); }

// The first item is a prompt, so text n sits at index n + 1: the second of three texts is item 2
// and is reported as foundDecayChosen(1). Refilling puts the box back on the prompt.
void StatisticsPanel::setFoundDecays(const QStringList& texts) {
  const QSignalBlocker quiet(decays_);
  decays_->clear();
  decays_->addItem(texts.isEmpty() ? tr("None found") : tr("Pick one (%1 found)").arg(texts.size()));
  decays_->addItems(texts);
  decays_->setEnabled(!texts.isEmpty());
}

void StatisticsPanel::setDecayResult(const QString& text) { decayResult_->setText(text); }

}  // namespace dl
