#include "views/table_text.h"

#include <charconv>
#include <cstdint>

#include "model/decimal_text.h"
#include "model/units.h"

namespace dl {

namespace {

// The table's number texts, as printf's "%i" and a fixed-point "%.1f" of
// reading / 10 would give them (the quotient rounds back to its own tenths), but
// with a decimal point whatever the process locale.
char* putTenths(char* out, int32_t raw) {
  uint32_t v = static_cast<uint32_t>(raw);
  if (raw < 0) {
    *out++ = '-';
    v = 0u - v;
  }
  out = putUnsigned(out, v / 10);
  *out++ = '.';
  *out++ = static_cast<char>('0' + v % 10);
  return out;
}

// "E" and at least two digits, as errorCodeText.
char* putErrorCode(char* out, int32_t raw) {
  const int code = static_cast<int>(32767 - static_cast<int64_t>(raw));
  *out++ = 'E';
  if (code >= 0 && code < 10) *out++ = '0';
  return putInteger(out, code);
}

char* putTwoBlanks(char* out) {
  out[0] = ' ';
  out[1] = ' ';
  return out + 2;
}

constexpr bool tenthsOrWholeUnits() {
  for (const int32_t divisor : kReadingDivisor)
    if (divisor != 1 && divisor != 10) return false;
  return true;
}
static_assert(tenthsOrWholeUnits(), "the value texts know tenths and whole units only");

}  // namespace

int tableColumnChannel(int column) {
  static constexpr int kChannelOfColumn[kTableColumns + 1] = {
      -1, -1, -1, -1, AirTemp, Humidity, DewPoint, WetBulb, CarbonMonoxide, CarbonDioxide, AirVelocity};
  return column >= 1 && column <= kTableColumns ? kChannelOfColumn[column] : -1;
}

bool tableColumnFilled(int32_t model, int column) {
  if (column >= 1 && column <= 3) return true;
  // Every channel the model has, the computed dew point and wet bulb included
  // (no model records velocity yet).
  return modelHasChannel(model, tableColumnChannel(column));
}

bool channelHoldsReadings(int32_t model, int channel) {
  for (int column = 4; column <= kTableColumns; ++column)
    if (tableColumnChannel(column) == channel) return tableColumnFilled(model, column);
  return false;
}

TableCellWriter::TableCellWriter(const Recording& recording, DateOrder dateOrder)
    : recording_(recording), clock_(dateOrder) {
  for (int column = 1; column <= kTableColumns; ++column) {
    Column& c = columns_[column];
    c.filled = tableColumnFilled(recording.model(), column);
    const int ch = tableColumnChannel(column);
    if (!c.filled || ch < 0) continue;
    c.readings = recording.channel(ch);
    c.toCelsius = (ch == AirTemp || ch == DewPoint || ch == WetBulb) && recording.isCelsius();
    c.tenths = kReadingDivisor[ch] != 1;
  }
}

char* TableCellWriter::write(int record, int column, char* out, bool* isError) {
  if (isError) *isError = false;
  if (column < 1 || column > kTableColumns || record < 0 || record >= recording_.size()) return out;
  const Column& c = columns_[column];
  // Value columns first: most cells are values.
  if (c.readings) {
    int32_t raw = c.readings[record];
    if (isErrorReading(raw)) {
      if (isError) *isError = true;
      return putTwoBlanks(putErrorCode(out, raw));
    }
    if (c.toCelsius) raw = fahrenheitReadingToCelsius(raw);
    return putTwoBlanks(c.tenths ? putTenths(out, raw) : putInteger(out, raw));
  }
  if (!c.filled) return out;
  const uint32_t clock = recording_.clock(record);
  if (column == 1) return putTwoBlanks(putUnsigned(out, static_cast<uint32_t>(record) + 1));
  if (column == 2) return clock_.writeDate(clock, out);
  return ClockTextWriter::writeTime(clock, out);
}

std::string tableCellText(const Recording& recording, DateOrder dateOrder, int record, int column, bool* isError) {
  char buf[TableCellWriter::kCellMax];
  TableCellWriter writer(recording, dateOrder);
  return std::string(buf, writer.write(record, column, buf, isError));
}

}  // namespace dl
