#include "ui/chart/hover_readout.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

#include "views/hover_text.h"
#include "views/record_x.h"
#include "views/chart_overlays.h"
#include "ui/chart/hover_box_item.h"

namespace dl {

namespace {

const QString kLayerName = QStringLiteral("hover");
// Pixels between the pointer and the box's corner.
constexpr double kBoxOffset = 14;
const QMargins kBoxPadding(5, 3, 5, 3);

// The box's blocks: the current recording's record (if any), then each overlay's.
QStringList boxBlocks(const Recording* current, int record, const std::vector<int>& channels,
                      const std::vector<HoverOverlay>& overlays, const std::vector<int>& overlayRecords,
                      DateOrder dateOrder) {
  QStringList blocks;
  if (record >= 0) blocks << QString::fromStdString(numberedHoverText(*current, record, channels, dateOrder));
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    if (overlayRecords[i] < 0) continue;
    std::string text = overlays[i].name.empty() ? std::string() : overlays[i].name + "  ";
    text += hoverText(*overlays[i].recording, overlayRecords[i], overlays[i].channels, dateOrder);
    blocks << QString::fromStdString(text);
  }
  return blocks;
}

}  // namespace

HoverReadout::HoverReadout(QCustomPlot& plot) : QObject(&plot), plot_(&plot) {
  if (!plot.layer(kLayerName)) plot.addLayer(kLayerName);  // above every other layer
  layer_ = plot.layer(kLayerName);
  layer_->setMode(QCPLayer::lmBuffered);

  line_ = new QCPItemStraightLine(&plot);
  line_->setLayer(layer_);
  line_->setSelectable(false);
  line_->setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DashLine));
  line_->setVisible(false);

  box_ = new HoverBoxItem(&plot);
  box_->setLayer(layer_);
  box_->setSelectable(false);
  box_->setClipToAxisRect(false);
  box_->position->setType(QCPItemPosition::ptAbsolute);
  box_->setTextAlignment(Qt::AlignLeft);
  box_->setPadding(kBoxPadding);
  box_->setPen(QPen(QColor(0x80, 0x80, 0x80)));
  box_->setBrush(QColor(255, 255, 255, 235));
  box_->setColor(Qt::black);
  box_->setVisible(false);

  // A view changed under a still pointer: the record under it changes too.
  connect(plot.xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] {
    if (shown_) showAt(pointer_);
  });
  // A replot may move the plot's edges (wider tick labels): the same pixel is then
  // another place on the axis. The replot goes on to draw the layer itself.
  connect(&plot, &QCustomPlot::afterLayout, this, [this] {
    if (shown_) showAt(pointer_, false);
  });
  // Moves without a button held reach the plot only with tracking on.
  plot.setMouseTracking(true);
  plot.installEventFilter(this);
}

HoverReadout::~HoverReadout() {
  // The plot deletes its items and layers first when it goes before the readout (as
  // its child): only while they are there is the plot whole. A filter that is gone
  // is never called, so the plot needs no word of it.
  if (box_) plot_->removeItem(box_);
  if (line_) plot_->removeItem(line_);
  if (layer_ && layer_->children().isEmpty()) plot_->removeLayer(layer_);
}

void HoverReadout::setRecording(const Recording* recording) {
  recording_ = recording;
  refresh();
}

void HoverReadout::setTimeMode(bool timeMode) {
  timeMode_ = timeMode;
  refresh();
}

void HoverReadout::setChannels(std::vector<int> channels) {
  channels_ = std::move(channels);
  refresh();
}

void HoverReadout::setDateOrder(DateOrder dateOrder) {
  dateOrder_ = dateOrder;
  refresh();
}

void HoverReadout::setOverlays(std::vector<HoverOverlay> overlays) {
  overlays_ = std::move(overlays);
  refresh();
}

QCPItemText* HoverReadout::box() const { return box_; }

int HoverReadout::boxColumns() const { return box_ ? box_->columns() : 1; }

bool HoverReadout::isShown() const { return shown_ && line_ && line_->visible(); }

bool HoverReadout::eventFilter(QObject*, QEvent* event) {
  // Installed on the plot only.
  switch (event->type()) {
    case QEvent::MouseMove: showAt(static_cast<QMouseEvent*>(event)->position()); break;
    case QEvent::Leave:
    case QEvent::Hide: hide(); break;
    default: break;
  }
  return false;  // the plot handles every event as without the readout
}

void HoverReadout::refresh() {
  textStale_ = true;
  if (shown_) showAt(pointer_);
}

void HoverReadout::showAt(const QPointF& pixel, bool redrawLayer) {
  pointer_ = pixel;
  const bool hasCurrent = recording_ && !recording_->empty();
  if (!line_ || !box_ || !layer_ || (!hasCurrent && overlays_.empty()) || !plot_->axisRect() ||
      !plot_->axisRect()->rect().contains(pixel.toPoint())) {
    hide();
    return;
  }
  // The line goes to the current recording's record nearest the pointer; the
  // overlays are read at that record's position (at the pointer without one).
  double x = plot_->xAxis->pixelToCoord(pixel.x());
  const int record = hasCurrent ? nearestRecord(*recording_, x, timeMode_) : -1;
  if (record >= 0) x = recordX(*recording_, timeMode_, record);
  std::vector<int> overlayRecords(overlays_.size(), -1);
  bool anyOverlay = false;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    const HoverOverlay& o = overlays_[i];
    if (!o.recording) continue;
    overlayRecords[i] = overlayRecordAt(*o.recording, x, timeMode_, o.shift);
    anyOverlay = anyOverlay || overlayRecords[i] >= 0;
  }
  if (record < 0 && !anyOverlay) {
    hide();
    return;
  }
  line_->point1->setCoords(x, 0);
  line_->point2->setCoords(x, 1);
  // Most moves stay on the same records: the text is made only when they change.
  if (record != record_ || overlayRecords != overlayRecords_ || textStale_) {
    box_->setBlocks(boxBlocks(recording_, record, channels_, overlays_, overlayRecords, dateOrder_));
    record_ = record;
    overlayRecords_ = std::move(overlayRecords);
    textStale_ = false;
  }
  placeBox(pixel);
  line_->setVisible(true);
  box_->setVisible(true);
  shown_ = true;
  if (redrawLayer) layer_->replot();
}

void HoverReadout::placeBox(const QPointF& pixel) {
  // Below and to the right of the pointer, flipped to the other side where the
  // box would leave the plot's area.
  const QRect area = plot_->axisRect()->rect();
  box_->fitHeight(area.height());
  const QSizeF size = box_->boxSize();
  const double width = size.width();
  const double height = size.height();
  Qt::Alignment align;
  double bx = pixel.x() + kBoxOffset;
  double by = pixel.y() + kBoxOffset;
  if (bx + width > area.right() && pixel.x() - kBoxOffset - width >= area.left()) {
    bx = pixel.x() - kBoxOffset;
    align |= Qt::AlignRight;
  } else {
    // Too wide for either side (columns on a narrow plot): inside the area all the same.
    if (bx + width > area.right()) bx = std::max<double>(area.left(), area.right() - width);
    align |= Qt::AlignLeft;
  }
  if (by + height > area.bottom() && pixel.y() - kBoxOffset - height >= area.top()) {
    by = pixel.y() - kBoxOffset;
    align |= Qt::AlignBottom;
  } else {
    // Too high for either side (many channels, overlays): as low as the area, or
    // failing that the plot, lets it be seen whole.
    if (by + height > area.bottom()) by = std::max<double>(area.top(), area.bottom() - height);
    if (by + height > plot_->height()) by = std::max(0.0, plot_->height() - height);
    align |= Qt::AlignTop;
  }
  box_->setPositionAlignment(align);
  box_->position->setCoords(bx, by);
}

void HoverReadout::hide() {
  if (!shown_) return;
  shown_ = false;
  if (line_) line_->setVisible(false);
  if (box_) box_->setVisible(false);
  if (layer_) layer_->replot();
}

}  // namespace dl
