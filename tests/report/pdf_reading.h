// Reading a PDF back from outside, as a person's tools see it: the page count and
// size from pdfinfo, the text of pages from pdftotext (runs of spaces made one).
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace dl::test {

inline QString runTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("<%1 failed>").arg(tool);
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfInfo(const QString& path) { return runTool(QStringLiteral("pdfinfo"), {path}); }

// The page count; -1 when the file cannot be read as a PDF.
inline int pdfPages(const QString& path) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(pdfInfo(path));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Text of pages first..last (all pages when 0), lines kept in place.
inline QString pdfText(const QString& path, int first = 0, int last = 0) {
  QStringList args{QStringLiteral("-layout")};
  if (first > 0) args << QStringLiteral("-f") << QString::number(first);
  if (last > 0) args << QStringLiteral("-l") << QString::number(last);
  args << path << QStringLiteral("-");
  QString text = runTool(QStringLiteral("pdftotext"), args);
  text.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
  return text;
}

// The page's lines, each trimmed, the empty ones left out.
inline QStringList pdfLines(const QString& path, int page) {
  QStringList lines;
  for (const QString& line : pdfText(path, page, page).split(QLatin1Char('\n'))) {
    const QString t = line.trimmed();
    if (!t.isEmpty() && t != QLatin1String("\f")) lines << t;
  }
  return lines;
}

}  // namespace dl::test
