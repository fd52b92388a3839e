// The session: the data-loss question before anything replaces unsaved records,
// Clear, Open and Save with their reports, and the link's reports turned into what
// the user sees.
#include "session/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/logger_clock.h"
#include "tests/support/scratch_files.h"
#include "tests/link/link_test_support.h"
#include "tests/support/recording_session_view.h"

namespace dl {
namespace {

using test::RecordingSessionView;

// Drives a Session through its public calls and checks both its state and what it tells its view.
// The view writes each call down as a line of text, so a test compares the whole list from take()
// where order and completeness matter, and asks saw() where one line is enough. Questions are
// answered from view.answers, which a test fills before the command that asks. The first fixture
// plays the link by calling the session's report methods directly; the second joins a real Link to
// a fake serial port and moves it on with tick(). Setup steps end with take(), so that their own
// lines do not show up in the list under test.
const std::string kExample = std::string(DL_FIXTURES) + "/example_97_celsius.txt";
const std::string kDataLossStatus = "status red WARNING: Data is not store !";
const std::string kDataLossQuestion = "ask [Warning!] The Data will be cleared! Are you Sure?";

// Builds a recording whose values tell the records apart: record n has clock 60 * n and air
// temperature 700 + n, so record 2 is 702 at clock 120. The other channels stay 0.
Recording downloaded(int records) {
  LoggerDescription d;
  d.model = 97;
  d.id = "KX-007";
  d.announcedCount = records;
  d.version = "40362V1.05";
  RecordingBuilder b(d);
  for (int n = 0; n < records; ++n) {
    ChannelReadings r{};
    r[AirTemp] = 700 + n;
    b.append(60 * n, r);
  }
  return b.finish();
}

class SessionTest : public ::testing::Test {
 protected:
  // The view comes before the session, which is constructed with it; members are initialised in
  // the order they are declared.
  RecordingSessionView view;
  Session session{view, DateOrder::YearMonthDay};
  test::ScratchDir dir;

  // A download arrives, as the link reports it.
  void receiveDownload(int records = 3) {
    // recordsReceived() leaves the session with unsaved records, the state that makes the commands
    // ask. The lines it causes are dropped, so a test that wants to see them calls
    // recordsReceived() itself.
    session.recordsReceived(downloaded(records));
    view.take();
  }
};

// Compares addresses, not contents: the view must look at the session's own recording, before any
// download as well as after one.
TEST_F(SessionTest, TheViewsShowTheSessionsOwnRecording) {
  EXPECT_EQ(view.shown, &session.recording());
  receiveDownload();
  EXPECT_EQ(view.shown, &session.recording());
  EXPECT_EQ(view.shown->size(), 3);
}

// clear() is the bare action and asks nothing; the question belongs to clearCommand().
TEST_F(SessionTest, ClearEmptiesTheRecordingAndEveryView) {
  ASSERT_EQ(session.openFile(kExample), DataFileOutcome::Ok);
  view.take();
  session.clear();
  EXPECT_EQ(session.recording().size(), 0);
  // An empty recording falls back to model 99, which is why the list below starts with that panel.
  EXPECT_EQ(session.recording().model(), 99);
  EXPECT_EQ(session.source(), RecordingSource::None);
  EXPECT_FALSE(session.unsaved());
  // The file's name goes with its records, and the description is shown again
  // (empty), so that neither box keeps what is no longer there.
  EXPECT_EQ(session.sourceName(), "");
  // The blank after "none" is the separator before the name, which is empty now.
  EXPECT_EQ(view.take(), (std::vector<std::string>{"panel 99", "unit C", "source none ", "description", "scaling",
                                                   "chart rescaled", "table blank"}));
}

TEST_F(SessionTest, TheClearCommandLeavesNoWarningOnTheStatusLine) {
  // Answered yes, the red data-loss warning the question left goes with the records;
  // answered no, it stays, for the records are still unsaved.
  receiveDownload();
  view.answers = {false};
  session.clearCommand();
  // The question is preceded by this warning on the status line, and the answer no leaves both the
  // warning and the records in place.
  EXPECT_EQ(view.statusText, "WARNING: Data is not store !");
  EXPECT_EQ(session.recording().size(), 3);

  view.answers = {true};
  session.clearCommand();
  EXPECT_EQ(session.recording().size(), 0);
  EXPECT_EQ(view.statusText, "");
  EXPECT_EQ(view.statusColour, kColourBlue);

  // Without a question (nothing unsaved) the status line is emptied too.
  session.linkMessage("Download OK!", kColourBlue);
  session.clearCommand();
  EXPECT_EQ(view.statusText, "");
}

TEST_F(SessionTest, UnsavedRecordsAreOnlyDiscardedWhenTheUserAgrees) {
  // Nothing unsaved: no question.
  session.clearCommand();
  EXPECT_FALSE(view.saw(kDataLossQuestion));

  receiveDownload();
  EXPECT_TRUE(session.unsaved());
  view.answers = {false};
  session.clearCommand();
  // The whole list is compared, so a refused command must have sent the view the warning and the
  // question and nothing more.
  EXPECT_EQ(view.take(), (std::vector<std::string>{kDataLossStatus, kDataLossQuestion}));
  EXPECT_EQ(session.recording().size(), 3);
  EXPECT_TRUE(session.unsaved());

  view.answers = {true};
  session.clearCommand();
  EXPECT_EQ(session.recording().size(), 0);
  EXPECT_FALSE(session.unsaved());
}

// Saving lifts the unsaved mark but keeps the records, so the command that follows has something
// to clear and still does not ask.
TEST_F(SessionTest, ASavedDownloadNeedsNoQuestion) {
  receiveDownload();
  ASSERT_TRUE(session.saveFile(dir.file("saved.txt")));
  EXPECT_FALSE(session.unsaved());
  session.clearCommand();
  EXPECT_FALSE(view.saw(kDataLossQuestion));
  EXPECT_EQ(session.recording().size(), 0);
}

TEST_F(SessionTest, OpenShowsTheFileAndReportsSuccess) {
  receiveDownload();  // an unsaved download is replaced without a question
  // openFile() itself never asks here; it replaces the download and takes over the file's path as
  // the source name.
  EXPECT_EQ(session.openFile(kExample), DataFileOutcome::Ok);
  EXPECT_EQ(session.recording().size(), 3);
  EXPECT_EQ(session.recording().description().id, "ROOM-12");
  EXPECT_EQ(session.source(), RecordingSource::File);
  EXPECT_EQ(session.sourceName(), kExample);
  // The records stand in a file already, so discarding them needs no question.
  EXPECT_FALSE(session.unsaved());
  EXPECT_EQ(view.take(),
            (std::vector<std::string>{"panel 97", "unit C", "status blue File Open OK.", "source present " + kExample,
                                      "description", "scaling", "chart rescaled", "table filled"}));
}

// A file that announces more records than it holds is still taken over: the session keeps the
// records that were read, and reports the failure on the status line and in a popup.
TEST_F(SessionTest, OpenOfAShortFileShowsWhatWasReadAndSaysItFailed) {
  const std::string path = dir.file("short.txt");
  std::string text = test::readText(kExample);
  // The old and the new text both have 16 characters, so nothing after them moves. The file now
  // announces 5 records and holds 3. Should the fixture lack this text, replace() would throw on
  // the position npos.
  text.replace(text.find("Total_Records= 3"), 16, "Total_Records= 5");
  test::writeText(path, text);
  EXPECT_EQ(session.openFile(path), DataFileOutcome::CountMismatch);
  EXPECT_EQ(session.recording().size(), 3);
  EXPECT_EQ(session.source(), RecordingSource::File);
  EXPECT_TRUE(view.saw("status red File Open Error! "));
  EXPECT_TRUE(view.saw("message [File Open Error! ] " + path));
  EXPECT_TRUE(view.saw("table filled"));
}

// One unreadable value costs that value and not the file: the record stays, with an error reading
// in the place of the number.
TEST_F(SessionTest, OpenOfAFileWithUnreadableValuesShowsItAndSaysWhy) {
  const std::string path = dir.file("damaged.txt");
  std::string text = test::readText(kExample);
  // The blank after abc keeps the width of four characters, so the columns that follow stay where
  // they were.
  text.replace(text.find("48.0"), 4, "abc ");
  test::writeText(path, text);
  EXPECT_EQ(session.openFile(path), DataFileOutcome::PartlyUnreadable);
  EXPECT_EQ(session.recording().size(), 3);
  // The damaged value is the humidity of record 1, the second one counted from 0.
  EXPECT_TRUE(isErrorReading(session.recording().reading(Humidity, 1)));
  EXPECT_TRUE(view.saw("status red File Open Error! "));
  EXPECT_TRUE(view.saw("message [File Open Error! ] " + path));
  // The popup's detail must name both the reason and the place in the file.
  EXPECT_NE(view.lastDetail.find("not a number"), std::string::npos) << view.lastDetail;
  EXPECT_NE(view.lastDetail.find("line 8"), std::string::npos) << view.lastDetail;
}

// In contrast to a damaged data file, a path that yields no records at all must change nothing.
// The cases run one after another on the same session, so the download has to survive each of
// them.
TEST_F(SessionTest, OpenOfWhatIsNoDataFileLeavesTheRecordingAsItWas) {
  receiveDownload();
  const std::string notData = dir.file("notes.txt");
  test::writeText(notData, "shopping list\r\n");
  struct Case {
    std::string path;
    DataFileOutcome outcome;
  };
  for (const Case& c :
       {Case{notData, DataFileOutcome::NotDataFile}, Case{dir.file("missing.txt"), DataFileOutcome::CannotRead},
        Case{dir.path().string(), DataFileOutcome::CannotRead}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(session.openFile(c.path), c.outcome);
    // Just the popup: no status text, no panel and no redraw.
    EXPECT_EQ(view.take(), (std::vector<std::string>{"message [File Open Error! ] " + c.path}));
    EXPECT_FALSE(view.lastDetail.empty());  // the reason goes with the popup
    EXPECT_EQ(session.recording().size(), 3);
    // Still the download, and below still unsaved, so a failed opening cannot lose the question
    // that guards these records.
    EXPECT_EQ(session.source(), RecordingSource::Logger);
    EXPECT_TRUE(session.unsaved());
  }
}

TEST_F(SessionTest, SaveWritesTheFileTakesItsNameAndReports) {
  receiveDownload();
  const std::string path = dir.file("room.txt");
  ASSERT_TRUE(session.saveFile(path));
  EXPECT_EQ(session.sourceName(), path);
  // Saving also shows source, description, chart and table again, because the recording now goes
  // by the name of the file.
  EXPECT_EQ(view.take(),
            (std::vector<std::string>{"source present " + path, "description", "status blue Save file completed.",
                                      "chart rescaled", "table filled"}));
  // What was saved reads back as the same records.
  Session other(view, DateOrder::YearMonthDay);
  ASSERT_EQ(other.openFile(path), DataFileOutcome::Ok);
  ASSERT_EQ(other.recording().size(), 3);
  // Record 2 of the download: 700 + 2, at clock 60 * 2.
  EXPECT_EQ(other.recording().reading(AirTemp, 2), 702);
  EXPECT_EQ(other.recording().clock(2), 120);
}

TEST_F(SessionTest, SaveThatCannotBeWrittenKeepsTheNameAndTheUnsavedState) {
  receiveDownload();
  // Taken before the attempt, so the check does not depend on what a download is called.
  const std::string before = session.sourceName();
  EXPECT_FALSE(session.saveFile(dir.path().string()));  // a folder is in the way
  EXPECT_EQ(view.take(), (std::vector<std::string>{"message [File Open Error! ] " + dir.path().string()}));
  EXPECT_EQ(session.sourceName(), before);
  EXPECT_TRUE(session.unsaved());
}

// A success ends with the status line alone; each of the three failures adds a popup with the same
// text. In both cases the progress display is hidden first.
TEST_F(SessionTest, ConversationOutcomesReachTheStatusLineAndFailuresAPopup) {
  session.conversationStarted("Connecting ....");
  session.conversationProgress("Connecting .");
  session.downloadProgress(35, 60);
  session.conversationEnded(LinkOutcome::DownloadOk, "Download OK!");
  EXPECT_EQ(view.take(), (std::vector<std::string>{"progress Connecting ....", "progress text Connecting .",
                                                   "downloaded 35/60", "progress hidden", "status blue Download OK!"}));
  for (LinkOutcome failure : {LinkOutcome::CannotConnect, LinkOutcome::DownloadFailed, LinkOutcome::SettingFailed}) {
    // Called without a conversation having been started, which the session accepts: it reports the
    // end in the same way.
    session.conversationEnded(failure, "It failed!");
    EXPECT_EQ(view.take(),
              (std::vector<std::string>{"progress hidden", "status red It failed!", "message [Warning!] It failed!"}));
  }
}

// The letter picks what is shown, since the description passed is the same each time: i shows the
// id, s the unit and v the panel of the model.
TEST_F(SessionTest, EachReplyShowsWhatItTold) {
  LoggerDescription d;
  d.id = "KX-007";
  d.unit = 'F';
  d.model = 98;
  session.loggerReplied('i', d);
  session.loggerReplied('s', d);
  session.loggerReplied('v', d);
  EXPECT_EQ(view.take(), (std::vector<std::string>{"id box KX-007", "unit F", "panel 98"}));
}

// A connection brings a description but no records, so it replaces the download by an empty
// recording. The announced count of 60 is kept in the description while size() is 0.
TEST_F(SessionTest, AConnectShowsTheLoggersDescriptionWithoutRecords) {
  receiveDownload();
  LoggerDescription d;
  d.model = 98;
  d.id = "KX-007";
  d.version = "40363V1.05";
  d.startClock = 12345;
  d.announcedCount = 60;
  session.loggerConnected(d);
  EXPECT_EQ(session.recording().size(), 0);
  EXPECT_EQ(session.recording().description(), d);
  EXPECT_EQ(session.recording().startClock(), 12345);
  EXPECT_EQ(session.source(), RecordingSource::Logger);
  // The source is named by what follows the first five characters of the version: "40363V1.05"
  // gives "V1.05", and "40362" below leaves nothing.
  EXPECT_EQ(session.sourceName(), "V1.05");
  EXPECT_EQ(view.take(), (std::vector<std::string>{"source present V1.05", "description", "scaling", "chart rescaled",
                                                   "table blank"}));
  d.version = "40362";  // too short to name anything
  session.loggerConnected(d);
  EXPECT_EQ(session.sourceName(), "");
}

TEST_F(SessionTest, ADownloadIsShownAndUnsavedUntilSaved) {
  // Not receiveDownload(), which would throw away the lines compared below.
  session.recordsReceived(downloaded(5));
  EXPECT_EQ(session.recording().size(), 5);
  EXPECT_TRUE(session.unsaved());
  EXPECT_EQ(view.take(), (std::vector<std::string>{"description", "scaling", "chart rescaled", "table filled"}));
}

TEST_F(SessionTest, PortReportsReachThePortMenuAndLines) {
  session.linkMessage("COM Port Connected.", kColourBlue);
  // The short text goes into the popup's line and the longer cause into its detail, which is
  // checked apart from the list.
  session.linkWarning("Invalid port number!", "/dev/pts/7 (COM3) is in use by another program");
  session.portLine("COM3 opened.");
  session.portAvailability(3, true);
  session.portInUse(1, false);
  EXPECT_EQ(view.take(),
            (std::vector<std::string>{"status blue COM Port Connected.", "message [Warning!] Invalid port number!",
                                      "port line COM3 opened.", "port 3 available", "port 1 unchecked"}));
  EXPECT_EQ(view.lastDetail, "/dev/pts/7 (COM3) is in use by another program");  // the popup says why
}

// The logger commands ask first, and a refusal starts no conversation.
class SessionLinkTest : public SessionTest {
 protected:
  // Declared before the link, which is built on it; members are destroyed in reverse order, so the
  // link goes first.
  test::FakeSerialPort port;
  std::unique_ptr<Link> link;

  // Session and Link need each other. The base fixture has built the session already, so the link
  // is constructed with it and then handed back through setLink(). Port 3 is marked present before
  // the link gets to use it.
  SessionLinkTest() {
    port.present[3] = true;
    link = std::make_unique<Link>(port, session, 3);
    session.setLink(*link);
    link->usePort(3);
  }
};

TEST_F(SessionLinkTest, ConnectDownloadAndSearchAskBeforeUnsavedRecordsGo) {
  // The three commands share one signature, so a pointer to member lets the same steps run for
  // each.
  struct Command {
    const char* name;
    void (Session::*run)();
  };
  for (const Command& c : {Command{"connect", &Session::connectLogger}, Command{"download", &Session::downloadLogger},
                           Command{"search", &Session::searchPorts}}) {
    SCOPED_TRACE(c.name);
    receiveDownload();
    view.answers = {false};
    // Forgets the calls of the setup and of the command before, so that an empty list after the
    // refusal means something.
    port.calls.clear();
    (session.*c.run)();
    EXPECT_EQ(view.take(), (std::vector<std::string>{kDataLossStatus, kDataLossQuestion}));
    EXPECT_EQ(link->state().phase, LinkPhase::Idle);
    EXPECT_EQ(session.recording().size(), 3);
    EXPECT_TRUE(session.unsaved());
    // A conversation does its work in tick(), so the quiet port is only proved once a tick has
    // passed.
    link->tick();
    EXPECT_TRUE(port.calls.empty());  // nothing was started on the wire

    view.answers = {true};
    (session.*c.run)();
    EXPECT_EQ(link->state().phase, LinkPhase::ConnectId);
    EXPECT_TRUE(view.saw("progress Connecting ...."));
    // Agreeing gives the records up at once, also for the search, which still shows them.
    EXPECT_FALSE(session.unsaved());
    // Connect and download clear at once; the search keeps the records shown until
    // the logger answers.
    EXPECT_EQ(session.recording().size(), c.run == &Session::searchPorts ? 3 : 0);
    // Connect and download begin with the same phase; this flag is what makes the link go on to
    // the records.
    EXPECT_EQ(link->state().downloadAfterConnect, c.run == &Session::downloadLogger);
    // Drops the conversation just begun, so that the next command starts from Idle, and picks the
    // port again as the constructor did.
    link->state() = LinkState{};
    link->usePort(3);
  }
}

TEST_F(SessionLinkTest, AFailedConversationsPopupSaysWhy) {
  session.connectLogger();  // nobody answers on COM3
  // Ticks until the link gives up. The limit of 40 turns a link that never ends into a failed
  // assertion and not into an endless loop.
  for (int i = 0; i < 40 && link->lastOutcome() == LinkOutcome::None; ++i) link->tick();
  ASSERT_EQ(link->lastOutcome(), LinkOutcome::CannotConnect);
  EXPECT_TRUE(view.saw("message [Warning!] Cannot connect Datalogger!"));
  // The detail is the link's own cause word for word, not a text made up by the session.
  EXPECT_EQ(view.lastDetail, link->failureCause());
  EXPECT_NE(view.lastDetail.find("no answer"), std::string::npos) << view.lastDetail;
}

TEST_F(SessionLinkTest, ADownloadStoppedForExitEndsWithoutItsFailurePopup) {
  session.downloadLogger();  // nobody answers on COM3
  ASSERT_EQ(link->state().phase, LinkPhase::ConnectId);
  // Does not end the conversation on the spot: the ticks below bring it to its failure.
  session.stopDownloadForExit();
  for (int i = 0; i < 40 && link->lastOutcome() == LinkOutcome::None; ++i) link->tick();
  ASSERT_TRUE(isFailure(link->lastOutcome()));
  EXPECT_EQ(link->state().phase, LinkPhase::Idle);
  // The status line still says how it ended; only the popup is spared.
  EXPECT_TRUE(view.saw("progress hidden"));
  EXPECT_EQ(view.statusColour, kColourRed);
  // rfind() with position 0 matches only at the start, so this finds popup lines and no others. It
  // comes after the saw() check because take() empties the list.
  for (const std::string& call : view.take()) EXPECT_NE(call.rfind("message ", 0), 0u) << call;

  // The next failure is told as ever.
  session.connectLogger();
  // Waits for Idle and not for an outcome, so it does not matter whether the outcome of the
  // stopped download is still held.
  for (int i = 0; i < 40 && link->state().phase != LinkPhase::Idle; ++i) link->tick();
  EXPECT_TRUE(view.saw("message [Warning!] Cannot connect Datalogger!"));
}

}  // namespace
}  // namespace dl
