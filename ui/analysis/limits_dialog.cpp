/*
 * A dialog that edits a set of checks as table rows and keeps a list of presets beside them. The
 * boxes in the cells are the only store of the checks: every row is built by addRow, and limits()
 * reads the boxes back into a LimitSet. Values are held in the unit fixed at construction, so a
 * set goes through convertedTo before its rows are made. The preset list mirrors offered_, which
 * refreshPresets rebuilds from userPresets_, so a list row is also an index into offered_. That
 * rebuild has to follow each change to userPresets_.
 */
#include "ui/analysis/limits_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/shown_values.h"

namespace dl {
namespace {

// The channels a check can be on, in the table's order.
constexpr int kCheckChannels[] = {AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide, AirVelocity};
// The order matches the header labels set in the constructor; addRow places its boxes by these
// numbers and limits() finds them again by the same ones.
enum Column { kChannelColumn = 0, kKindColumn, kValueColumn, kWindowColumn };

// The default serves the two gases, so a channel added to kCheckChannels with another unit needs a
// case of its own here.
QString unitText(int channel, bool celsius) {
  if (isTemperatureChannel(channel)) return celsius ? QStringLiteral("\u00B0C") : QStringLiteral("\u00B0F");
  switch (channel) {
    case Humidity: return QStringLiteral("%");
    case AirVelocity: return QStringLiteral("m/s");
    default: return QStringLiteral("ppm");
  }
}

// Values are printed as the set holds them, so the caller converts the set to the wanted unit
// first. A window of 3600 seconds reads as 60 min; the division drops any part of a minute.
QString presetSummary(const LimitSet& set) {
  QStringList parts;
  for (const Limit& l : set.limits) parts << QString::fromStdString(limitText(l));
  for (const AveragingGuideline& g : set.guidelines)
    parts << QStringLiteral("%1 mean %2 min > %3")
                 .arg(QLatin1String(kChannelName[g.channel]))
                 .arg(g.windowSeconds / 60)
                 .arg(g.value);
  return parts.join(QStringLiteral(", "));
}

}  // namespace

LimitsDialog::LimitsDialog(const LimitSet& active, std::vector<UserPreset> userPresets, bool celsius, QWidget* parent)
    : QDialog(parent), celsius_(celsius), userPresets_(std::move(userPresets)) {
  setWindowTitle(tr("Limits"));
  setObjectName(QStringLiteral("limitsDialog"));
  auto* layout = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(tr("Presets"), this));
  presets_ = new QListWidget(this);
  presets_->setObjectName(QStringLiteral("limitPresets"));
  presets_->setMinimumWidth(360);
  // A long preset name wraps onto a second line rather than being cut off.
  presets_->setWordWrap(true);
  presets_->setTextElideMode(Qt::ElideNone);
  presets_->setResizeMode(QListView::Adjust);
  left->addWidget(presets_, 1);
  auto* presetButtons = new QGridLayout;
  auto* use = new QPushButton(tr("Use"), this);
  use->setToolTip(tr("Replace the checks with the preset's"));
  auto* add = new QPushButton(tr("Add"), this);
  add->setToolTip(tr("Add the preset's checks to those on the right"));
  auto* save = new QPushButton(tr("Save as preset\u2026"), this);
  save->setToolTip(tr("Keep the checks on the right as a preset of your own"));
  auto* remove = new QPushButton(tr("Delete preset"), this);
  remove->setToolTip(tr("Delete a preset of your own (a built-in one it replaced comes back)"));
  presetButtons->addWidget(use, 0, 0);
  presetButtons->addWidget(add, 0, 1);
  presetButtons->addWidget(save, 1, 0);
  presetButtons->addWidget(remove, 1, 1);
  left->addLayout(presetButtons);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(tr("Checks on the recording shown (temperatures in %1)")
                                  .arg(celsius ? QStringLiteral("\u00B0C") : QStringLiteral("\u00B0F")),
                              this));
  rows_ = new QTableWidget(0, 4, this);
  rows_->setObjectName(QStringLiteral("limitRows"));
  rows_->setHorizontalHeaderLabels({tr("Channel"), tr("Check"), tr("Value"), tr("Window")});
  rows_->verticalHeader()->setVisible(false);
  // The columns are fitted to their boxes after each change (fitColumns): the
  // header's own fitting does not see boxes set into the cells after a row is made.
  rows_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  rows_->horizontalHeader()->setStretchLastSection(false);
  rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rows_->setMinimumWidth(420);
  right->addWidget(rows_, 1);
  auto* rowButtons = new QHBoxLayout;
  auto* addRowButton = new QPushButton(tr("New check"), this);
  auto* removeRowButton = new QPushButton(tr("Remove check"), this);
  rowButtons->addWidget(addRowButton);
  rowButtons->addWidget(removeRowButton);
  rowButtons->addStretch(1);
  right->addLayout(rowButtons);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  right->addWidget(box);
  layout->addLayout(right, 1);

  // Read at the moment of the click, not when connected. With nothing selected it gives -1, which
  // the preset methods turn away.
  const auto chosen = [this] { return presets_->currentRow(); };
  connect(use, &QPushButton::clicked, this, [this, chosen] { usePreset(chosen()); });
  connect(add, &QPushButton::clicked, this, [this, chosen] { addPreset(chosen()); });
  connect(presets_, &QListWidget::itemDoubleClicked, this, [this, chosen] { usePreset(chosen()); });
  connect(save, &QPushButton::clicked, this, &LimitsDialog::askNameAndSave);
  connect(remove, &QPushButton::clicked, this, [this, chosen] { deletePreset(chosen()); });
  connect(addRowButton, &QPushButton::clicked, this, [this] { addRow(CarbonDioxide, kAbove, 1000); });
  connect(removeRowButton, &QPushButton::clicked, this, [this] { removeRow(rows_->currentRow()); });
  // Accepting only closes the dialog; the checks stay in the boxes, where limits() can still read
  // them.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Both calls need the list and the table to exist already, so they come after the widgets are
  // made.
  refreshPresets();
  appendSet(convertedTo(active, celsius));
  resize(940, 420);
}

// The selection is kept by row number, not by name, so a caller that wants a certain preset
// selected has to choose it afterwards.
void LimitsDialog::refreshPresets() {
  offered_ = offeredPresets(userPresets_, celsius_);
  // Taken before clear(), which resets the current row.
  const int keep = presets_->currentRow();
  presets_->clear();
  for (const UserPreset& p : offered_) {
    bool own = false;
    // A preset counts as the user's by name alone, so one saved under a built-in name is marked
    // too. The mark is only in the item's text; code that needs the name takes it from offered_.
    for (const UserPreset& u : userPresets_) own = own || u.name == p.name;
    auto* item = new QListWidgetItem(QString::fromStdString(p.name) + (own ? tr("  (yours)") : QString()), presets_);
    item->setToolTip(presetSummary(convertedTo(p.set, celsius_)));
  }
  // Deleting the last of six presets leaves keep at 5 with five items, which gives row 4. No
  // earlier selection (-1) gives row 0, and an empty list gives -1, which selects nothing.
  presets_->setCurrentRow(std::min(std::max(keep, 0), presets_->count() - 1));
}

void LimitsDialog::addRow(int channel, Kind kind, double value, int windowMinutes) {
  const int row = rows_->rowCount();
  rows_->insertRow(row);
  auto* channelBox = new QComboBox(rows_);
  // The channel number travels as the item's data, since the position in the box is not the
  // channel number.
  for (int ch : kCheckChannels) channelBox->addItem(QLatin1String(kChannelName[ch]), ch);
  // A channel that is not in kCheckChannels is not found (-1), and the box then shows the first
  // entry.
  channelBox->setCurrentIndex(std::max(0, channelBox->findData(channel)));
  auto* kindBox = new QComboBox(rows_);
  // In the order of Kind: the index is set from a Kind here and read back as one in limits().
  kindBox->addItems({tr("above"), tr("below"), tr("mean above")});
  kindBox->setCurrentIndex(kind);
  auto* valueBox = new QDoubleSpinBox(rows_);
  // The box clamps to this range and rounds to one decimal, so limits() returns 21.3 for a value
  // given as 21.26.
  valueBox->setRange(-10000, 100000);
  valueBox->setDecimals(1);
  valueBox->setValue(value);
  auto* windowBox = new QSpinBox(rows_);
  // One minute to seven days, which is 10080 minutes.
  windowBox->setRange(1, 7 * 24 * 60);
  windowBox->setSuffix(tr(" min"));
  windowBox->setValue(windowMinutes);
  windowBox->setEnabled(kind == kMeanAbove);
  const auto followChannel = [valueBox, channelBox, this] {
    valueBox->setSuffix(QStringLiteral(" ") + unitText(channelBox->currentData().toInt(), celsius_));
  };
  // Called once by hand, because the channel was set before the signal was connected.
  followChannel();
  connect(channelBox, &QComboBox::currentIndexChanged, valueBox, followChannel);
  // A disabled window box keeps its number, so switching to another kind and back does not lose
  // it.
  connect(kindBox, &QComboBox::currentIndexChanged, windowBox,
          [windowBox](int k) { windowBox->setEnabled(k == kMeanAbove); });
  // The table takes ownership and deletes the boxes with their row. The handlers above hold the
  // boxes rather than a row number, so they stay right when rows above are removed.
  rows_->setCellWidget(row, kChannelColumn, channelBox);
  rows_->setCellWidget(row, kKindColumn, kindBox);
  rows_->setCellWidget(row, kValueColumn, valueBox);
  rows_->setCellWidget(row, kWindowColumn, windowBox);
  fitColumns();
}

void LimitsDialog::removeRow(int row) {
  if (row >= 0 && row < rows_->rowCount()) rows_->removeRow(row);
}

// Widths are worked out afresh over all rows, starting from the header's own hint, so a column can
// also become narrower.
void LimitsDialog::fitColumns() {
  for (int c = 0; c < rows_->columnCount(); ++c) {
    int width = rows_->horizontalHeader()->sectionSizeHint(c);
    for (int r = 0; r < rows_->rowCount(); ++r)
      if (const QWidget* box = rows_->cellWidget(r, c)) width = std::max(width, box->sizeHint().width());
    rows_->setColumnWidth(c, width);
  }
}

// Expects values already in the dialog's unit. Rows are added to those present, plain limits
// before means.
void LimitsDialog::appendSet(const LimitSet& set) {
  for (const Limit& l : set.limits) addRow(l.channel, l.direction == LimitDirection::Above ? kAbove : kBelow, l.value);
  // Windows are edited in whole minutes: 5400 seconds becomes 90, and anything under a minute is
  // raised to 1, the lowest the box takes.
  for (const AveragingGuideline& g : set.guidelines)
    addRow(g.channel, kMeanAbove, g.value, std::max(1, g.windowSeconds / 60));
}

LimitSet LimitsDialog::limits() const {
  LimitSet set;
  // Marks the unit the values are in, since they are copied from the boxes without conversion.
  set.celsius = celsius_;
  for (int r = 0; r < rows_->rowCount(); ++r) {
    const auto* channelBox = qobject_cast<QComboBox*>(rows_->cellWidget(r, kChannelColumn));
    const auto* kindBox = qobject_cast<QComboBox*>(rows_->cellWidget(r, kKindColumn));
    const auto* valueBox = qobject_cast<QDoubleSpinBox*>(rows_->cellWidget(r, kValueColumn));
    const auto* windowBox = qobject_cast<QSpinBox*>(rows_->cellWidget(r, kWindowColumn));
    if (!channelBox || !kindBox || !valueBox || !windowBox) continue;
    const int channel = channelBox->currentData().toInt();
    switch (kindBox->currentIndex()) {
      case kAbove: set.limits.push_back({channel, LimitDirection::Above, valueBox->value()}); break;
      case kBelow: set.limits.push_back({channel, LimitDirection::Below, valueBox->value()}); break;
      // The remaining kind is the mean. Minutes go back to seconds, so 60 is stored as 3600; the
      // other two kinds ignore the window box.
      default: set.guidelines.push_back({channel, windowBox->value() * 60, valueBox->value()}); break;
    }
  }
  return set;
}

void LimitsDialog::usePreset(int index) {
  // Checked here as well as in addPreset, so that a bad index does not empty the table first.
  if (index < 0 || index >= static_cast<int>(offered_.size())) return;
  rows_->setRowCount(0);
  addPreset(index);
}

void LimitsDialog::addPreset(int index) {
  if (index < 0 || index >= static_cast<int>(offered_.size())) return;
  appendSet(convertedTo(offered_[static_cast<std::size_t>(index)].set, celsius_));
}

// Names are compared exactly after trimming, so a different case makes a separate preset; a blank
// name saves nothing.
void LimitsDialog::saveAsPreset(const QString& name) {
  const std::string n = name.trimmed().toStdString();
  if (n.empty()) return;
  UserPreset preset{n, limits()};
  bool replaced = false;
  for (UserPreset& u : userPresets_) {
    if (u.name == n) {
      u = preset;
      replaced = true;
    }
  }
  if (!replaced) userPresets_.push_back(std::move(preset));
  refreshPresets();
  // The refresh kept the old row number, so the saved preset is looked up by name and selected.
  for (int i = 0; i < static_cast<int>(offered_.size()); ++i)
    if (offered_[static_cast<std::size_t>(i)].name == n) presets_->setCurrentRow(i);
}

void LimitsDialog::deletePreset(int index) {
  if (index < 0 || index >= static_cast<int>(offered_.size())) return;
  const std::string name = offered_[static_cast<std::size_t>(index)].name;
  // A built-in preset matches no user entry, so deleting one changes nothing.
  std::erase_if(userPresets_, [&name](const UserPreset& u) { return u.name == name; });
  refreshPresets();
}

void LimitsDialog::askNameAndSave() {
  const int at = presets_->currentRow();
  // The selected preset's plain name is offered, so confirming it unchanged replaces the user's
  // preset of that name, or adds one under a built-in's name.
  const QString suggested = at >= 0 && at < static_cast<int>(offered_.size())
                                ? QString::fromStdString(offered_[static_cast<std::size_t>(at)].name)
                                : QString();
  bool ok = false;
  const QString name =
      QInputDialog::getText(this, tr("Save as preset"), tr("Name of the preset:"), QLineEdit::Normal, suggested, &ok);
  if (ok) saveAsPreset(name);
}

}  // namespace dl
