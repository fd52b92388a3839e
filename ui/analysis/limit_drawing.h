// The limits on the chart: a line for each limit on its channel's axis, a light
// band between a below- and an above-limit of one channel, and shading over the
// stretches of time the curve spends beyond a limit (from the line to the edge of
// the plot it lies towards). Drawn on a layer of its own behind the grid and the curves, in the
// x units the chart shows (time or record numbers).
#pragma once

#include <qcustomplot.h>

#include <utility>
#include <vector>

#include "analysis/limits.h"
#include "model/recording.h"

namespace dl {

class ChartView;

class LimitDrawing : public QCPLayerable {
 public:
  static constexpr const char* kLayerName = "limits";

  explicit LimitDrawing(ChartView& chart);

  // What to draw: the recording the runs are of (kept alive by the caller until
  // the next show or clear), each limit with its runs, and the bands.
  void show(const Recording& recording, std::vector<LimitResult> results, std::vector<std::pair<Limit, Limit>> bands);
  void clear();

  const std::vector<LimitResult>& results() const { return results_; }
  const std::vector<std::pair<Limit, Limit>>& bands() const { return bands_; }

  // What the current view shows, in pixels: the y of each limit's line (in the
  // order of the results) and the shaded rectangle of each run that reaches into
  // view.
  std::vector<double> lineYs() const;
  std::vector<QRectF> shadedRects() const;

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
  void draw(QCPPainter* painter) override;
  QRect clipRect() const override;

 private:
  // What every run of one limit shares: worked out once per limit, since a noisy
  // curve about a limit has thousands of runs.
  struct Shading {
    bool timeMode = true;
    double half = 0;             // how far a record reaches either side, in x units
    double top = 0, bottom = 0;  // pixels: from the line to the plot's edge
  };
  Shading shadingOf(const Limit& limit) const;
  QRectF runRect(const Shading& shading, const RecordRange& run) const;

  ChartView& chart_;
  const Recording* recording_ = nullptr;
  std::vector<LimitResult> results_;
  std::vector<std::pair<Limit, Limit>> bands_;
};

}  // namespace dl
