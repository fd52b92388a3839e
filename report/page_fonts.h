// The fonts of the printed page and of the report.
#pragma once

#include <QFont>

namespace dl {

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
// The page numbers under each page.
QFont footerFont();

}  // namespace dl
