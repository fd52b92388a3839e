// A report on paper: the title, the recording's description and the records it
// covers, the chart with the limits, the statistics, limits and guideline tables,
// and on request the record table on the pages that follow, each page numbered.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <string>

#include "model/recording.h"
#include "report/report_content.h"

class QPagedPaintDevice;

namespace dl {

// Letter where the user's locale measures in inches, else A4.
QPageSize defaultReportPageSize();

// Paints the report onto `device` (a PDF writer or a printer, its page layout set),
// page after page. False when painting could not begin or end.
bool paintReport(QPagedPaintDevice& device, const Recording& recording, const ReportRequest& request);

// Writes the report as a PDF file, replacing one that is there only once the new
// one is whole. False, with the reason in *why, when it could not be written.
bool writeReportPdf(const QString& path, const Recording& recording, const ReportRequest& request,
                    QPageLayout::Orientation orientation = QPageLayout::Portrait, std::string* why = nullptr);

}  // namespace dl
