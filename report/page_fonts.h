// The fonts and the resolution of the printed page and of the report.
#pragma once

#include <QFont>

namespace dl {

// The chart's fonts and pens are sized for screen pixels; paper is laid out at the
// same resolution so that they keep their proportions (the output is vectors, so
// nothing is lost in sharpness).
inline constexpr int kPageDpi = 96;

// The printed page's title line.
QFont pageTitleFont();
// A report's title, above everything.
QFont reportTitleFont();
// A caption over a table ("Statistics").
QFont captionFont();
// The recording's description, laid out in columns with spaces.
QFont descriptionFont();
// The statistics, limits and guideline tables.
QFont tableFont();
// The record table: one fixed-width line of text per record.
QFont recordTableFont();
// The chart on paper: tick labels, axis titles, the legend, the limits' names.
QFont chartFont();
// The site under a report's title.
QFont siteFont();
// Running text: the method section, the note under the title.
QFont bodyFont();
// The page numbers under each page.
QFont footerFont();

}  // namespace dl
