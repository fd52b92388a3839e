/*
 * Presents a recording as a flat table whose texts and colours are worked out on request. refill()
 * fixes how many rows count as records, and data() answers blank for the rest, so it must be
 * called again when the recording is replaced or its size changes. Model columns count from 0 but
 * the table's own columns from 1, and the methods convert between them.
 */
#include "ui/window/record_table_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "views/panel_layout.h"

namespace dl {

RecordTableModel::RecordTableModel(const Recording& recording, std::function<DateOrder()> dateOrder, QObject* parent)
    : QAbstractTableModel(parent), recording_(&recording), dateOrder_(std::move(dateOrder)) {
  for (int c = 1; c <= kTableColumns; ++c) headers_[c] = QString::fromStdString(fixedColumnHeader(c));
}

void RecordTableModel::refill(bool fill) {
  beginResetModel();
  filledRows_ = fill ? recording_->size() : 0;
  // Three records give 3 filled rows and 5 in all, the last two blank; without fill it is 0 and 5.
  rows_ = std::max(filledRows_, kBlankRows);
  endResetModel();
}

void RecordTableModel::setColumnHeader(int column, const QString& text) {
  if (column < 1 || column > kTableColumns || headers_[column] == text) return;
  headers_[column] = text;
  emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

void RecordTableModel::setCellTint(CellTint tint) {
  tint_ = std::move(tint);
  // The bottom right index is inclusive, hence the minus ones; with no filled rows there is no
  // valid range to announce.
  if (filledRows_ > 0) emit dataChanged(index(0, 0), index(filledRows_ - 1, kTableColumns - 1), {Qt::BackgroundRole});
}

int RecordTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RecordTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kTableColumns; }

bool RecordTableModel::cellIsError(int record, int column) const {
  const int ch = tableColumnChannel(column);
  // False for a column without a channel, one this logger model does not fill, or a record past
  // the end, as when the recording has shrunk since the last refill.
  if (ch < 0 || record >= recording_->size() || !tableColumnFilled(recording_->model(), column)) return false;
  return isErrorReading(recording_->reading(ch, record));
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= filledRows_) return {};
  const int column = index.column() + 1;
  switch (role) {
    case Qt::DisplayRole: {
      // The date order is asked for at each call, so a change shows at the next repaint without a
      // refill.
      const std::string text = tableCellText(*recording_, dateOrder_(), index.row(), column);
      return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::BackgroundRole:
      // Tested before the tint, so an error reading stays red whatever the tint says.
      if (cellIsError(index.row(), column)) return QBrush(QColor(0xFF, 0x00, 0x00));
      if (tint_ && tableColumnChannel(column) >= 0 && index.row() < recording_->size() &&
          tableColumnFilled(recording_->model(), column)) {
        const QColor c = tint_(index.row(), tableColumnChannel(column));
        if (c.isValid()) return QBrush(c);
      }
      return {};
    case Qt::ForegroundRole:
      if (cellIsError(index.row(), column)) return QBrush(Qt::white);
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(
          Qt::Alignment(column == 2 || column == 3 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter));
    default: return {};
  }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // Row numbers start at 1 and are given to blank rows too.
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  }
  if (role != Qt::DisplayRole || section < 0 || section >= kTableColumns) return {};
  return headers_[section + 1];
}

}  // namespace dl
