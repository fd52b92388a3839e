// Reads back what a workbook holds, through Python's zipfile and XML reader, for
// tests of the workbooks the program writes. The test target defines DL_PYTHON.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_files.h"

namespace dl::test {

// Lists what a workbook holds, one tab-separated line per item:
//   sheet NAME                         in workbook order
//   pane SHEET ySplit xSplit state     a sheet's split
//   cell SHEET!REF KIND VALUE FORMAT BOLD FONT-RGB FILL-RGB
// KIND is number, string or blank; strings are resolved whether shared or inline.
inline constexpr const char* kWorkbookLister = R"PY(
import sys, zipfile
import xml.etree.ElementTree as ET
sys.stdout.reconfigure(encoding='utf-8')
M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
z = zipfile.ZipFile(sys.argv[1])
xml = lambda name: ET.fromstring(z.read(name))
targets = {r.get('Id'): r.get('Target') for r in xml('xl/_rels/workbook.xml.rels')}
text = lambda e: ''.join(t.text or '' for t in e.iter(M + 't'))
shared = [text(si) for si in xml('xl/sharedStrings.xml').findall(M + 'si')] \
    if 'xl/sharedStrings.xml' in z.namelist() else []
styles = xml('xl/styles.xml')
formats = {0: 'General', 1: '0', 2: '0.00'}
for f in styles.iter(M + 'numFmt'):
    formats[int(f.get('numFmtId'))] = f.get('formatCode')
fonts = styles.find(M + 'fonts').findall(M + 'font')
fills = styles.find(M + 'fills').findall(M + 'fill')
xfs = styles.find(M + 'cellXfs').findall(M + 'xf')
def rgb(e):
    return e.get('rgb') if e is not None and e.get('rgb') else '-'
def style(i):
    xf = xfs[i]
    font = fonts[int(xf.get('fontId', 0))]
    fill = fills[int(xf.get('fillId', 0))]
    pattern = fill.find(M + 'patternFill')
    solid = pattern is not None and pattern.get('patternType') == 'solid'
    return [formats.get(int(xf.get('numFmtId', 0)), '?'),
            'bold' if font.find(M + 'b') is not None else 'plain',
            rgb(font.find(M + 'color')),
            rgb(pattern.find(M + 'fgColor')) if solid else '-']
for s in xml('xl/workbook.xml').find(M + 'sheets'):
    name = s.get('name')
    print('sheet\t' + name)
    ws = xml('xl/' + targets[s.get(R + 'id')])
    for pane in ws.iter(M + 'pane'):
        print('\t'.join(['pane', name, pane.get('ySplit', '0'), pane.get('xSplit', '0'), str(pane.get('state'))]))
    for c in ws.iter(M + 'c'):
        t = c.get('t', 'n')
        v = c.find(M + 'v')
        if t == 's':
            kind, value = 'string', shared[int(v.text)]
        elif t in ('inlineStr', 'str'):
            kind, value = 'string', text(c)
        elif v is not None:
            kind, value = 'number', v.text
        else:
            kind, value = 'blank', ''
        print('\t'.join(['cell', name + '!' + c.get('r'), kind, value] + style(int(c.get('s', 0)))))
)PY";

struct Cell {
  std::string kind;  // number, string, blank
  std::string value;
  std::string format;
  bool bold = false;
  std::string font;  // ARGB or "-"
  std::string fill;  // ARGB of a solid fill or "-"

  double number() const { return std::stod(value); }
};

struct Workbook {
  std::vector<std::string> sheets;
  std::map<std::string, std::string> panes;  // sheet -> "ySplit xSplit state"
  std::map<std::string, Cell> cells;         // "Sheet!A1" -> cell

  bool has(const std::string& ref) const { return cells.count(ref) != 0; }
  const Cell& at(const std::string& ref) const {
    static const Cell none{"absent", "", "", false, "", ""};
    const auto it = cells.find(ref);
    return it == cells.end() ? none : it->second;
  }
};

inline std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// Reads the workbook at `path` through the lister; fails the test when it is not
// a workbook the lister can read (a broken zip or XML).
inline Workbook readWorkbook(const ScratchDir& dir, const std::string& path) {
  const std::string lister = dir.file("list_workbook.py");
  writeText(lister, kWorkbookLister);
  const std::string command = std::string("'") + DL_PYTHON + "' '" + lister + "' '" + path + "' 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string output;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  const int status = ::pclose(p);
  Workbook wb;
  if (status != 0) {
    ADD_FAILURE() << "the workbook could not be read:\n" << output;
    return wb;
  }
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = splitTabs(line);
    if (f[0] == "sheet" && f.size() == 2) {
      wb.sheets.push_back(f[1]);
    } else if (f[0] == "pane" && f.size() == 5) {
      wb.panes[f[1]] = f[2] + " " + f[3] + " " + f[4];
    } else if (f[0] == "cell" && f.size() == 8) {
      wb.cells[f[1]] = Cell{f[2], f[3], f[4], f[5] == "bold", f[6], f[7]};
    } else {
      ADD_FAILURE() << "unexpected lister line: " << line;
    }
  }
  return wb;
}

}  // namespace dl::test
