// The record table as a model over a recording: each cell's text is made when the
// view asks for it, so 32000 rows cost nothing until they are shown.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <array>
#include <functional>

#include "model/logger_clock.h"
#include "model/recording.h"
#include "views/table_text.h"

namespace dl {

class RecordTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kBlankRows = 5;  // rows of an empty table

  // The recording is the caller's and must outlive the model (or be replaced).
  RecordTableModel(const Recording& recording, std::function<DateOrder()> dateOrder, QObject* parent = nullptr);

  // The recording listed from the next refill on; until then rows beyond its
  // records show blank.
  void setRecording(const Recording& recording) { recording_ = &recording; }
  // Rebuilds the table: with fill, one row per record held (at least five);
  // without, five blank rows.
  void refill(bool fill);
  // Header of table column 1..10.
  void setColumnHeader(int column, const QString& text);
  const Recording& recording() const { return *recording_; }

  // A tint for value cells, asked for each measured cell shown (record, channel);
  // an invalid colour leaves the cell plain. Error readings keep their red. Null
  // for none; the table is repainted.
  using CellTint = std::function<QColor(int record, int channel)>;
  void setCellTint(CellTint tint);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  bool cellIsError(int record, int column) const;

  const Recording* recording_;
  std::function<DateOrder()> dateOrder_;
  int rows_ = kBlankRows;
  int filledRows_ = 0;  // records listed
  std::array<QString, kTableColumns + 1> headers_;
  CellTint tint_;
};

}  // namespace dl
