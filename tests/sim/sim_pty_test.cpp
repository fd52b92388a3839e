// logger-sim as a program talks to it: through its pseudo-terminal, byte by byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "model/logger_models.h"
#include "tests/sim/sim_port.h"
#include "tests/support/sim_process.h"
#include "tools/logger-sim/sim_data.h"

namespace simtest {
namespace {

using dl::test::SimProcess;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Commands without a payload are two bytes long, the letter and its checksum, for example 69 97
// for 'i'.
const Bytes kInfo = frame('i'), kStatus = frame('s'), kVersion = frame('v'), kDownload = frame('d'), kQuit = frame('Q');

int recordsPerBlock(int model) { return dl::loggerModel(model)->blockRecords; }
int wordsPerRecord(int model) { return dl::loggerModel(model)->recordWords; }
// In bytes, counting the letter in front and the checksum behind the records. The tests with
// 202-byte blocks of 25 records have (202 - 2) / 25 = 8 bytes, or four words, per record.
std::size_t blockLength(int model) { return static_cast<std::size_t>(dl::downloadBlockLength(model)); }

// The configuration the simulator runs with for `args`, to know what it sends.
dl::SimConfig configFor(const std::vector<std::string>& args) {
  // The parser expects a main-style argument list, so a program name takes the first place. The
  // other pointers borrow from `args`, which outlives the call.
  std::vector<const char*> argv{"logger-sim"};
  for (const auto& a : args) argv.push_back(a.c_str());
  dl::SimConfig cfg;
  std::string error;
  EXPECT_TRUE(dl::parseSimArgs(static_cast<int>(argv.size()), argv.data(), cfg, error)) << error;
  return cfg;
}

// Checks one download block: letter, length, checksum, the records from `first`
// as the generator gives them, zero words past the served count.
void expectBlock(const Bytes& block, const dl::SimConfig& cfg, int first, int served, bool checksumOk = true) {
  const int n = recordsPerBlock(cfg.model), v = wordsPerRecord(cfg.model);
  // A fatal check because the code below indexes the block by position. It ends this helper, not
  // the test that called it.
  ASSERT_EQ(block.size(), blockLength(cfg.model));
  EXPECT_EQ(block[0], 'd');
  if (checksumOk)
    EXPECT_EQ(sum8(block.data(), block.size()), 0) << "block from record " << first;
  else
    EXPECT_NE(sum8(block.data(), block.size()), 0) << "block from record " << first;
  for (int r = 0; r < n; ++r) {
    const int index = first + r;
    // Zeros stand for padding unless the record is among those served.
    std::vector<int16_t> expected(static_cast<std::size_t>(v), 0);
    if (index < served) expected = dl::simRecordWords(cfg, index);
    for (int w = 0; w < v; ++w) {
      // The leading 1 skips the letter. With four words per record, record 2 word 1 starts at 1 +
      // (2 * 4 + 1) * 2 = 19.
      const std::size_t at = 1 + static_cast<std::size_t>((r * v + w) * 2);
      // Words come high byte first, and the cast restores the sign: FF FF is 65535 and becomes -1.
      const auto got = static_cast<int16_t>(block[at] << 8 | block[at + 1]);
      ASSERT_EQ(got, expected[static_cast<std::size_t>(w)])
          << "model " << cfg.model << " record " << index << " word " << w;
    }
  }
}

// Cuts the stream into whole blocks of `len` bytes, which must not be 0. A shorter tail is dropped
// without notice, so callers check the stream's length or the number of blocks themselves.
std::vector<Bytes> splitBlocks(const Bytes& stream, std::size_t len) {
  std::vector<Bytes> blocks;
  for (std::size_t at = 0; at + len <= stream.size(); at += len)
    blocks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                        stream.begin() + static_cast<std::ptrdiff_t>(at + len));
  return blocks;
}

TEST(SimReplies, InfoStatusAndVersionByteByByte) {
  SimProcess sim(
      {"--model", "98", "--id", "KX-007", "--start", "2000-01-01 00:01:00", "--interval", "10", "--records", "100"});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  ASSERT_TRUE(port.isOpen());
  port.send(kInfo);
  // The letter, the ID "KX-007" filled up with zeros to ten bytes, and the checksum. The first
  // eleven bytes sum to 0x1D0, so the last is 0x100 - 0xD0 = 0x30.
  EXPECT_EQ(toHex(port.readExactly(12)), toHex(hex("69 4B 58 2D 30 30 37 00 00 00 00 30")));
  port.send(kStatus);
  // After the letter come the start time in seconds since the beginning of 2000 (3C = 60), the
  // interval (0A = 10), the record count (64 = 100), the unit letter 'C' and the checksum.
  EXPECT_EQ(toHex(port.readExactly(11)), toHex(hex("73 00 00 00 3C 00 0A 00 64 43 A0")));
  port.send(kVersion);
  const Bytes v = port.readExactly(12);
  // Eleven characters of text and then the checksum: the characters sum to 656, which is 144
  // modulo 256, and 256 - 144 = 0x70.
  EXPECT_EQ(std::string(v.begin(), v.end()), std::string("v40363V1.05") + '\x70');
  // Several commands in one write are each answered, in order.
  port.send(Bytes{0x69, 0x97, 0x73, 0x8D});
  // 12 bytes of the 'i' reply and 11 of the 's' reply, so the second letter stands at index 12.
  const Bytes both = port.readExactly(23);
  ASSERT_EQ(both.size(), 23u);
  EXPECT_EQ(both[0], 'i');
  EXPECT_EQ(both[12], 's');
  // readExactly leaves surplus bytes unread, so this wait is what shows that nothing more was
  // sent.
  EXPECT_TRUE(port.readUntilQuiet(100ms).empty());
}

TEST(SimReplies, StatusFields) {
  struct Case {
    std::vector<std::string> args;
    const char* reply;  // without the checksum
  };
  // The cases reach the ends of the field ranges. Interval and count are 16 bits, high byte first:
  // 3600 is 0E 10, 32767 is 7F FF, -32768 is 80 00 and an interval of -1 is FF FF. The latest
  // start time, FF CE DD 7F, is above the signed 32-bit range, so the time must be treated as
  // unsigned.
  const Case cases[] = {
      {{}, "73 2D 85 79 10 00 3C 00 64 43"},
      {{"--unit", "F", "--interval", "3600", "--records", "32767"}, "73 2D 85 79 10 0E 10 7F FF 46"},
      {{"--records", "-32768", "--interval", "-1"}, "73 2D 85 79 10 FF FF 80 00 43"},
      {{"--records", "0", "--start", "2135-12-31 23:59:59", "--unit", "c"}, "73 FF CE DD 7F 00 3C 00 00 63"},
  };
  for (const Case& c : cases) {
    SimProcess sim(c.args);
    ASSERT_TRUE(sim.started());
    Port port(sim.device());
    port.send(kStatus);
    Bytes expected = hex(c.reply);
    expected.push_back(static_cast<uint8_t>(256 - sum8(expected.data(), expected.size())));
    EXPECT_EQ(toHex(port.readExactly(11)), toHex(expected)) << c.reply;
  }
}

TEST(SimDownload, EveryModelBlocksValuesAndPadding) {
  struct Case {
    int model, records;
  };
  // Record counts that end inside a block, exactly at its end, and within the first.
  const Case cases[] = {{96, 71}, {97, 60}, {97, 75}, {98, 36}, {99, 41}, {99, 7}};
  for (const Case& c : cases) {
    const std::vector<std::string> args{
        "--model", std::to_string(c.model), "--records", std::to_string(c.records), "--seed", "7", "--errors"};
    // Parsed from the same arguments as the running simulator gets, seed included, so the
    // generator yields the very records that should arrive.
    const dl::SimConfig cfg = configFor(args);
    SimProcess sim(args);
    ASSERT_TRUE(sim.started());
    Port port(sim.device());
    port.send(kDownload);
    const int n = recordsPerBlock(c.model);
    // Rounds up, since a partly filled block is sent whole. Model 96 has 35 records to a block, so
    // 71 records need (71 + 34) / 35 = 3 blocks, the last with one record and 34 of padding.
    const std::size_t blocks = static_cast<std::size_t>((c.records + n - 1) / n);
    const Bytes stream = port.readExactly(blocks * blockLength(c.model));
    ASSERT_EQ(stream.size(), blocks * blockLength(c.model)) << "model " << c.model;
    const auto split = splitBlocks(stream, blockLength(c.model));
    // Block b starts at record b * n; passing the total count lets expectBlock tell records from
    // padding in the last block.
    for (std::size_t b = 0; b < split.size(); ++b) expectBlock(split[b], cfg, static_cast<int>(b) * n, c.records);
    // Nothing follows the last block; "Q" after the stream is still answered.
    EXPECT_TRUE(port.readUntilQuiet(100ms).empty()) << "model " << c.model;
    port.send(kQuit);
    // The trailing blank belongs to toHex, which puts one after each byte.
    EXPECT_EQ(toHex(port.readExactly(2)), "51 AF ");
  }
}

TEST(SimDownload, NoRecordsMeansNoBlocks) {
  for (const char* records : {"0", "-5"}) {
    SimProcess sim({"--records", records});
    ASSERT_TRUE(sim.started());
    Port port(sim.device());
    port.send(kDownload);
    EXPECT_TRUE(port.readUntilQuiet(200ms).empty()) << records;
    // A reply to 'i' shows that the silence before it meant an empty download and not a simulator
    // that had stopped answering.
    port.send(kInfo);
    EXPECT_EQ(port.readExactly(12).size(), 12u) << records;
  }
}

// Pacing matters here: 2000 records make 80 blocks, and without the slow stream they could have
// been sent before the quit command is seen. One block is read first to be sure that the stream is
// running.
TEST(SimDownload, QuitStopsTheStreamAtABlockBoundary) {
  SimProcess sim({"--pace", "--records", "2000"});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  port.send(kDownload);
  const Bytes first = port.readExactly(202);
  ASSERT_EQ(first.size(), 202u);
  port.send(kQuit);
  // The quit reply counts only where it follows whole blocks, that is at length 202 * k + 2, so
  // the same two bytes inside block data do not end the wait. The length test also comes first to
  // keep the index valid on an empty buffer.
  const Bytes rest =
      port.readUntil([](const Bytes& b) { return b.size() % 202 == 2 && b[b.size() - 2] == 0x51 && b.back() == 0xAF; });
  ASSERT_GE(rest.size(), 2u);
  EXPECT_EQ(toHex(Bytes(rest.end() - 2, rest.end())), "51 AF ");
  // Whole blocks only before the quit reply, and far fewer than the 79 still to come.
  const std::size_t blockBytes = rest.size() - 2;
  EXPECT_EQ(blockBytes % 202, 0u);
  // Some blocks may already be under way when the command arrives, so a few are allowed.
  EXPECT_LE(blockBytes / 202, 10u);
  const auto cfg = configFor({"--records", "2000"});
  const auto blocks = splitBlocks(Bytes(rest.begin(), rest.end() - 2), 202);
  // Block 0 was read before the quit, so the first block in `rest` starts at record 25.
  for (std::size_t b = 0; b < blocks.size(); ++b) expectBlock(blocks[b], cfg, static_cast<int>(b + 1) * 25, 2000);
  // The stream does not resume.
  EXPECT_TRUE(port.readUntilQuiet(200ms).empty());
}

TEST(SimDownload, AnotherCommandAlsoEndsTheStream) {
  SimProcess sim({"--pace", "--records", "2000"});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  port.send(kDownload);
  ASSERT_EQ(port.readExactly(202).size(), 202u);
  port.send(kInfo);
  // The reply is looked for 12 bytes from the end, behind whole blocks. Testing the size first
  // keeps the unsigned subtraction from wrapping round on a short buffer.
  const Bytes rest = port.readUntil(
      [](const Bytes& b) { return b.size() >= 12 && (b.size() - 12) % 202 == 0 && b[b.size() - 12] == 'i'; });
  ASSERT_GE(rest.size(), 12u);
  EXPECT_EQ((rest.size() - 12) % 202, 0u);
  EXPECT_EQ(rest[rest.size() - 12], 'i');
}

TEST(SimSettings, IdCommandChangesTheId) {
  SimProcess sim({});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  // The ID field has a fixed ten bytes, with zeros after a shorter name. With letter and checksum
  // the frame is 12 bytes, and the simulator answers 'I' with the same frame.
  Bytes field{'N', 'E', 'W', '-', 'I', 'D', 0, 0, 0, 0};
  port.send(frame('I', field));
  EXPECT_EQ(toHex(port.readExactly(12)), toHex(frame('I', field)));
  port.send(kInfo);
  EXPECT_EQ(toHex(port.readExactly(12)), toHex(frame('i', field)));
  // The field is kept as sent, bytes after a NUL included.
  field = {'A', 'B', 0, 'X', 'Y', 'Z', '1', '2', '3', '4'};
  port.send(frame('I', field));
  EXPECT_EQ(port.readExactly(12).size(), 12u);
  port.send(kInfo);
  EXPECT_EQ(toHex(port.readExactly(12)), toHex(frame('i', field)));
  // The ID outlives the port being closed and opened again.
  port.close();
  Port again(sim.device());
  again.send(kInfo);
  EXPECT_EQ(toHex(again.readExactly(12)), toHex(frame('i', field)));
}

TEST(SimSettings, ClockCommandIsEchoed) {
  SimProcess sim({});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  // 43 is 'C', followed by four payload bytes. They sum to 0x157, so the checksum is 0x100 - 0x57
  // = 0xA9.
  port.send(hex("43 12 34 56 78 A9"));
  EXPECT_EQ(toHex(port.readExactly(6)), "43 12 34 56 78 A9 ");
}

TEST(SimFrames, BadChecksumsUnknownLettersAndBrokenFramesAreIgnored) {
  SimProcess sim({});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  // Wrong checksums, a letter that is no command, a checksum-less "I" frame.
  port.send(Bytes{0x69, 0x00, 0x73, 0x8C, 0x78, 0x88, 0x00, 0xFF});
  Bytes badId = frame('I', Bytes(10, 'A'));
  // Flipping the lowest bit shifts the sum by one, which leaves a frame of the right length with a
  // wrong checksum.
  badId.back() ^= 1;
  port.send(badId);
  EXPECT_TRUE(port.readUntilQuiet(200ms).empty());
  // Noise right before a valid command does not hide it.
  port.send(Bytes{0x69, 0x00, 0x69, 0x97});
  EXPECT_EQ(port.readExactly(12).size(), 12u);
  EXPECT_TRUE(port.readUntilQuiet(100ms).empty());
  // A frame split across writes is put together.
  port.send(Bytes{0x43, 0x12, 0x34});
  // This pause and the 400 ms one below bracket how long the simulator may wait for the rest of a
  // frame: after 30 ms the parts must still join, after 400 ms they must not.
  std::this_thread::sleep_for(30ms);
  port.send(Bytes{0x56, 0x78, 0xA9});
  EXPECT_EQ(toHex(port.readExactly(6)), "43 12 34 56 78 A9 ");
  // A frame left unfinished is given up, and does not swallow the next command.
  port.send(Bytes{0x43, 0x12, 0x34});
  std::this_thread::sleep_for(400ms);
  port.send(kVersion);
  const Bytes reply = port.readExactly(12);
  ASSERT_EQ(reply.size(), 12u) << toHex(reply);
  EXPECT_EQ(reply[0], 'v');
  EXPECT_TRUE(port.readUntilQuiet(100ms).empty());
}

TEST(SimFaults, BadChecksumBlock) {
  const std::vector<std::string> args{"--bad-checksum-block", "2"};
  const auto cfg = configFor(args);
  SimProcess sim(args);
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  port.send(kDownload);
  const auto blocks = splitBlocks(port.readExactly(4 * 202), 202);
  ASSERT_EQ(blocks.size(), 4u);
  // The option counts blocks from 1, so block 2 is index 1. Its records are still compared; the
  // checksum alone is expected to be wrong.
  for (int b = 0; b < 4; ++b) expectBlock(blocks[static_cast<std::size_t>(b)], cfg, b * 25, 100, b != 1);
  EXPECT_TRUE(port.readUntilQuiet(100ms).empty());
}

TEST(SimFaults, DroppedBlock) {
  const std::vector<std::string> args{"--drop-block", "2", "--model", "96", "--records", "140"};
  const auto cfg = configFor(args);
  SimProcess sim(args);
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  port.send(kDownload);
  // 140 records at 35 a block make four blocks, and one is left out. The later blocks keep their
  // own records, which is why the starts below are 0, 70 and 105.
  const auto blocks = splitBlocks(port.readExactly(3 * 212), 212);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_TRUE(port.readUntilQuiet(100ms).empty());
  expectBlock(blocks[0], cfg, 0, 140);
  expectBlock(blocks[1], cfg, 70, 140);
  expectBlock(blocks[2], cfg, 105, 140);
}

TEST(SimFaults, SilentAnswersNothing) {
  SimProcess sim({"--silent"});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  // Sent back to back without reading, since a reply to any of them would show up in the single
  // wait that follows.
  for (const Bytes& cmd : {kInfo, kStatus, kVersion, kDownload, kQuit, frame('C', Bytes(4, 1))}) port.send(cmd);
  EXPECT_TRUE(port.readUntilQuiet(300ms).empty());
}

TEST(SimFaults, StrayBytesBeforeEveryReplyAndBlock) {
  SimProcess sim({"--stray-bytes", "3", "--records", "30"});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  // Stray bytes must not be one of these letters, or a reader looking for the start of a reply
  // could take noise for it.
  const std::string replyLetters = "iIvsCcdSLQ";
  auto expectStray = [&](const Bytes& b) {
    ASSERT_EQ(b.size(), 3u);
    for (uint8_t x : b) EXPECT_EQ(replyLetters.find(static_cast<char>(x)), std::string::npos) << int(x);
  };
  port.send(kInfo);
  // Three stray bytes and then the 12-byte reply.
  Bytes got = port.readExactly(15);
  ASSERT_EQ(got.size(), 15u);
  expectStray(Bytes(got.begin(), got.begin() + 3));
  EXPECT_EQ(toHex(Bytes(got.begin() + 3, got.end())), toHex(frame('i', {'S', 'I', 'M', '-', '0', '0', '1', 0, 0, 0})));
  port.send(kDownload);
  // The stray bytes come before each block, not once per stream: 30 records give two blocks of 3 +
  // 202 = 205 bytes each.
  got = port.readExactly(2 * 205);
  ASSERT_EQ(got.size(), 410u);
  const auto cfg = configFor({"--records", "30"});
  for (int b = 0; b < 2; ++b) {
    const auto at = got.begin() + b * 205;
    expectStray(Bytes(at, at + 3));
    expectBlock(Bytes(at + 3, at + 205), cfg, b * 25, 30);
  }
  EXPECT_TRUE(port.readUntilQuiet(100ms).empty());
}

TEST(SimFaults, UnpluggedAfterSomeBlocks) {
  struct Case {
    const char* after;
    const char* records;
    std::size_t blocks;
  };
  // In a longer stream, at its very end, and before the first block.
  const Case cases[] = {{"2", "100", 2}, {"2", "50", 2}, {"0", "100", 0}};
  for (const Case& c : cases) {
    SimProcess sim({"--unplug-after", c.after, "--records", c.records});
    ASSERT_TRUE(sim.started());
    Port port(sim.device());
    port.send(kDownload);
    // For the case with no blocks this asks for 0 bytes and returns at once; the silence check
    // below then covers the download as well.
    EXPECT_EQ(port.readExactly(c.blocks * 202).size(), c.blocks * 202u) << c.after << " " << c.records;
    port.send(kQuit);
    port.send(kInfo);
    EXPECT_TRUE(port.readUntilQuiet(200ms).empty()) << c.after << " " << c.records;
    // Still dead after the port is opened again.
    port.close();
    Port again(sim.device());
    again.send(kInfo);
    EXPECT_TRUE(again.readUntilQuiet(200ms).empty()) << c.after << " " << c.records;
  }
}

TEST(SimFaults, ReplyDelay) {
  SimProcess sim({"--reply-delay", "400"});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  port.send(kInfo);
  // 200 ms ends well inside the 400 ms delay. Nothing is consumed by this empty read, so the next
  // one gets the reply from its first byte.
  EXPECT_TRUE(port.readExactly(1, 200ms).empty());
  EXPECT_EQ(port.readExactly(12, 2000ms).size(), 12u);
  // The stream waits once, then its blocks follow back to back.
  port.send(kDownload);
  EXPECT_TRUE(port.readExactly(1, 200ms).empty());
  EXPECT_EQ(port.readExactly(4 * 202, 2000ms).size(), 4 * 202u);
}

TEST(SimFaults, PacedStreamTakesItsWireTime) {
  SimProcess sim({"--pace", "--records", "75"});
  ASSERT_TRUE(sim.started());
  Port port(sim.device());
  // Taken before the command is sent, so that the measured time covers the whole stream.
  const auto begin = Clock::now();
  port.send(kDownload);
  const Bytes stream = port.readExactly(3 * 202, 5000ms);
  const auto took = Clock::now() - begin;
  ASSERT_EQ(stream.size(), 3 * 202u);
  // 606 bytes at 1920 bytes a second: at least 315 ms on the wire.
  EXPECT_GE(took, 310ms);
}

TEST(SimPort, SurvivesTheSlaveBeingClosedAndOpenedAgain) {
  SimProcess sim({"--records", "1000"});
  ASSERT_TRUE(sim.started());
  for (int round = 0; round < 5; ++round) {
    // Each round opens and closes its own Port. Opening discards unread input, so what round 2
    // leaves behind should not be taken for the reply in round 3.
    Port port(sim.device());
    ASSERT_TRUE(port.isOpen()) << round;
    port.send(kInfo);
    EXPECT_EQ(port.readExactly(12).size(), 12u) << round;
    if (round == 2) {
      // Closed in the middle of a long stream.
      port.send(kDownload);
      EXPECT_EQ(port.readExactly(202).size(), 202u);
    }
  }
  // Closed mid-stream without reading; after a moment, a fresh open sees only
  // the answer to its own command.
  {
    // The inner scope makes the destructor close the port while the download is still under way.
    Port port(sim.device());
    port.send(kDownload);
    std::this_thread::sleep_for(20ms);
  }
  // Gives the simulator time to deal with the closed port before the new one opens and discards
  // its input.
  std::this_thread::sleep_for(300ms);
  Port port(sim.device());
  port.send(kInfo);
  const Bytes got = port.readExactly(12);
  ASSERT_EQ(got.size(), 12u) << toHex(got);
  EXPECT_EQ(got[0], 'i');
  EXPECT_TRUE(port.readUntilQuiet(100ms).empty());
}

TEST(SimProgram, LinkIsMadeAndRemovedAndSignalsEndItCleanly) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char dir[] = "/tmp/logger-sim-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string link = std::string(dir) + "/logger";
  // Each signal gets a fresh simulator at the same link path, so the second round also depends on
  // the first having removed its link.
  for (int sig : {SIGTERM, SIGINT}) {
    SimProcess sim({"--link", link});
    ASSERT_TRUE(sim.started());
    char target[256] = {};
    // readlink adds no terminator. The zeroed array and the size less one keep `target` a valid
    // string.
    ASSERT_GT(readlink(link.c_str(), target, sizeof(target) - 1), 0);
    EXPECT_EQ(std::string(target), sim.device());
    {
      Port port(link);
      port.send(kInfo);
      EXPECT_EQ(port.readExactly(12).size(), 12u);
    }
    EXPECT_EQ(sim.stop(sig), 0);
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and also fail for a leftover link whose
    // target has gone.
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "link left behind";
  }
  // A file in the way is not replaced.
  const std::string file = std::string(dir) + "/file";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  SimProcess blocked({"--link", file});
  EXPECT_FALSE(blocked.started());
  // The simulator ends by itself with status 1 when the link cannot be made, and stop reports that
  // status.
  EXPECT_EQ(blocked.stop(SIGTERM), 1);
  // rmdir removes an empty directory only, so the file has to go first.
  unlink(file.c_str());
  rmdir(dir);
}

TEST(SimProgram, UsageErrorExitsWithTwo) {
  SimProcess sim({"--model", "42"});
  EXPECT_FALSE(sim.started());
  // Status 2 marks a refused argument, distinct from the 1 for a link that could not be made.
  EXPECT_EQ(sim.stop(SIGTERM), 2);
}

}  // namespace
}  // namespace simtest
