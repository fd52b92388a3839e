// A small INI reader and writer for the settings file.
//
// Sections are "[name]" lines, items "name = value" lines; names compare without
// regard to ASCII letter case, values are kept raw (trimmed of surrounding blanks,
// never unquoted). Everything else of the file is kept for the write-back: comments
// (";" or "#"), unknown sections and items, lines of any other form, a UTF-8
// byte-order mark and the file's line ends. When written, sections and the items of
// each section come out sorted by name; a comment block directly above a section
// or item travels with it, and sections are separated by one blank line. Items
// that were not changed keep their line exactly as read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/whole_file.h"

namespace dl {

// Settings files larger than this are not read (they cannot be ours).
constexpr std::size_t kIniFileMaxBytes = 1 << 20;

class IniFile {
 public:
  // Reads a file into the object, replacing its content. False when the file is
  // missing or cannot be read (no regular file, a read error, over
  // kIniFileMaxBytes), with the reason in *error if given.
  bool readFile(const std::string& path, FileReadError* error = nullptr);
  // Takes the text of a file.
  void parse(std::string_view text);

  int sectionCount() const { return static_cast<int>(sections_.size()); }
  // Items of a section; 0 when it is absent or empty.
  int itemCount(std::string_view section) const;
  // The raw value of an item, or nullptr when there is none. Valid until the
  // object next changes.
  const std::string* value(std::string_view section, std::string_view key) const;
  // The item as a decimal integer (optional sign, nothing else but surrounding
  // blanks, within 32 bits). False, leaving `out` alone, when the item is missing
  // or holds anything else.
  bool intValue(std::string_view section, std::string_view key, int32_t& out) const;
  // Sets an item's value, adding the item (and its section) when missing.
  void setInt(std::string_view section, std::string_view key, int32_t value);
  void setValue(std::string_view section, std::string_view key, std::string_view value);

  // The file text, sorted as described above.
  std::string text() const;
  // Replaces the file with text() atomically. False with a reason in *error on failure.
  bool writeFile(const std::string& path, std::string* error) const;

 private:
  struct Item {
    std::vector<std::string> leading;  // comment and blank lines above the item
    std::string name;
    std::string value;
    std::string line;  // the line as read, or as rebuilt by a put
  };
  struct Section {
    std::vector<std::string> leading;  // the comment block directly above the header
    std::string name;
    std::string header;  // the header line as read
    std::vector<Item> items;
    std::vector<std::string> tail;  // lines after the last item
  };

  Section* findSection(std::string_view name);
  const Section* findSection(std::string_view name) const;
  Item* findItem(std::string_view section, std::string_view key);
  const Item* findItem(std::string_view section, std::string_view key) const;

  std::vector<std::string> preamble_;  // lines above the first section, kept on top
  std::vector<Section> sections_;      // in the order read; each name once
  bool bom_ = false;
  std::string eol_ = "\n";
};

}  // namespace dl
