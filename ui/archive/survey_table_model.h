// The building's summary in the window: a row per place of a survey, in the
// result's order (worst first), with the summary's columns. Each cell's text is
// the one the command line and the PDF show; the sort model orders by the figure
// behind it, so that "12.5" comes after "9.0".
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>

#include "analysis/survey.h"
#include "analysis/survey_summary.h"

namespace dl {

class SurveyTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The figure a cell shows (a double), or the place's name; nothing where there
  // is no figure.
  static constexpr int kSortRole = Qt::UserRole + 1;

  explicit SurveyTableModel(QObject* parent = nullptr);

  void setResult(SurveyResult result);
  const SurveyResult& result() const { return result_; }
  // The place of a row of this model; empty beyond the rows.
  QString placeAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  SurveyResult result_;
};

// Sorts the summary by the figures: numbers as numbers, names as the user's
// language orders them; cells without a figure last either way, and places that
// tie in the survey's order (worst first).
class SurveySortModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit SurveySortModel(QObject* parent = nullptr);

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace dl
