/*
 * Lets the user pick a channel and shows the heat map painted for it. The dialog computes nothing:
 * a pick goes out as channelChosen, and the owner answers through setHeatMap(). Export is likewise
 * only a signal, enabled while a channel is selected.
 */
#include "ui/analysis/daily_pattern_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dl {

DailyPatternDialog::DailyPatternDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dailyPatternDialog"));
  setWindowTitle(tr("Daily pattern"));
  chooser_ = new QComboBox;
  view_ = new PaintedView;
  view_->setMinimumSize(480, 320);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(tr("Channel:")));
  top->addWidget(chooser_);
  top->addStretch(1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  export_ = buttons->addButton(tr("Export\u2026"), QDialogButtonBox::ActionRole);
  connect(export_, &QPushButton::clicked, this, &DailyPatternDialog::exportHeatMap);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  connect(chooser_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    export_->setEnabled(channel() >= 0);
    emit channelChosen(channel());
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(view_, 1);
  layout->addWidget(buttons);
  resize(900, 600);
}

void DailyPatternDialog::setChannels(const std::vector<std::pair<int, QString>>& channels) {
  const int was = channel();
  // Clearing and refilling move the current index, which would emit channelChosen for passing
  // states. With signals blocked, a changed selection is not announced either, and the export
  // button has to be updated by hand below.
  const QSignalBlocker block(chooser_);
  chooser_->clear();
  for (const auto& [channel, name] : channels) chooser_->addItem(name, channel);
  const int at = chooser_->findData(was);
  // If channel 3 was chosen and the new list holds 1 and 2, findData() gives -1 and the first
  // entry is taken; an empty list leaves no selection.
  chooser_->setCurrentIndex(at >= 0 ? at : chooser_->count() > 0 ? 0 : -1);
  export_->setEnabled(channel() >= 0);
}

int DailyPatternDialog::channel() const { return chooser_->currentIndex() < 0 ? -1 : chooser_->currentData().toInt(); }

void DailyPatternDialog::setHeatMap(AreaPaint paint) { view_->setPaint(std::move(paint)); }

}  // namespace dl
