/*
 * Builds a PDF report from the records the chart shows. The command fills one ReportRequest in
 * steps: the records in view, the limits and date order, the heading, then the recordings
 * compared. The file name is asked for last, and writing follows. No records, an empty view, a
 * cancelled dialog or a No to replacing the file ends the command before anything is written.
 */
#include "app/gui/report_command.h"

#include <QDir>
#include <QFileInfo>
#include <string>

#include "app/gui/file_commands.h"
#include "analysis/records_in_view.h"
#include "report/report_document.h"
#include "session/session.h"
#include "ui/chart/chart_view.h"
#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"
#include "ui/chart/overlay_views.h"

namespace dl {
namespace {

// "ROOM-12_2024-03-14.pdf" in the save folder, as Save proposes the data file.
QString proposedReportPath(const FileCommandContext& c) {
  QString name = proposedSaveName(c.session.recording());
  // Swaps the extension: "ROOM-12_2024-03-14.txt" has 22 characters, the first 18 are kept and
  // ".pdf" is added.
  if (name.endsWith(QStringLiteral(".txt"))) name = name.left(name.size() - 4) + QStringLiteral(".pdf");
  const QString folder = QString::fromStdString(c.settings.saveFolder);
  if (name.isEmpty()) return folder;
  return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

}  // namespace

void reportCommand(FileCommandContext& c, const std::vector<Limit>& limits) {
  const Recording& recording = c.session.recording();
  if (recording.empty()) {
    c.window.showMessage(kWarningTitle, "There are no records to report on.");
    return;
  }
  const ChartView& chart = *c.window.chart();
  const QCPRange x = chart.xAxis->range();
  ReportRequest request;
  request.range = recordsInView(recording, chart.timeMode(), {x.lower, x.upper});
  if (request.range.empty()) {
    c.window.showMessage(kWarningTitle, "The chart shows no records: zoom out to take some in.");
    return;
  }
  request.limits = limits;
  request.dateOrder = c.session.dateOrder();
  // The dialog starts with the default title and an empty site and note, and its answers come back
  // in this same object.
  ReportHeading heading{QString::fromStdString(defaultReportTitle(recording)), {}, {}};
  if (!c.dialogs.reportHeading(&c.window, heading)) return;
  request.title = heading.title.toStdString();
  request.site = heading.site.toStdString();
  request.note = heading.note.toStdString();
  // The recordings compared on the chart are in the report as they are in the print:
  // those drawn, each with its legend entry's name and line.
  if (const ChartOverlays* overlays = chart.overlays()) {
    std::size_t entry = 0;
    // The entries are matched to drawn overlays only, so they need a counter of their own. With
    // overlays 0, 1 and 2 and no curve for 1, entry 0 goes with overlay 0 and entry 1 with overlay
    // 2. One curve on any channel counts as drawn.
    const std::vector<LegendEntry> entries = overlayLegendEntries(chart, request.dateOrder);
    for (int i = 0; i < overlays->size() && entry < entries.size(); ++i) {
      bool drawn = false;
      for (int ch = 0; ch < kChannelCount; ++ch) drawn = drawn || chart.overlayCurve(i, ch);
      if (!drawn) continue;
      // The request points at the overlay's recording and holds no copy, so it is valid only while
      // the overlays stay as they are.
      request.compared.push_back(
          {&overlays->at(i).recording, entries[entry].name, chart.overlayShift(i), entries[entry].line});
      ++entry;
    }
  }

  const QString path = c.dialogs.saveFile(&c.window, QStringLiteral("Report"), proposedReportPath(c),
                                          QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path) && !c.window.askYesNo(kWarningTitle, replaceQuestion(path.toStdString()))) return;
  std::string why;
  if (!writeReportPdf(path, recording, request, QPageLayout::Portrait, &why)) {
    c.window.showMessage(kFileError, path.toStdString(), why);
    return;
  }
  c.window.showStatus("Report saved.", kColourBlue);
}

}  // namespace dl
