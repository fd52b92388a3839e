#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/support/scratch_files.h"

namespace dl {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::ScratchDir;
using test::writeText;

std::size_t entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// Writing through a link replaces the file it leads to; the link stays a link.
TEST(AtomicFile, WritesThroughSymbolicLinks) {
  struct Case {
    const char* name;
    const char* link;    // relative to the scratch folder
    const char* target;  // what the link holds
    const char* real;    // the file that must get the content
  };
  const Case cases[] = {
      {"absolute link", "abs.txt", "", "data/real.txt"},
      {"relative link into a folder", "rel.txt", "data/real.txt", "data/real.txt"},
      {"link in a folder, relative to that folder", "data/inner.txt", "real.txt", "data/real.txt"},
      {"chain of links", "chain.txt", "rel.txt", "data/real.txt"},
      {"link to a file not there yet", "dangling.txt", "data/new.txt", "data/new.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    fs::create_directory(dir.path() / "data");
    const std::string real = dir.file("data/real.txt");
    writeText(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink("data/real.txt", dir.path() / "rel.txt");
    const std::string link = dir.file(c.link);
    if (!fs::is_symlink(fs::symlink_status(link)))
      fs::create_symlink(*c.target ? fs::path(c.target) : fs::path(real), link);

    std::string error;
    ASSERT_TRUE(writeFileAtomically(link, "new content", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(readText(dir.file(c.real)), "new content");
    EXPECT_EQ(readText(link), "new content");
    if (std::string(c.real) == "data/real.txt") {
      struct stat st {};
      ASSERT_EQ(::stat(real.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u);  // the target's own permissions
    }
    // No temporary left beside the link or the target: real.txt, and the new file
    // or the link when they are in that folder.
    const std::size_t expected =
        1 + (std::string(c.real) != "data/real.txt") + (std::string(c.link).rfind("data/", 0) == 0);
    EXPECT_EQ(entries(dir.path() / "data"), expected);
  }
}

TEST(AtomicFile, RefusesWhatIsNoRegularFile) {
  ScratchDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.file("folder");
  fs::create_directory(folder);
  const std::string loop = dir.file("loop");
  fs::create_symlink("loop", loop);
  const std::string toFifo = dir.file("to-pipe");
  fs::create_symlink("pipe", toFifo);
  for (const std::string& path : {fifo, folder, loop, toFifo}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(path, "x", &error));
    EXPECT_NE(error.find("cannot write " + path + ": "), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(toFifo)));
  EXPECT_EQ(entries(dir.path()), 4u);
}

// Written piece by piece, the file that was there stays what it was until the
// commit, and a writer given up leaves it so, with nothing beside it.
TEST(AtomicFileWriter, ReplacesTheFileOnlyWhenCommitted) {
  ScratchDir dir;
  const std::string path = dir.file("export.txt");
  writeText(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  {
    AtomicFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, &error)) << error;
    EXPECT_TRUE(writer.write("first, "));
    EXPECT_TRUE(writer.write("second"));
    EXPECT_EQ(readText(path), "old");
    EXPECT_EQ(entries(dir.path()), 2u);  // the file and the temporary one
  }
  EXPECT_EQ(readText(path), "old");
  EXPECT_EQ(entries(dir.path()), 1u);

  AtomicFileWriter writer;
  std::string error;
  ASSERT_TRUE(writer.open(path, &error)) << error;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(writer.write("0123456789"));
  ASSERT_TRUE(writer.commit(&error)) << error;
  EXPECT_EQ(readText(path).size(), 10000u);
  EXPECT_EQ(readText(path).substr(9990), "0123456789");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(entries(dir.path()), 1u);
}

// A piece the disk does not take (here a file-size limit, which binds root too)
// fails the commit with the system's reason and leaves the old file.
TEST(AtomicFileWriter, AFailedWriteLeavesTheOldFile) {
  ScratchDir dir;
  const std::string path = dir.file("export.txt");
  writeText(path, "old");
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  AtomicFileWriter writer;
  std::string error;
  ASSERT_TRUE(writer.open(path, &error)) << error;
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = writer.write(std::string(8192, 'x'));
  EXPECT_FALSE(writer.write("more"));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(written);
  EXPECT_FALSE(writer.commit(&error));
  EXPECT_EQ(error, "cannot write " + path + ": File too large");
  EXPECT_EQ(readText(path), "old");
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(AtomicFileWriter, RefusesWhatIsNoRegularFile) {
  ScratchDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  AtomicFileWriter writer;
  std::string error;
  EXPECT_FALSE(writer.open(fifo, &error));
  EXPECT_EQ(error, "cannot write " + fifo + ": not a regular file");
  EXPECT_FALSE(writer.write("x"));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(entries(dir.path()), 1u);
}

}  // namespace
}  // namespace dl
