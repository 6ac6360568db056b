// The input program's socket, driven by a Python AF_UNIX client as the
// input program would drive it: good requests, bad frames, and callers of
// another user.

#include "app/gui/input_request_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/requirements.h"

namespace vrk::app::gui {
namespace {

// The main window's side: opens every path but "missing.v2dx", answering a
// little later while the event loop runs on.
class TLoadingHost : public IInputProgramRequestHost {
 public:
  // One request as it reached the host, after the server turned the frame's word and step into a
  // call type and a step.
  struct TOpen {
    std::string Path;
    std::int32_t Step;
    int CallType;
  };
  void ShowInputRequestError(const std::string& message) override { Errors.push_back(message); }
  // Records the request at once but calls done only 60 ms later, so the client's reply has to wait
  // for the simulated load. A path containing "missing" reports failure.
  void OpenRequestedProject(const std::string& path, std::int32_t step, model::TCallType callType,
                            std::function<void(bool)> done) override {
    Opened.push_back({path, step, static_cast<int>(callType)});
    // Snapshot of the fixture's 5 ms ticker. The difference taken when the load ends stays 0 if
    // the event loop stood still meanwhile.
    const int ticksAtStart = Ticks;
    QTimer::singleShot(60, [this, path, done, ticksAtStart] {
      TicksWhileLoading.push_back(Ticks - ticksAtStart);
      done(path.find("missing") == std::string::npos);
    });
  }
  void StartNewProjectAutomation() override { ++NewProjects; }

  std::vector<std::string> Errors;
  std::vector<TOpen> Opened;
  std::vector<int> TicksWhileLoading;
  int NewProjects = 0;
  int Ticks = 0;
};

// Sends frames and prints one JSON object: the replies (null when the
// connection ended without one) and what followed a refused frame.
const char* const kClientScript = R"PY(
import json, socket, struct, sys

path = sys.argv[1]
out = {}

def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(10)
    s.connect(path)
    return s

def frame(word, step, name):
    data = name.encode("utf-8")
    return struct.pack("<II", word, 5 + len(data)) + struct.pack("<iB", step, len(data)) + data

def reply(s):
    data = b""
    try:
        while len(data) < 4:
            chunk = s.recv(4 - len(data))
            if not chunk:
                return None
            data += chunk
    except OSError:
        return None
    return struct.unpack("<I", data)[0]

def closed(s):
    try:
        return s.recv(1) == b""
    except OSError:
        return True

mode = sys.argv[2]
if mode == "good":
    s = connect()
    replies = []
    for word, step, name in [(7, 12, "/p/footing2d.v2dx"), (8, 1, "/p/footing2d.v2dx"), (5, 3, "/p/five.v2dx"),
                             (0x106, 4, "/p/Pr\u00fcfung.v2dx"), (9, 2, "/p/missing.v2dx"), (13, 5, "/p/" + "x" * 250)]:
        s.sendall(frame(word, step, name))
        replies.append(reply(s))
    s.sendall(struct.pack("<II", 7024, 0))
    replies.append(reply(s))
    out["replies"] = replies
elif mode == "bad":
    results = []
    cases = [
        struct.pack("<II", 7, 3) + b"\x01\x02\x03",
        struct.pack("<II", 7, 0xFFFFFFFF) + b"A" * 64,
        struct.pack("<II", 7, 261) + b"B" * 261,
        struct.pack("<II", 7, 14) + struct.pack("<iB", 1, 20) + b"/p/a.v2dx",
        struct.pack("<II", 7, 10) + struct.pack("<iB", 1, 5) + b"/p/\xff\xfe",
        struct.pack("<II", 7024, 5) + b"\x00" * 5,
    ]
    for data in cases:
        s = connect()
        s.sendall(data)
        results.append([reply(s), closed(s)])
    s = connect()
    s.sendall(b"\x07\x00")
    s.close()
    s = connect()
    s.sendall(frame(7, 0, "/p/after.v2dx"))
    out["after"] = reply(s)
    out["bad"] = results
else:
    try:
        s = connect()
        s.sendall(frame(7, 0, "/p/intruder.v2dx"))
        out["reply"] = reply(s)
    except OSError as error:
        out["reply"] = None
        out["refused"] = str(error)
print(json.dumps(out))
)PY";

class InputRequestServerTest : public ::testing::Test {
 protected:
  // The server listens before a test starts its client, since the script connects straight away
  // and doesn't retry.
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/python3")) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
    std::string error;
    ASSERT_TRUE(Server.Listen(error)) << error;
    QObject::connect(&Ticker, &QTimer::timeout, [this] { ++Host.Ticks; });
    Ticker.start(5);
  }

  // Runs the client (optionally through "wrapper") while the event loop runs.
  QJsonObject RunClient(const std::string& mode, const QStringList& wrapper = {}) {
    QProcess process;
    QStringList arguments = wrapper;
    arguments << "/usr/bin/python3"
              << "-c" << kClientScript << QString::fromStdString(Server.SocketPath()) << QString::fromStdString(mode);
    // The first word is the program to start: python3 itself without a wrapper, otherwise the
    // wrapper, with python3 and the script following among its arguments.
    const QString program = arguments.takeFirst();
    process.start(program, arguments);
    QElapsedTimer clock;
    clock.start();
    // Server and host live on this thread, so their sockets and timers only advance while events
    // are processed here. A plain blocking wait would leave the client without replies. The loop
    // gives up after 30 seconds.
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Output that isn't JSON gives an empty object, so callers check for the keys they expect.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
  }

  TLoadingHost Host;
  // Declared after Host, which it is constructed with, so it is also destroyed before it.
  TInputRequestServer Server{Host};
  QTimer Ticker;
};

TEST_F(InputRequestServerTest, SocketIsNamedWithOurProcessAndPrivate) {
  EXPECT_EQ(std::filesystem::path(Server.SocketPath()).filename().string(),
            "gorvan-output-" + std::to_string(QCoreApplication::applicationPid()));
  struct stat info {};
  ASSERT_EQ(::stat(Server.SocketPath().c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, ::getuid());
  // The path is copied first, so the check after Close() doesn't depend on what the closed server
  // reports.
  const std::string path = Server.SocketPath();
  Server.Close();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// All seven requests go over one connection, each sent after the previous reply. Word 5 is refused
// with 1, the missing project fails with 1, and the rest, including the empty 7024 frame, give 0.
TEST_F(InputRequestServerTest, RequestsAnsweredAfterTheLoad) {
  const QJsonObject out = RunClient("good");
  const QJsonArray replies = out["replies"].toArray();
  const std::vector<int> expectedReplies = {0, 0, 1, 0, 1, 0, 0};
  ASSERT_EQ(replies.size(), static_cast<qsizetype>(expectedReplies.size()))
      << QJsonDocument(out).toJson().toStdString();
  // A null reply, meaning the connection ended without one, turns into -1 and can't pass for the
  // success value 0.
  for (std::size_t i = 0; i < expectedReplies.size(); ++i) EXPECT_EQ(replies[i].toInt(-1), expectedReplies[i]) << i;

  struct Expected {
    std::string Path;
    std::int32_t Step;
    int CallType;
  };
  // Five entries for seven requests: word 5 ends as an error message and 7024 as a new project.
  // The step is kept for words 8 and 9 but becomes 0 for the others, as with 0x106 sent with step
  // 4 and 13 sent with step 5.
  const Expected opened[] = {
      {"/p/footing2d.v2dx", 0, 1},  // 7 with step 12: generated mesh at step 0
      {"/p/footing2d.v2dx", 1, 4},  // 8 with step 1: phase 1's preview
      {"/p/Pr\xC3\xBC"
       "fung.v2dx",
       0, 2},  // 0x106 acts as 6
      {"/p/missing.v2dx", 2, 3},
      {"/p/" + std::string(250, 'x'), 0, 11},  // a long name arrives whole
  };
  // Asserted rather than expected, because the loop below indexes Host.Opened by the expected
  // count.
  ASSERT_EQ(Host.Opened.size(), std::size(opened));
  for (std::size_t i = 0; i < std::size(opened); ++i) {
    EXPECT_EQ(Host.Opened[i].Path, opened[i].Path) << i;
    EXPECT_EQ(Host.Opened[i].Step, opened[i].Step) << i;
    EXPECT_EQ(Host.Opened[i].CallType, opened[i].CallType) << i;
  }
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors[0],
            "This application does not support opening the\nspecified project /p/five.v2dx with call type 5");
  EXPECT_EQ(Host.NewProjects, 1);
  // The event loop ran on while each project loaded.
  ASSERT_EQ(Host.TicksWhileLoading.size(), 5u);
  // Loads last 60 ms against a 5 ms ticker, so about twelve ticks fit; asking for one leaves room
  // for a slow machine.
  for (const int ticks : Host.TicksWhileLoading) EXPECT_GE(ticks, 1);
}

// The six frames are a payload of 3 bytes, below the 5 that step and name length take; a length of
// 0xFFFFFFFF; 261 bytes, one above 5 + 255; a name length of 20 with 9 bytes following; a name
// that isn't UTF-8; and a 7024 frame with a payload. Each uses its own connection. A client that
// leaves after two header bytes comes next, then a good request.
TEST_F(InputRequestServerTest, BadFramesAnsweredOneAndClosed) {
  const QJsonObject out = RunClient("bad");
  const QJsonArray bad = out["bad"].toArray();
  ASSERT_EQ(bad.size(), 6) << QJsonDocument(out).toJson().toStdString();
  for (qsizetype i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(bad[i].toArray()[0].toInt(-1), 1) << i;
    EXPECT_TRUE(bad[i].toArray()[1].toBool()) << i;
  }
  // The server is still there for the next good request.
  EXPECT_EQ(out["after"].toInt(-1), 0);
  // Only the last request got through: neither the refused frames nor the two-byte fragment
  // reached the host.
  ASSERT_EQ(Host.Opened.size(), 1u);
  EXPECT_EQ(Host.Opened[0].Path, "/p/after.v2dx");
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_EQ(Host.NewProjects, 0);
}

TEST_F(InputRequestServerTest, PeerOfAnotherUserGetsNothing) {
  // Serving a different user id makes our own client the stranger, so this check needs no root
  // rights.
  Server.SetServedUserId(::getuid() + 1);
  const QJsonObject out = RunClient("intruder");
  // Null means the client ran and got no reply, not even the 1 a bad frame gets. A missing key
  // would be undefined, which isNull() doesn't accept.
  EXPECT_TRUE(out["reply"].isNull()) << QJsonDocument(out).toJson().toStdString();
  EXPECT_EQ(Server.RefusedPeers(), 1);
  EXPECT_TRUE(Host.Opened.empty());
}

// Here the client really runs under another user id, 65534. It may already fail at connecting, as
// the socket's mode is 0700, and the script reports a null reply in that case too, so the count of
// refused peers isn't checked.
TEST_F(InputRequestServerTest, AnotherUserThroughSetprivGetsNothing) {
  if (::getuid() != 0 && !test_support::RunningUnderCi()) GTEST_SKIP() << "needs root to run a client as another user";
  if (!std::filesystem::exists("/usr/bin/setpriv")) VRK_SKIP_UNLESS_CI() << "setpriv is not installed";
  const QJsonObject out =
      RunClient("intruder", {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  // The script prints "reply" whether it connects or not, so a missing key shows that setpriv or
  // Python failed to start it.
  EXPECT_TRUE(out.contains("reply")) << "the client did not run";
  EXPECT_TRUE(out["reply"].isNull()) << QJsonDocument(out).toJson().toStdString();
  EXPECT_TRUE(Host.Opened.empty());
}

}  // namespace
}  // namespace vrk::app::gui
