#include "ui/analysis/decay_picker.h"

#include <QMouseEvent>

#include "ui/analysis/decay_drawing.h"
#include "ui/chart/chart_view.h"

namespace dl {
namespace {
constexpr int kDragSlack = 3;  // pixels a press may move and still be a click, not a pick
}

DecayPicker::DecayPicker(ChartView& chart, DecayDrawing& drawing, QObject* parent)
    : QObject(parent), chart_(chart), drawing_(drawing) {}

void DecayPicker::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  dragging_ = false;
  if (active)
    chart_.installEventFilter(this);
  else
    chart_.removeEventFilter(this);
}

bool DecayPicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &chart_ || !active_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton || !chart_.axisRect()->rect().contains(e->pos())) return false;
      dragging_ = true;
      pressPos_ = e->pos();
      pressX_ = chart_.xAxis->pixelToCoord(e->position().x());
      chart_.setFocus(Qt::MouseFocusReason);
      return true;
    }
    case QEvent::MouseMove: {
      if (!dragging_) return false;
      auto* e = static_cast<QMouseEvent*>(event);
      const QRect area = chart_.axisRect()->rect();
      const double x = std::clamp(e->position().x(), double(area.left()), double(area.right()));
      drawing_.setBand(std::make_pair(pressX_, chart_.xAxis->pixelToCoord(x)));
      drawing_.replotLayer();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!dragging_ || e->button() != Qt::LeftButton) return false;
      dragging_ = false;
      if (std::abs(e->pos().x() - pressPos_.x()) <= kDragSlack) return true;  // a click picks nothing
      // The ends reach a few pixels further, so that a record under the pointer (or
      // at the plot's edge) is in.
      const QRect area = chart_.axisRect()->rect();
      const double from = chart_.xAxis->coordToPixel(pressX_);
      const double to = std::clamp(e->position().x(), double(area.left()), double(area.right()));
      const double a = chart_.xAxis->pixelToCoord(std::min(from, to) - kDragSlack);
      const double b = chart_.xAxis->pixelToCoord(std::max(from, to) + kDragSlack);
      emit picked(std::min(a, b), std::max(a, b));
      return true;
    }
    case QEvent::MouseButtonDblClick:
      // A double click would go to the full view in the middle of picking.
      return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    default: return false;
  }
}

}  // namespace dl
