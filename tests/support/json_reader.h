// A strict JSON reader for the tests of the tool's JSON output: anything that is
// not JSON fails to read.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dl::test {

// One JSON value of whatever kind, holding nested values by value. `kind` says which of the other
// fields counts; the rest keep their defaults, and a fresh object is null.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  // An object's members in their order: names, and values side by side (a pair
  // would need the type complete here).
  std::vector<std::string> names;
  // values[i] belongs to names[i], so the two vectors must grow together. A repeated name is kept
  // twice, and lookup finds the first.
  std::vector<Json> values;

  bool isNull() const { return kind == Null; }
  // A missing name, or a value that is not an object, fails the running test but still returns a
  // shared null value, so chained lookups go on without a crash.
  const Json& operator[](const std::string& key) const {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == key) return values[i];
    ADD_FAILURE() << "no member " << key;
    static const Json none;
    return none;
  }
  bool has(const std::string& key) const {
    for (const std::string& n : names)
      if (n == key) return true;
    return false;
  }
  const std::vector<std::string>& keys() const { return names; }
};

// A recursive descent reader: value() picks a method by the first character, and array() and
// object() call it again for what they hold. The methods share the cursor p_ and leave it just
// past what they read. After a failure its place has no meaning, so one reader serves for one
// document() call.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : s_(text) {}

  // The one value the text holds, with nothing but blanks after it; nothing on an error.
  std::unique_ptr<Json> document() {
    auto v = std::make_unique<Json>();
    if (!value(*v)) return nullptr;
    blanks();
    return p_ == s_.size() ? std::move(v) : nullptr;
  }

 private:
  // Borrowed, not copied: the text must outlive the reader.
  const std::string& s_;
  std::size_t p_ = 0;

  void blanks() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t')) ++p_;
  }
  // Moves the cursor only on a full match. Letters that follow, as in "nullx", are left for the
  // caller, which finds no separator or end there and fails.
  bool word(const char* w) {
    const std::string t(w);
    if (s_.compare(p_, t.size(), t) != 0) return false;
    p_ += t.size();
    return true;
  }
  bool value(Json& v) {
    blanks();
    if (p_ >= s_.size()) return false;
    const char c = s_[p_];
    if (c == '{') return object(v);
    if (c == '[') return array(v);
    // The comma expressions set the kind first and then return the last operand, here the result
    // of string().
    if (c == '"') return v.kind = Json::String, string(v.text);
    if (word("null")) return v.kind = Json::Null, true;
    if (word("true")) return v.kind = Json::Bool, v.boolean = true, true;
    if (word("false")) return v.kind = Json::Bool, v.boolean = false, true;
    // Whatever has not matched by now must be a number; number() refuses any other start.
    return number(v);
  }
  bool number(Json& v) {
    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    const std::size_t start = p_;
    auto digits = [&] {
      const std::size_t from = p_;
      while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') ++p_;
      return p_ > from;
    };
    if (p_ < s_.size() && s_[p_] == '-') ++p_;
    // A leading 0 stands alone: "01" is read as 0, and the 1 left over makes the caller fail.
    if (p_ < s_.size() && s_[p_] == '0')
      ++p_;
    else if (!digits())
      return false;
    // Steps over the point and then insists on a digit, so "1." fails.
    if (p_ < s_.size() && s_[p_] == '.' && (++p_, !digits())) return false;
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      ++p_;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      if (!digits()) return false;
    }
    v.kind = Json::Number;
    // The grammar is checked first because strtod by itself would also take forms such as "inf" or
    // hex numbers.
    v.number = std::strtod(s_.substr(start, p_ - start).c_str(), nullptr);
    return true;
  }
  // Expects the cursor on the opening quote and appends to `out`, so callers pass an empty string.
  // Text that ends before the closing quote fails.
  bool string(std::string& out) {
    ++p_;  // "
    while (p_ < s_.size()) {
      const unsigned char c = static_cast<unsigned char>(s_[p_++]);
      if (c == '"') return true;
      // Control characters must be escaped in JSON, so a raw line break inside a string is an
      // error.
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (p_ >= s_.size()) return false;
      const char e = s_[p_++];
      if (e == 'u') {
        if (p_ + 4 > s_.size()) return false;
        const unsigned long code = std::strtoul(s_.substr(p_, 4).c_str(), nullptr, 16);
        p_ += 4;
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else {  // the Latin-1 range is all the tool writes
          // Two-byte UTF-8: for 00e9 the upper bits give C0 | 3 = C3 and the lower six give 80 |
          // 29 = A9.
          out += static_cast<char>(0xc0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3f));
        }
      } else {
        // The strings are matched by position: 'n' is at index 5 in the first, and index 5 of the
        // second is the line feed.
        static const std::string kEscapes = "\"\\/bfnrt", kMeant = "\"\\/\b\f\n\r\t";
        const std::size_t k = kEscapes.find(e);
        if (k == std::string::npos) return false;
        out += kMeant[k];
      }
    }
    return false;
  }
  bool array(Json& v) {
    v.kind = Json::Array;
    ++p_;
    blanks();
    // The empty array is settled here, because the loop demands a value after the bracket and
    // after each comma; that is what makes "[1,]" fail.
    if (p_ < s_.size() && s_[p_] == ']') return ++p_, true;
    for (;;) {
      v.items.emplace_back();
      if (!value(v.items.back())) return false;
      blanks();
      if (p_ >= s_.size()) return false;
      if (s_[p_] == ']') return ++p_, true;
      if (s_[p_++] != ',') return false;
    }
  }
  bool object(Json& v) {
    v.kind = Json::Object;
    ++p_;
    blanks();
    if (p_ < s_.size() && s_[p_] == '}') return ++p_, true;
    for (;;) {
      blanks();
      // A name must follow the brace or a comma, so a trailing comma before the closing brace
      // fails here.
      if (p_ >= s_.size() || s_[p_] != '"') return false;
      std::string key;
      if (!string(key)) return false;
      blanks();
      if (p_ >= s_.size() || s_[p_++] != ':') return false;
      Json member;
      if (!value(member)) return false;
      // Stored only once the member has been read in full, which keeps names and values the same
      // length.
      v.names.push_back(key);
      v.values.push_back(std::move(member));
      blanks();
      if (p_ >= s_.size()) return false;
      if (s_[p_] == '}') return ++p_, true;
      if (s_[p_++] != ',') return false;
    }
  }
};

}  // namespace dl::test
