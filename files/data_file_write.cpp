// The writing half of the data file: header lines, then one line per record.
#include <charconv>
#include <cstdio>

#include "files/atomic_file.h"
#include "files/data_file.h"
#include "files/padded_text.h"
#include "files/unit_channels.h"
#include "model/logger_clock.h"
#include "model/units.h"

namespace dl {

namespace {

void appendTwoDigits(std::string& out, int v) {
  out.push_back(static_cast<char>('0' + v / 10 % 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

// Date and time text of consecutive clock values, as formatClockValue gives them;
// the date text is made once per day.
class RecordClockText {
 public:
  explicit RecordClockText(int dateOrder) : dateOrder_(dateOrder) {}
  void append(std::string& out, uint32_t value) {
    if (value > kClockDecodeLimit) {  // the calendar's own rule for values out of range
      const ClockText t = formatClockValue(value, dateOrder_);
      appendPadded(out, t.date, 10);
      out.push_back(' ');
      appendPadded(out, t.time, 8);
      return;
    }
    const uint32_t day = value / 86400u;
    if (day != day_) {
      day_ = day;
      date_ = formatClockValue(day * 86400u, dateOrder_).date;
    }
    const uint32_t sec = value % 86400u;
    appendPadded(out, date_, 10);
    out.push_back(' ');
    appendTwoDigits(out, static_cast<int>(sec / 3600u));
    out.push_back(':');
    appendTwoDigits(out, static_cast<int>(sec % 3600u / 60u));
    out.push_back(':');
    appendTwoDigits(out, static_cast<int>(sec % 60u));
  }

 private:
  int dateOrder_;
  uint32_t day_ = UINT32_MAX;
  std::string date_;
};

void appendInt(std::string& out, int64_t value, std::size_t width) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  appendPadded(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), width);
}

void appendHeader(std::string& out, const LoggerDescription& d, const std::string& today) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "   #%d\r\n", static_cast<int>(d.model));
  out.append(buf);
  out.append("Date: ").append(today).append("\r\n");
  out.append("ID= ").append(d.id).append("\r\n");
  // Hours take as many digits as they need (an interval of 100 hours or more).
  const int32_t interval = d.sampleInterval;
  std::snprintf(buf, sizeof buf, "Sample_Rate= %02d:%02d:%02d\r\n", static_cast<int>(interval / 3600),
                static_cast<int>(interval % 3600 / 60), static_cast<int>(interval % 60));
  out.append(buf);
  std::snprintf(buf, sizeof buf, "Total_Records= %d\r\n", static_cast<int>(d.announcedCount));
  out.append(buf);
  out.append("Unit: ").push_back(d.unit);
  out.append("\r\n");
}

}  // namespace

void writeDataFile(std::string& out, const Recording& recording, int dateOrder, const std::string& today) {
  const LoggerDescription& d = recording.description();
  const int n = recording.size();
  out.reserve(out.size() + 128 + static_cast<std::size_t>(n) * 72);
  appendHeader(out, d, today);

  // The value columns: the model's channels, in channel order.
  const int32_t* columns[kChannelCount];
  int channelOf[kChannelCount];
  int columnCount = 0;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    if (!modelHasChannel(d.model, ch)) continue;
    columns[columnCount] = recording.channel(ch);
    channelOf[columnCount++] = ch;
  }
  const bool celsius = recording.isCelsius();
  RecordClockText clock(dateOrder);
  for (int i = 0; i < n; ++i) {
    appendInt(out, i + 1, 5);
    out.append("  ");
    clock.append(out, static_cast<uint32_t>(recording.clock(i)));
    out.push_back(' ');
    for (int k = 0; k < columnCount; ++k) {
      const int ch = channelOf[k];
      int32_t reading = columns[k][i];
      if (celsius && followsTemperatureUnit(ch) && reading <= kErrorReadingFrom)
        reading = fahrenheitReadingToCelsius(reading);
      appendValueField(out, reading, kReadingDivisor[ch]);
    }
    out.append("\r\n");
  }
}

bool saveDataFile(const std::string& path, const Recording& recording, int dateOrder, std::string* error) {
  std::string text;
  writeDataFile(text, recording, dateOrder, todayDateText(dateOrder));
  return writeFileAtomically(path, text, error);
}

}  // namespace dl
