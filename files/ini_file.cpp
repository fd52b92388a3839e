/*
 * Reads INI text into sections and items held in memory, answers case-insensitive lookups, and
 * writes the text back sorted by name with its comments kept. Parsing gathers lines that are
 * neither header nor item and hands them to the item or section that follows, or to the tail of
 * the section before. Each item holds both its value, which lookups use, and its whole line, which
 * writing uses, so setting a value renews both. The byte-order mark and line ending noted while
 * parsing are used again for writing.
 */
#include "files/ini_file.h"

#include <algorithm>
#include <charconv>

#include "files/atomic_file.h"
#include "files/whole_file.h"

namespace dl {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// CR and LF are not among these, since the parser has already split the text at them.
constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only; bytes of other characters have to match exactly.
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Bytes are compared as unsigned, so non-ASCII names sort after ASCII ones whether or not char is
// signed. When one name is the start of the other, the shorter comes first.
bool lessNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(lower(a[i]));
    const auto cb = static_cast<unsigned char>(lower(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

bool isBlankLine(std::string_view line) { return trim(line).empty(); }
bool isComment(std::string_view t) { return !t.empty() && (t[0] == ';' || t[0] == '#'); }

// "[name]" (anything after the "]" is ignored); false for any other line.
bool parseHeader(std::string_view t, std::string_view& name) {
  if (t.empty() || t[0] != '[') return false;
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  // "[ net ] x" gives "net". With nothing but blanks between the brackets the line is no header
  // and is kept as plain text.
  name = trim(t.substr(1, close - 1));
  return !name.empty();
}

// "name = value"; false for comments, headers and lines without a name before "=".
bool parseItem(std::string_view t, std::string_view& name, std::string_view& value) {
  if (t.empty() || isComment(t) || t[0] == '[') return false;
  // The first "=" splits the line, so "a = b = c" has the value "b = c". The value may be empty,
  // the name may not.
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  name = trim(t.substr(0, eq));
  value = trim(t.substr(eq + 1));
  return !name.empty();
}

bool isItemLine(std::string_view line) {
  std::string_view n, v;
  return parseItem(trim(line), n, v);
}

// Number of lines once trailing blank lines are left off.
std::size_t withoutTrailingBlanks(const std::vector<std::string>& lines) {
  std::size_t n = lines.size();
  while (n > 0 && isBlankLine(lines[n - 1])) --n;
  return n;
}

}  // namespace

bool IniFile::readFile(const std::string& path, FileReadError* error) {
  std::string text;
  // Parsing starts only once the whole file has been read, so a failed read leaves the present
  // contents as they were.
  if (!readWholeFile(path, text, error, kIniFileMaxBytes)) return false;
  parse(text);
  return true;
}

void IniFile::parse(std::string_view text) {
  preamble_.clear();
  sections_.clear();
  bom_ = text.substr(0, kBom.size()) == kBom;
  if (bom_) text.remove_prefix(kBom.size());
  // The first line end decides for the whole text, so a file of mixed endings is written back with
  // one kind. Text without a line end gets LF.
  eol_ = "\n";
  const std::size_t firstEnd = text.find_first_of("\r\n");
  if (firstEnd != std::string_view::npos && text[firstEnd] == '\r')
    eol_ = firstEnd + 1 < text.size() && text[firstEnd + 1] == '\n' ? "\r\n" : "\r";

  std::vector<std::string> pending;  // lines not yet given to an item or a section
  // An index and not a pointer, because adding a section can move the others in memory. It is -1
  // until the first header.
  int current = -1;                  // section the lines now belong to

  // At a header: the comment block directly above it (after the last blank or item
  // line) goes with the new section, the rest stays with what came before.
  auto splitPending = [&](std::vector<std::string>& after) {
    std::size_t cutAt = 0;
    // With pending lines "; a", "" and "; b" the scan stops at the blank, so cutAt is 2 and
    // beforeEnd is 1: "; a" stays with what came before and "; b" goes to the new section. Without
    // a blank or item line, cutAt stays 0 and the whole block goes along. Item lines can be
    // pending only before the first header.
    for (std::size_t i = pending.size(); i > 0; --i) {
      if (isBlankLine(pending[i - 1]) || isItemLine(pending[i - 1])) {
        cutAt = i;
        break;
      }
    }
    std::vector<std::string>& before = current < 0 ? preamble_ : sections_[static_cast<std::size_t>(current)].tail;
    // The blank line at the cut is only a separator; the writer puts its own.
    const std::size_t beforeEnd = cutAt > 0 && isBlankLine(pending[cutAt - 1]) ? cutAt - 1 : cutAt;
    before.insert(before.end(), pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(beforeEnd));
    after.assign(pending.begin() + static_cast<std::ptrdiff_t>(cutAt), pending.end());
    pending.clear();
  };

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    // CR LF counts as one line end; taken as two, it would add an empty line after each line.
    if (pos < text.size()) pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;

    const std::string_view t = trim(line);
    std::string_view name, value;
    if (parseHeader(t, name)) {
      std::vector<std::string> after;
      // This has to run before `current` changes, as it gives the earlier lines to the section
      // that is ending.
      splitPending(after);
      if (Section* same = findSection(name)) {
        // A section named twice: its items join the first one.
        current = static_cast<int>(same - sections_.data());
        // The repeated header line itself is dropped, and the comments above it wait for the next
        // item or the section's tail.
        pending = std::move(after);
      } else {
        sections_.push_back(Section{std::move(after), std::string(name), std::string(line), {}, {}});
        current = static_cast<int>(sections_.size()) - 1;
      }
    } else if (current >= 0 && parseItem(t, name, value)) {
      sections_[static_cast<std::size_t>(current)].items.push_back(
          Item{std::move(pending), std::string(name), std::string(value), std::string(line)});
      // A moved-from vector has no promised contents, so it is emptied before it gathers lines
      // again.
      pending.clear();
    } else {
      pending.emplace_back(line);
    }
  }
  // Lines after the last item have nothing following to belong to, so they close the current
  // section, or the preamble when there was no header.
  std::vector<std::string>& rest = current < 0 ? preamble_ : sections_[static_cast<std::size_t>(current)].tail;
  rest.insert(rest.end(), pending.begin(), pending.end());
}

IniFile::Section* IniFile::findSection(std::string_view name) {
  for (Section& s : sections_)
    if (equalNoCase(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
  return const_cast<IniFile*>(this)->findSection(name);
}

IniFile::Item* IniFile::findItem(std::string_view section, std::string_view key) {
  Section* s = findSection(section);
  if (!s) return nullptr;
  // When a key occurs twice in a section the first one counts; the later ones are still kept and
  // written.
  for (Item& it : s->items)
    if (equalNoCase(it.name, key)) return &it;
  return nullptr;
}

const IniFile::Item* IniFile::findItem(std::string_view section, std::string_view key) const {
  return const_cast<IniFile*>(this)->findItem(section, key);
}

int IniFile::itemCount(std::string_view section) const {
  const Section* s = findSection(section);
  return s ? static_cast<int>(s->items.size()) : 0;
}

const std::string* IniFile::value(std::string_view section, std::string_view key) const {
  const Item* it = findItem(section, key);
  return it ? &it->value : nullptr;
}

bool IniFile::intValue(std::string_view section, std::string_view key, int32_t& out) const {
  const Item* it = findItem(section, key);
  if (!it) return false;
  std::string_view v = trim(it->value);
  // from_chars takes no plus sign, so it is removed here, and "+-5" is refused because the rest
  // would otherwise read as -5.
  if (!v.empty() && v[0] == '+') {
    v.remove_prefix(1);
    if (!v.empty() && v[0] == '-') return false;
  }
  int32_t n = 0;
  const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole value must be a number that fits 32 bits: "12x", an empty value and 2147483648 all
  // fail, and `out` is then left untouched.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  out = n;
  return true;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = findSection(section);
  if (!s) {
    sections_.push_back(Section{{}, std::string(section), "[" + std::string(section) + "]", {}, {}});
    s = &sections_.back();
  }
  // The section exists by now, so a null result means only that the key is new.
  Item* it = findItem(section, key);
  if (!it) {
    s->items.push_back(Item{{}, std::string(key), {}, {}});
    it = &s->items.back();
  }
  it->value.assign(value);
  // The line is rebuilt because text() writes it and not the value. An existing item keeps the
  // spelling of its name and its leading comments, but loses its own spacing around "=".
  it->line = it->name + " = " + it->value;
}

void IniFile::setInt(std::string_view section, std::string_view key, int32_t value) {
  setValue(section, key, std::to_string(value));
}

std::string IniFile::text() const {
  std::string out;
  auto emit = [&](std::string_view line) { out.append(line).append(eol_); };

  const std::size_t pre = withoutTrailingBlanks(preamble_);
  for (std::size_t i = 0; i < pre; ++i) emit(preamble_[i]);
  if (pre > 0 && !sections_.empty()) emit("");

  std::vector<const Section*> sections;
  for (const Section& s : sections_) sections.push_back(&s);
  // Pointers are sorted, so the stored order does not change and this method can stay const.
  std::stable_sort(sections.begin(), sections.end(),
                   [](const Section* a, const Section* b) { return lessNoCase(a->name, b->name); });
  bool first = true;
  for (const Section* s : sections) {
    if (!first) emit("");
    first = false;
    for (const std::string& l : s->leading) emit(l);
    emit(s->header);
    std::vector<const Item*> items;
    for (const Item& it : s->items) items.push_back(&it);
    // The sort must be stable: items with the same name keep their order, so the one that lookups
    // find first is still first when the text is read again.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item* a, const Item* b) { return lessNoCase(a->name, b->name); });
    for (const Item* it : items) {
      for (const std::string& l : it->leading) emit(l);
      emit(it->line);
    }
    // Blank lines at the end of a section are left off because a separator is written before the
    // next one; kept, they would add up with each read and write.
    const std::size_t tail = withoutTrailingBlanks(s->tail);
    for (std::size_t i = 0; i < tail; ++i) emit(s->tail[i]);
  }
  // A text that starts with a byte-order mark loses it when read; when the first
  // line written happens to start with one, a mark of our own keeps that line whole.
  if (bom_ || out.compare(0, kBom.size(), kBom) == 0) out.insert(0, kBom);
  return out;
}

bool IniFile::writeFile(const std::string& path, std::string* error) const {
  return writeFileAtomically(path, text(), error);
}

}  // namespace dl
