// The ID on line 3 of a data file ("ID= ROOM-12"). The ID is the logger's bytes and
// may hold anything, but the line must stay one line that reads back: a control
// character (a CR or LF would end the line early) and a blank at either end
// (which the reader passes over) are written as "\xHH", two hexadecimal digits of
// the byte. A backslash is written so only where it would otherwise read as such
// an escape (before "x" and two hexadecimal digits); every other ID is written as
// it is.
#pragma once

#include <string>
#include <string_view>

namespace dl {

// Appends the ID's text for line 3.
void appendFileIdText(std::string& out, std::string_view id);
// The ID that text (line 3 after "ID=", blanks at either end already removed) gives.
std::string idFromFileText(std::string_view text);

}  // namespace dl
