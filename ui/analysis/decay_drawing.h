// The decay on the chart: the window being dragged or picked (a light band over
// the plot's height), the fitted curve over the CO2 curve, and the result as a
// text in the plot's top left corner. Drawn on a layer of its own over the curves.
#pragma once

#include <qcustomplot.h>

#include <optional>
#include <vector>

#include "analysis/decay_curve.h"
#include "model/recording.h"

namespace dl {

class ChartView;

class DecayDrawing : public QCPLayerable {
 public:
  static constexpr const char* kLayerName = "decay";

  explicit DecayDrawing(ChartView& chart);

  // The band of a drag under way, between two x values (in either order); none
  // takes it away.
  void setBand(std::optional<std::pair<double, double>> band);
  // The window picked: the band over these records of `recording` (kept alive by
  // the caller until the next call or clear), wherever the x axis puts them, and
  // the fitted curve at its records (empty for none).
  void setPicked(const Recording& recording, RecordRange records, std::vector<DecayCurvePoint> curve);
  // The result's text on the chart; empty for none.
  void setResultText(const QString& text);
  // Takes everything away.
  void clear();

  // The band drawn, in x values of the chart's current x axis.
  std::optional<std::pair<double, double>> band() const;
  const std::vector<DecayCurvePoint>& curve() const { return curve_; }
  QCPItemText* resultItem() const { return text_; }

  // Redraws this layer alone (cheap while dragging).
  void replotLayer();

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
  void draw(QCPPainter* painter) override;
  QRect clipRect() const override;

 private:
  ChartView& chart_;
  std::optional<std::pair<double, double>> band_;
  const Recording* recording_ = nullptr;
  RecordRange picked_;
  std::vector<DecayCurvePoint> curve_;
  QCPItemText* text_ = nullptr;  // the plot's item (the plot deletes it), made when first needed
};

}  // namespace dl
