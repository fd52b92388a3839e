/*
 * Shows a ready-made text table above a painted chart in a splitter. Each call to show() replaces
 * both and sets whether the export buttons can be used; a click on one is passed on as a signal,
 * leaving the export to the owner.
 */
#include "ui/analysis/daily_summary_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dl {

DailySummaryDialog::DailySummaryDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dailySummaryDialog"));
  setWindowTitle(tr("Daily summary"));
  table_ = new QTableWidget;
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  chart_ = new PaintedView;
  chart_->setMinimumSize(480, 260);
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(table_);
  split->addWidget(chart_);
  // The chart takes the extra height when the window grows.
  split->setStretchFactor(1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  csv_ = buttons->addButton(tr("Export CSV\u2026"), QDialogButtonBox::ActionRole);
  image_ = buttons->addButton(tr("Export image\u2026"), QDialogButtonBox::ActionRole);
  connect(csv_, &QPushButton::clicked, this, &DailySummaryDialog::exportCsv);
  connect(image_, &QPushButton::clicked, this, &DailySummaryDialog::exportImage);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addWidget(buttons);
  resize(900, 640);
}

// This name hides QWidget::show() for callers holding this type. It only fills in the contents and
// does not make the window visible.
void DailySummaryDialog::show(const TextTable& table, AreaPaint chart) {
  // clear() drops the items and header texts but keeps the dimensions, so both counts are set
  // afresh, and before the labels and items that need the cells to exist.
  table_->clear();
  table_->setColumnCount(static_cast<int>(table.header.size()));
  table_->setRowCount(static_cast<int>(table.rows.size()));
  QStringList header;
  for (const std::string& h : table.header) header << QString::fromStdString(h);
  table_->setHorizontalHeaderLabels(header);
  for (int r = 0; r < table_->rowCount(); ++r) {
    const auto& row = table.rows[static_cast<std::size_t>(r)];
    // The bound is the row's own length, so a row shorter than the header leaves its last cells
    // empty. The table takes ownership of the items.
    for (int c = 0; c < static_cast<int>(row.size()); ++c)
      table_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)])));
  }
  table_->resizeColumnsToContents();
  const bool any = !table.rows.empty();
  csv_->setEnabled(any);
  image_->setEnabled(any);
  chart_->setPaint(std::move(chart));
}

}  // namespace dl
