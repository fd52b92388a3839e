/*
 * Serves a survey result as a flat, read-only table and sorts it. The model answers the display
 * role with finished text and kSortRole with the figure or name behind it. The proxy compares only
 * kSortRole values, so formatting has no effect on the order.
 */
#include "ui/archive/survey_table_model.h"

#include <utility>

namespace dl {

namespace {

// Does not check the section; data and headerData test the range before calling it.
SurveyColumn columnAt(int section) { return surveyWindowColumns()[static_cast<std::size_t>(section)]; }

}  // namespace

SurveyTableModel::SurveyTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SurveyTableModel::setResult(SurveyResult result) {
  beginResetModel();
  result_ = std::move(result);
  endResetModel();
}

QString SurveyTableModel::placeAt(int row) const {
  // An invalid index has row -1, so its row can be passed here and gives an empty name.
  if (row < 0 || row >= rowCount()) return {};
  return QString::fromStdString(result_.places[static_cast<std::size_t>(row)].name);
}

int SurveyTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return parent.isValid() ? 0 : static_cast<int>(result_.places.size());
}

int SurveyTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(surveyWindowColumns().size());
}

QVariant SurveyTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const PlaceSurvey& place = result_.places[static_cast<std::size_t>(index.row())];
  const SurveyColumn column = columnAt(index.column());
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(surveyCellText(place, column));
    case Qt::TextAlignmentRole:
      return column == SurveyColumn::Place ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case kSortRole: {
      if (column == SurveyColumn::Place) return QString::fromStdString(place.name);
      const std::optional<double> value = surveyCellValue(place, column);
      // An invalid variant marks a missing figure, which lessThan puts last.
      return value ? QVariant(*value) : QVariant();
    }
    default: return {};
  }
}

QVariant SurveyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(surveyColumnHeading(columnAt(section)));
  if (role == Qt::ToolTipRole) return QString::fromStdString(surveyColumnMeaning(columnAt(section)));
  return {};
}

SurveySortModel::SurveySortModel(QObject* parent) : QSortFilterProxyModel(parent) {
  setSortRole(SurveyTableModel::kSortRole);
}

bool SurveySortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  // Qt sorts descending by asking lessThan(right, left): what must come last
  // either way answers by the order.
  const bool ascending = sortOrder() == Qt::AscendingOrder;
  const QVariant a = left.data(sortRole()), b = right.data(sortRole());
  // Ascending, a figure is less than a blank; descending, a blank is less than a figure, which
  // Qt's swapped call turns into the figure coming first.
  if (a.isValid() != b.isValid()) return a.isValid() == ascending;
  if (a.isValid()) {
    if (a.typeId() == QMetaType::QString) {
      const int c = QString::localeAwareCompare(a.toString(), b.toString());
      if (c != 0) return c < 0;
    } else if (a.toDouble() != b.toDouble()) {
      return a.toDouble() < b.toDouble();
    }
  }
  // Rows 2 and 5 with equal figures stay in that order both ways, since descending asks about 5
  // and 2.
  return ascending ? left.row() < right.row() : right.row() < left.row();
}

}  // namespace dl
