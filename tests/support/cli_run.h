// The command-line tool run as a user runs it, through the shell or as a child
// process, and the lines of what it printed.
#pragma once

#include <sys/wait.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/scratch_files.h"

namespace dl::test {

// How a run ended: the exit status (negative when the tool did not exit by itself)
// and what it wrote to standard output and standard error.
struct CliRun {
  int status = -1;
  std::string out, err;
};

// `s` as one word of a shell command, whatever it holds.
inline std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `program --settings SETTINGS ARGS...` through the shell, its standard output
// and error caught in the files "stdout" and "stderr" of `dir`. `prefix` goes before
// the program (an environment for it). The status is -1 when the tool was killed.
inline CliRun runWithSettings(const std::string& program, const std::string& settings,
                              const std::vector<std::string>& args, const ScratchDir& dir,
                              const std::string& prefix = "") {
  std::string cmd = prefix + shellQuoted(program) + " --settings " + shellQuoted(settings);
  for (const std::string& a : args) cmd += " " + shellQuoted(a);
  cmd += " >" + shellQuoted(dir.file("stdout")) + " 2>" + shellQuoted(dir.file("stderr"));
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(dir.file("stdout")), readText(dir.file("stderr"))};
}

// Runs `program ARGS...` as a child process in `env`, with its standard input
// closed, for up to 30 s. The status is -1 when it did not finish in time (it is
// killed), -2 when it crashed.
inline CliRun runProcess(const QString& program, const QStringList& args,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  p.closeWriteChannel();
  CliRun r;
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

// The lines of `text`, without their line ends ("\n" or "\r\n"); a last line
// without an end counts too.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> v;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    v.push_back(l);
    at = end + 1;
  }
  return v;
}

// `text` without its second line: a data file but for the date it was written.
inline std::string withoutLine2(const std::string& text) {
  const std::size_t first = text.find('\n');
  return text.substr(0, first + 1) + text.substr(text.find('\n', first + 1) + 1);
}

}  // namespace dl::test
