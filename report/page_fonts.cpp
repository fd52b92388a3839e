#include "report/page_fonts.h"

#include <QFontDatabase>

namespace dl {
namespace {

// Without ligatures: "ffi" drawn as one glyph would not be found by a search
// for "office" in the PDF, nor copied out of it as three letters.
QFont unshaped(QFont f) {
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

QFont generalFont(double points, bool bold = false) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setPointSizeF(points);
  f.setBold(bold);
  return unshaped(f);
}

QFont fixedFont(double points) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  f.setPointSizeF(points);
  return unshaped(f);
}

}  // namespace

QFont pageTitleFont() { return generalFont(11, true); }
QFont reportTitleFont() { return generalFont(15, true); }
QFont captionFont() { return generalFont(10, true); }
QFont descriptionFont() { return fixedFont(9); }
QFont tableFont() { return generalFont(7.5); }
QFont recordTableFont() { return fixedFont(7.5); }
QFont chartFont() { return generalFont(7); }
QFont siteFont() { return generalFont(11); }
QFont bodyFont() { return generalFont(8.5); }
QFont footerFont() { return generalFont(7.5); }

}  // namespace dl
