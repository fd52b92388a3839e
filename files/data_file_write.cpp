// The writing half of the data file: header lines, then one line per record.
#include <charconv>
#include <cstdio>
#include <utility>

#include "files/atomic_file.h"
#include "files/data_file.h"
#include "files/data_file_id.h"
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
  out.append("ID= ");
  appendFileIdText(out, d.id);
  out.append("\r\n");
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

DataFileWriter::DataFileWriter(std::string& out, DateOrder dateOrder, std::string today)
    : out_(out), dateOrder_(dateOrder), today_(std::move(today)) {}

void DataFileWriter::begin(const LoggerDescription& description) {
  celsius_ = description.isCelsius();
  appendHeader(out_, description, today_);
  // The value columns: the model's channels, in channel order.
  columnCount_ = 0;
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (modelHasChannel(description.model, ch)) channelOf_[columnCount_++] = ch;
}

void DataFileWriter::record(LoggerClock clock, const ChannelReadings& readings) {
  appendInt(out_, ++written_, 5);
  out_.append("  ");
  appendClock(clock);
  out_.push_back(' ');
  for (int k = 0; k < columnCount_; ++k) {
    const int ch = channelOf_[k];
    const int32_t reading = readings[static_cast<std::size_t>(ch)];
    if (celsius_ && followsTemperatureUnit(ch)) {
      // Error readings keep their code. 32667 (E100) would otherwise be converted
      // like a temperature, and its number read back as another code.
      if (isErrorReading(reading))
        appendErrorField(out_, reading);
      else
        appendValueField(out_, fahrenheitReadingToCelsius(reading), kReadingDivisor[ch]);
      continue;
    }
    appendValueField(out_, reading, kReadingDivisor[ch]);
  }
  out_.append("\r\n");
}

// Date and time text as formatClockValue gives them; record clocks step by the
// sampling interval, so the date text is made once per day.
void DataFileWriter::appendClock(uint32_t value) {
  if (value > kClockDecodeLimit) {  // the calendar's own rule for values out of range
    const ClockText t = formatClockValue(value, dateOrder_);
    appendPadded(out_, t.date, 10);
    out_.push_back(' ');
    appendPadded(out_, t.time, 8);
    return;
  }
  const uint32_t day = value / 86400u;
  if (day != day_) {
    day_ = day;
    date_ = formatClockValue(day * 86400u, dateOrder_).date;
  }
  const uint32_t sec = value % 86400u;
  appendPadded(out_, date_, 10);
  out_.push_back(' ');
  appendTwoDigits(out_, static_cast<int>(sec / 3600u));
  out_.push_back(':');
  appendTwoDigits(out_, static_cast<int>(sec % 3600u / 60u));
  out_.push_back(':');
  appendTwoDigits(out_, static_cast<int>(sec % 60u));
}

void writeDataFile(std::string& out, const Recording& recording, DateOrder dateOrder, const std::string& today) {
  out.reserve(out.size() + 128 + static_cast<std::size_t>(recording.size()) * 72);
  DataFileWriter writer(out, dateOrder, today);
  writeRecording(writer, recording, nullptr);
}

bool saveDataFile(const std::string& path, const Recording& recording, DateOrder dateOrder, std::string* error) {
  std::string text;
  writeDataFile(text, recording, dateOrder, todayDateText(dateOrder));
  return writeFileAtomically(path, text, error);
}

}  // namespace dl
