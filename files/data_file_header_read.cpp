#include "files/data_file_header_read.h"

#include "files/data_file.h"
#include "files/data_file_id.h"
#include "files/data_file_words.h"

namespace dl::data_file_parts {

namespace {

// The integer at the start of `text` (optional sign, then digits; what follows is
// ignored). Huge values saturate far beyond the 32-bit range. False without digits.
bool leadingInt(std::string_view text, int64_t& out, std::size_t* used = nullptr) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t digitsFrom = i;
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v < 1'000'000'000'000LL) v = v * 10 + (text[i] - '0');
  }
  if (i == digitsFrom) return false;
  out = negative ? -v : v;
  if (used) *used = i;
  return true;
}

bool toInt32(int64_t v, int32_t& out) {
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// "Sample_Rate=" word: three integers joined by ':' → seconds. *whole tells whether
// nothing followed the third integer.
bool parseSampleInterval(std::string_view word, int32_t& out, bool* whole) {
  int64_t parts[3];
  std::size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (pos >= word.size() || word[pos] != ':') return false;
      ++pos;
    }
    std::size_t used = 0;
    if (!leadingInt(word.substr(pos), parts[k], &used)) return false;
    pos += used;
  }
  *whole = pos == word.size();
  // Negative parts are what the writer makes of a negative interval (the status
  // reply's field is signed), so they come back; only a sum beyond 32 bits is refused.
  return toInt32(parts[0] * 3600 + parts[1] * 60 + parts[2], out);
}

// The rest of `line` after its first word, without the blanks at either end.
std::string_view afterFirstWord(std::string_view line) {
  std::size_t pos = 0;
  nextWord(line, pos);
  while (pos < line.size() && blank(line[pos])) ++pos;
  std::size_t end = line.size();
  while (end > pos && blank(line[end - 1])) --end;
  return line.substr(pos, end - pos);
}

void addUnreadableLine(HeaderLines& h, int lineNo) {
  if (!h.unreadable.empty()) h.unreadable += "; ";
  h.unreadable += "header line " + std::to_string(lineNo) + " (" + kHeaderLineWords[lineNo] + ") cannot be read";
}

}  // namespace

bool parseModelLine(std::string_view line, int32_t& model) {
  std::size_t pos = 0;
  const std::string_view w = nextWord(line, pos);
  int64_t v = 0;
  if (w.size() < 2 || !leadingInt(w.substr(1), v) || !isValidModel(v)) return false;
  model = static_cast<int32_t>(v);
  return true;
}

HeaderLines readHeaderLines(LineSplitter& lines, LoggerDescription& d) {
  HeaderLines h;
  std::string_view line;
  for (int lineNo = 2; lineNo <= 6; ++lineNo) {
    if (!lines.next(line, kFileLineMax)) {
      h.missingLine = lineNo;
      return h;
    }
    switch (lineNo) {
      case 2: h.savedDate = cut(secondWord(line), kFileClockWordMax); break;
      case 3: {
        // The ID runs to the end of its line: it may hold blanks ("LAB 3").
        const std::string id = idFromFileText(afterFirstWord(line));
        if (!id.empty()) d.id.assign(cut(id, kIdMaxLength));
        break;
      }
      case 4: {
        int32_t interval;
        bool whole = false;
        const std::string_view word = secondWord(line);
        const bool read = parseSampleInterval(word, interval, &whole);
        if (read) d.sampleInterval = interval;
        if (!read || !whole) addUnreadableLine(h, lineNo);
        break;
      }
      case 5: {
        int64_t v;
        int32_t total;
        std::size_t used = 0;
        const std::string_view word = secondWord(line);
        const bool read = leadingInt(word, v, &used) && toInt32(v, total);
        if (read) d.announcedCount = total;
        if (!read || used != word.size()) addUnreadableLine(h, lineNo);
        break;
      }
      case 6: {
        std::size_t pos = 0;
        nextWord(line, pos);
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos < line.size())
          d.unit = line[pos];
        else
          addUnreadableLine(h, lineNo);
        break;
      }
      default: break;
    }
  }
  return h;
}

}  // namespace dl::data_file_parts
