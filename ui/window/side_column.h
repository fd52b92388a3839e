// The window's side column (the logger buttons, the channel switches, the chart
// switches, the file name and description boxes) in its scroll area.
#pragma once

class QPlainTextEdit;
class QScrollArea;
class QWidget;

namespace dl {

// Sizes the column: the description box wide and high enough for its four lines
// at their longest (an ID of 18 columns and "Records: 31999 of 32000") in its
// font, so that no scroll bar of its own takes a line's room; the column as wide
// as its widest control, plus the room of its own vertical scroll bar, which comes
// when the window is too low for the column and then covers nothing. The column
// never scrolls sideways.
void fitSideColumn(QScrollArea& scroll, QWidget& panel, QPlainTextEdit& description);

}  // namespace dl
