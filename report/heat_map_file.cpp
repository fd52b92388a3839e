/*
 * Turns a recording into a heat map file: the extension picks the format, the records become a
 * grid, and the grid gives the colour scale, texts and size. All three formats go through the same
 * draw() in the same coordinates, so they differ only in the device set up for them. The output is
 * gathered in memory and reaches the disk only after drawing has succeeded.
 */
#include "report/heat_map_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>

#include "analysis/colour_scale.h"
#include "analysis/day_hour_grid.h"
#include "analysis/statistics_table.h"
#include "files/atomic_file.h"
#include "model/logger_clock.h"
#include "model/model_name.h"
#include "report/heat_map_drawing.h"

namespace dl {
namespace {

// Drawn at 96 dpi, a picture twice as fine unless that makes it huge.
constexpr int kDpi = 96;
constexpr qreal kFinePictureScale = 2;
constexpr double kMostFinePixels = 16e6;

// 3600 gives "hour", 7200 "2 h", 1800 "30 min" and 5400, not a whole number of hours, "90 min".
// Seconds beyond whole minutes are dropped.
QString spanText(int32_t cellSeconds) {
  if (cellSeconds == 3600) return QStringLiteral("hour");
  if (cellSeconds % 3600 == 0) return QStringLiteral("%1 h").arg(cellSeconds / 3600);
  return QStringLiteral("%1 min").arg(cellSeconds / 60);
}

}  // namespace

HeatMapTexts heatMapTexts(const Recording& recording, const DayHourGrid& grid, DateOrder dateOrder) {
  HeatMapTexts texts;
  texts.dateOrder = dateOrder;
  texts.unit = QString::fromStdString(unitTextForPeople(recording, grid.channel));
  const LoggerDescription& d = recording.description();
  // One arg() call with all five texts replaces the markers in a single pass, so a percent sign
  // and digit inside an ID are not taken for a marker.
  texts.title = QStringLiteral("%1 (%2), mean of each %3 - ID %4, model %5")
                    .arg(QString::fromLatin1(kChannelName[grid.channel]), texts.unit, spanText(grid.cellSeconds),
                         QString::fromStdString(d.id), QString::fromStdString(modelDisplayName(d.model)));
  return texts;
}

namespace {

bool draw(QPaintDevice& device, const QSizeF& size, const DayHourGrid& grid, const ColourScale& scale,
          const HeatMapTexts& texts) {
  QPainter painter;
  // The painter lives only within this function and is ended here, because the SVG and PDF devices
  // complete their output at that point, before the caller closes the buffer.
  if (!painter.begin(&device)) return false;
  // Cell edges fall on fractional positions; smoothing them would blend neighbours and leave faint
  // seams in the grid.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  drawHeatMap(painter, QRectF(QPointF(0, 0), size), grid, scale, texts);
  return painter.end();
}

}  // namespace

std::optional<PictureFormat> pictureFormatOf(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  // A dot followed by a slash belongs to a folder: "a.b/map" has no extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
  // outside ASCII can be.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "png") return PictureFormat::Png;
  if (ext == "svg") return PictureFormat::Svg;
  if (ext == "pdf") return PictureFormat::Pdf;
  return std::nullopt;
}

bool writeHeatMapFile(const std::string& path, const Recording& recording, const HeatMapRequest& request,
                      std::string* why) {
  const std::optional<PictureFormat> format = pictureFormatOf(path);
  if (!format) {
    if (why) *why = "a heat map is written as .png, .svg or .pdf";
    return false;
  }
  const DayHourGrid grid = dayHourGrid(recording, request.range, request.channel);
  // A grid without any mean has no lowest or highest value; the scale is then built from 0 to 0.
  const ColourScale scale =
      heatMapScale(request.channel, grid.lowest.value_or(0), grid.highest.value_or(0), request.limits);
  const HeatMapTexts texts = heatMapTexts(recording, grid, request.dateOrder);
  const QSizeF size = heatMapSize(grid, scale);

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = false;
  switch (*format) {
    case PictureFormat::Png: {
      // Twice the scale means four times the pixels. 830 by 1000 comes to 3.3 million and is
      // doubled; 830 by 5000 would be 16.6 million and stays at single size.
      const qreal pictureScale = size.width() * size.height() * 4 <= kMostFinePixels ? kFinePictureScale : 1;
      QImage image((size * pictureScale).toSize(), QImage::Format_ARGB32_Premultiplied);
      // With this ratio the painter still works in the units of size, so drawing needs no scaling
      // of its own.
      image.setDevicePixelRatio(pictureScale);
      // Dots per metre from dots per inch; point-sized fonts take their pixel size from it.
      image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254));
      image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254));
      // A new QImage holds undefined pixels, and the drawing leaves the margins unpainted.
      image.fill(Qt::white);
      drawn = draw(image, size, grid, scale, texts) && image.save(&buffer, "PNG");
      break;
    }
    case PictureFormat::Svg: {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setResolution(kDpi);
      svg.setSize(size.toSize());
      svg.setViewBox(QRectF(QPointF(0, 0), size));
      svg.setTitle(texts.title);
      drawn = draw(svg, size, grid, scale, texts);
      break;
    }
    case PictureFormat::Pdf: {
      QPdfWriter pdf(&buffer);
      pdf.setResolution(kDpi);
      // The page is as large as the picture: 960 units at 96 dpi are 720 points. ExactMatch keeps
      // Qt from swapping in a standard paper size that is nearly the same.
      pdf.setPageSize(QPageSize(size * 72.0 / kDpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      pdf.setTitle(texts.title);
      pdf.setCreator(QStringLiteral("datalogger"));
      drawn = draw(pdf, size, grid, scale, texts);
      break;
    }
  }
  buffer.close();
  if (!drawn) {
    if (why) *why = "the heat map could not be drawn";
    return false;
  }
  return writeFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), why);
}

}  // namespace dl
