// Requests of the input program without a socket: frames, request codes and
// their call types, and what the main window is asked to do.

#include "app/input_program_request.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vrk::app {
namespace {

// Follows a request from its bytes to the reply. A frame is an 8-byte header, holding a data word
// and a block size, and a block of 5 + n bytes with the step and a path of n bytes. The data word
// selects a call type, which decides whether the step counts, and the dispatcher asks a host to
// open the project and turns its answer into one reply, 0 for success and 1 for failure. A
// recording host plays the main window, with flags that make it refuse, throw, answer late or
// answer twice.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(InputProgramRequestFrame, HeaderAndBlockSizes) {
  const std::vector<std::uint8_t> frame = Bytes(MakeInputRequestFrame(0x01020307, -2, "/p/a.v2dx"));
  // The path has 9 bytes, so the block size in the header must be 5 + 9 = 14. Stopping here on a
  // wrong size also guards the span below, which needs 8 readable bytes.
  ASSERT_EQ(frame.size(), 8u + 5u + 9u);
  const TInputRequestHeader header = ReadInputRequestHeader(std::span<const std::uint8_t, 8>(frame.data(), 8));
  EXPECT_EQ(header.DataWord, 0x01020307u);
  EXPECT_EQ(header.BlockSize, 14u);
  EXPECT_EQ(MakeInputRequestFrame(7, 0, std::string(255, 'x')).size(), 8u + 5u + 255u);
  // The path length travels in a single byte, so 256 is refused with an exception rather than
  // wrapped round to 0.
  EXPECT_THROW(MakeInputRequestFrame(7, 0, std::string(256, 'x')), std::length_error);

  struct Case {
    std::uint32_t DataWord;
    std::uint32_t BlockSize;
    bool Acceptable;
  };
  // A project request needs a block of 5 to 260 bytes, from an empty path (5 + 0) to the longest
  // one (5 + 255). The message for a new project carries no block, so only size 0 passes for it.
  const Case cases[] = {
      {7, 0, false},
      {7, 4, false},
      {7, 5, true},
      {7, 260, true},
      {7, 261, false},
      {7, 0xFFFFFFFF, false},
      {kStartNewProjectMessage, 0, true},
      {kStartNewProjectMessage, 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAcceptableBlockSize({c.DataWord, c.BlockSize}), c.Acceptable) << c.DataWord << " " << c.BlockSize;
  }
}

TEST(InputProgramRequestFrame, BlocksReadWholeOrRefused) {
  const std::string longPath = "/" + std::string(254, 'x');  // 255 bytes: the longest a length byte allows
  // The literal is split because a hex escape takes in every hex digit that follows it: the f of
  // the next part would otherwise become part of \xBC.
  const std::string umlaut =
      "/tmp/Pr\xC3\xBC"
      "fung.v2dx";
  struct Case {
    std::string Block;
    bool Valid;
    std::int32_t Step;
    std::string Path;
  };
  // Cuts off the 8 header bytes, as ReadInputProgramRequest gets the data word separately and the
  // block alone.
  const auto block = [](std::int32_t step, const std::string& path) {
    return MakeInputRequestFrame(7, step, path).substr(8);
  };
  // The damaged blocks come from good ones: cut to 10 of its 14 bytes, a block still announces a
  // path of 9. Strings with zero or non-UTF-8 bytes are given an explicit length, without which
  // the first zero would end them.
  const Case cases[] = {
      {block(12, "/p/a.v2dx"), true, 12, "/p/a.v2dx"},
      {block(-1, ""), true, -1, ""},
      {block(3, longPath), true, 3, longPath},
      {block(0, umlaut), true, 0, umlaut},
      {std::string("\x01\x00\x00", 3), false, 0, ""},                 // under 5 bytes
      {block(1, "/p/a.v2dx") + "tail", false, 0, ""},                 // longer than 5 + n
      {block(1, "/p/a.v2dx").substr(0, 10), false, 0, ""},            // shorter than 5 + n
      {block(1, std::string("/p/\xFF\xFE.v2dx", 10)), false, 0, ""},  // not UTF-8
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = Bytes(c.Block);
    const std::optional<TInputProgramRequest> request = ReadInputProgramRequest(7, bytes);
    ASSERT_EQ(request.has_value(), c.Valid) << c.Path;
    if (!request) continue;
    EXPECT_EQ(request->Step, c.Step);
    EXPECT_EQ(request->Path, c.Path);
  }
}

TEST(InputProgramRequestCodes, CallTypesAndSteps) {
  struct Case {
    std::uint32_t DataWord;
    int CallType;  // -1: unsupported
    std::int32_t Step;
    std::int32_t OpenedStep;
  };
  // Only the low byte selects the call type: 0x106 acts as 6 and 0xFF07 as 7, while 0x105 is as
  // unsupported as 5. The requested step survives for codes 8, 9 and 11 and becomes 0 for 6, 7 and
  // 13.
  const Case cases[] = {
      {6, 2, 12, 0},
      {7, 1, 12, 0},
      {8, 4, 12, 12},
      {9, 3, 2, 2},
      {11, 10, 5, 5},
      {13, 11, 7, 0},
      {0x106, 2, 3, 0},
      {0xFF07, 1, 3, 0},
      {5, -1, 0, 0},
      {10, -1, 0, 0},
      {12, -1, 0, 0},
      {0x105, -1, 0, 0},
      {kStartNewProjectMessage, -1, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<model::TCallType> callType = CallTypeOfRequestCode(c.DataWord);
    ASSERT_EQ(callType.has_value(), c.CallType >= 0) << c.DataWord;
    if (!callType) continue;
    EXPECT_EQ(static_cast<int>(*callType), c.CallType) << c.DataWord;
    EXPECT_EQ(StepForRequestedCallType(*callType, c.Step), c.OpenedStep) << c.DataWord;
  }
}

// Records what the main window is asked; answers now or later.
class TRecordingHost : public IInputProgramRequestHost {
 public:
  struct TOpen {
    std::string Path;
    std::int32_t Step;
    int CallType;
  };
  void ShowInputRequestError(const std::string& message) override { Errors.push_back(message); }
  void OpenRequestedProject(const std::string& path, std::int32_t step, model::TCallType callType,
                            std::function<void(bool)> done) override {
    // Recorded before the throw, so a failed attempt still counts as asked for.
    Opened.push_back({path, step, static_cast<int>(callType)});
    if (Raise) throw std::runtime_error("load failed");
    if (AnswerLater) {
      // Keeps the callback beyond this call, so that a test can answer after the dispatcher has
      // returned.
      Pending = std::move(done);
    } else {
      done(Opens);
      // The second answer contradicts the first, so a reply taken from it would show.
      if (AnswerTwice) done(!Opens);
    }
  }
  void StartNewProjectAutomation() override {
    ++NewProjects;
    if (Raise) throw std::runtime_error("no start page");
  }

  std::vector<std::string> Errors;
  std::vector<TOpen> Opened;
  int NewProjects = 0;
  bool Opens = true;
  bool Raise = false;
  bool AnswerLater = false;
  bool AnswerTwice = false;
  std::function<void(bool)> Pending;
};

// Returns the replies that arrived during the call. The callback refers to the local vector, so
// this helper suits only hosts that answer before it returns; a late answer needs a vector that
// lives in the test itself.
std::vector<std::uint32_t> Dispatch(TRecordingHost& host, std::uint32_t dataWord, std::int32_t step) {
  std::vector<std::uint32_t> replies;
  DispatchInputProgramRequest(host, {dataWord, step, "/p/footing.v2dx"},
                              [&replies](std::uint32_t reply) { replies.push_back(reply); });
  return replies;
}

TEST(InputProgramRequestDispatch, OpensWhatTheCodeAsksFor) {
  TRecordingHost host;
  // Code 7 drops the step, so 12 is opened as 0; code 8 below keeps its step 1.
  EXPECT_EQ(Dispatch(host, 7, 12), std::vector<std::uint32_t>{0});
  EXPECT_EQ(Dispatch(host, 8, 1), std::vector<std::uint32_t>{0});
  EXPECT_EQ(Dispatch(host, 0x106, 9), std::vector<std::uint32_t>{0});
  ASSERT_EQ(host.Opened.size(), 3u);
  EXPECT_EQ(host.Opened[0].CallType, 1);
  EXPECT_EQ(host.Opened[0].Step, 0);
  EXPECT_EQ(host.Opened[1].CallType, 4);
  EXPECT_EQ(host.Opened[1].Step, 1);
  EXPECT_EQ(host.Opened[2].CallType, 2);
  EXPECT_EQ(host.Opened[2].Step, 0);
  EXPECT_EQ(host.Opened[2].Path, "/p/footing.v2dx");
  EXPECT_TRUE(host.Errors.empty());

  // A host that answers false without throwing also leads to reply 1.
  host.Opens = false;
  EXPECT_EQ(Dispatch(host, 9, 2), std::vector<std::uint32_t>{1});
}

TEST(InputProgramRequestDispatch, UnsupportedCodeNamesTheWholeWord) {
  TRecordingHost host;
  EXPECT_EQ(Dispatch(host, 5, 0), std::vector<std::uint32_t>{1});
  EXPECT_EQ(Dispatch(host, 0x105, 0), std::vector<std::uint32_t>{1});
  EXPECT_TRUE(host.Opened.empty());
  ASSERT_EQ(host.Errors.size(), 2u);
  EXPECT_EQ(host.Errors[0],
            "This application does not support opening the\nspecified project /p/footing.v2dx with call type 5");
  // 261 is 0x105: the message gives the full data word, although only its low byte was looked up.
  EXPECT_NE(host.Errors[1].find("with call type 261"), std::string::npos);
}

TEST(InputProgramRequestDispatch, FailuresAndLateAnswersReplyOnce) {
  TRecordingHost raising;
  raising.Raise = true;
  EXPECT_EQ(Dispatch(raising, 7, 0), std::vector<std::uint32_t>{1});
  // An exception from the host becomes reply 1 and is not passed on to ShowInputRequestError.
  EXPECT_TRUE(raising.Errors.empty());

  TRecordingHost twice;
  twice.AnswerTwice = true;
  EXPECT_EQ(Dispatch(twice, 7, 0), std::vector<std::uint32_t>{0});

  TRecordingHost later;
  later.AnswerLater = true;
  std::vector<std::uint32_t> replies;
  DispatchInputProgramRequest(later, {8, 2, "/p/a.v2dx"},
                              [&replies](std::uint32_t reply) { replies.push_back(reply); });
  EXPECT_TRUE(replies.empty());
  // Calling an empty std::function would throw, so the test stops here if no callback was kept.
  ASSERT_TRUE(later.Pending);
  later.Pending(true);
  // The request was already answered by the line before, so this one must add no reply.
  later.Pending(false);
  EXPECT_EQ(replies, std::vector<std::uint32_t>{0});
}

TEST(InputProgramRequestDispatch, StartNewProject) {
  TRecordingHost host;
  std::vector<std::uint32_t> replies;
  DispatchStartNewProject(host, [&replies](std::uint32_t reply) { replies.push_back(reply); });
  // The same host now throws after counting, hence two calls in NewProjects but replies 0 and then
  // 1.
  host.Raise = true;
  DispatchStartNewProject(host, [&replies](std::uint32_t reply) { replies.push_back(reply); });
  EXPECT_EQ(host.NewProjects, 2);
  EXPECT_EQ(replies, (std::vector<std::uint32_t>{0, 1}));
}

}  // namespace
}  // namespace vrk::app
