// The JSON the command-line tool writes: strings, numbers and objects built into a
// text, with the layout stats uses (the top object one member a line, lists one
// object a line).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/record_range.h"
#include "model/recording.h"

namespace dl::cli {

// Text as a JSON string. Bytes that are not UTF-8 are taken as Latin-1, so that the
// output stays valid whatever a file's ID holds.
void appendJsonString(std::string& out, std::string_view text);
// The shortest text that reads back as the same double; null for nothing.
void appendJsonNumber(std::string& out, std::optional<double> v);

// "key": , with the comma before every member but the first.
class JsonObject {
 public:
  // `separator` goes between members: the top object has one a line.
  explicit JsonObject(std::string& out, const char* separator = ", ") : out_(out), separator_(separator) {
    out_ += '{';
  }
  std::string& key(const char* name) {
    if (!first_) out_ += separator_;
    first_ = false;
    appendJsonString(out_, name);
    out_ += ": ";
    return out_;
  }
  void text(const char* name, std::string_view v) { appendJsonString(key(name), v); }
  void number(const char* name, std::optional<double> v) { appendJsonNumber(key(name), v); }
  void integer(const char* name, int64_t v) { key(name) += std::to_string(v); }
  void time(const char* name, const Recording& recording, int record) {
    if (record >= 0 && record < recording.size())
      text(name, isoTimeText(recording.clock(record)));
    else
      key(name) += "null";
  }
  void close() { out_ += '}'; }

 private:
  std::string& out_;
  const char* separator_;
  bool first_ = true;
};

// A list of objects, one a line.
template <class Item, class Write>
void appendJsonList(std::string& out, const char* name, const std::vector<Item>& items, Write write) {
  out += ",\n  \"";
  out += name;
  out += "\": [";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += i ? ",\n    " : "\n    ";
    JsonObject o(out);
    write(o, items[i]);
    o.close();
  }
  out += items.empty() ? "]" : "\n  ]";
}

// The members every JSON answer about a stretch of a recording begins with.
inline void appendRecordingMembers(JsonObject& top, const Recording& recording, RecordRange range) {
  top.integer("model", recording.model());
  top.text("id", recording.description().id);
  top.text("unit", recording.isCelsius() ? "C" : "F");
  top.integer("records", range.count());
  top.integer("interval_s", recording.description().sampleInterval);
  top.time("from", recording, range.first);
  top.time("to", recording, range.last);
}

}  // namespace dl::cli
