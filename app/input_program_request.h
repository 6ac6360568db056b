#pragma once
// Requests of the input program: it starts this program and later hands
// it further projects to open, and asks the start page to begin a new
// project. Each request travels over a local socket as one frame:
//
//   offset 0  u32 LE  data word: the request code in its lowest byte, or
//                     kStartNewProjectMessage for "start a new project"
//   offset 4  u32 LE  block size
//   offset 8  block:  i32 LE step, u8 length n, n bytes of the project path
//                     in UTF-8 (no terminating zero); "start a new
//                     project" has an empty block
//
// and is answered with one u32 LE: 0 when a project was opened (or the new
// project started), 1 otherwise. A frame whose block size does not fit its
// request is answered 1 without reading anything past its header.
//
// This file holds the socket-free side: reading and checking frames, the
// request codes and their call types, and the dispatch of a request to the
// main window (IInputProgramRequestHost), which may open the project
// asynchronously and answers when the load has ended.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "model/definitions/data_model_enums.h"

namespace vrk::app {

inline constexpr std::size_t kInputRequestHeaderSize = 8;
// The step and the length byte in front of the path.
inline constexpr std::uint32_t kInputRequestBlockPrefix = 5;
// The longest block a request can have: the length byte allows 255 path
// bytes. Larger blocks are refused unread.
inline constexpr std::uint32_t kMaxInputRequestBlockSize = kInputRequestBlockPrefix + 255;
// The data word of the start page's "start a new project" message.
inline constexpr std::uint32_t kStartNewProjectMessage = 7024;

inline constexpr std::uint32_t kInputReplyOpened = 0;
inline constexpr std::uint32_t kInputReplyNotOpened = 1;

struct TInputRequestHeader {
  std::uint32_t DataWord = 0;
  std::uint32_t BlockSize = 0;
};

// The first kInputRequestHeaderSize bytes of a frame.
TInputRequestHeader ReadInputRequestHeader(std::span<const std::uint8_t, kInputRequestHeaderSize> bytes);

// Whether a block of that size may follow a header with that data word:
// empty for "start a new project", 5 to kMaxInputRequestBlockSize bytes
// for an open request. Checked before any of the block is read.
bool IsAcceptableBlockSize(const TInputRequestHeader& header);

// An open request of the input program.
struct TInputProgramRequest {
  std::uint32_t DataWord = 0;
  std::int32_t Step = 0;
  std::string Path;
  bool operator==(const TInputProgramRequest&) const = default;
};

// The request in "block"; nothing when the block is shorter than 5 bytes
// or its size is not 5 + the length byte, or the path is not UTF-8.
std::optional<TInputProgramRequest> ReadInputProgramRequest(std::uint32_t dataWord,
                                                            std::span<const std::uint8_t> block);

// The bytes of a frame; for tests and clients. A path longer than 255
// bytes does not fit the length byte: std::length_error, since a cut name
// would name another file.
std::string MakeInputRequestFrame(std::uint32_t dataWord, std::int32_t step, const std::string& path);

// The call type a request code asks for (only the lowest byte of the data
// word counts): 6 -> 2, 7 -> 1, 8 -> 4, 9 -> 3, 11 -> 10, 13 -> 11; nothing
// for any other code.
std::optional<model::TCallType> CallTypeOfRequestCode(std::uint32_t dataWord);

// The step a project is opened at: 0 for call types 0, 1, 2 and 11 (whose
// loads take no step), else the requested one.
std::int32_t StepForRequestedCallType(model::TCallType callType, std::int32_t step);

// The error shown for an unsupported request; it names the whole data word.
std::string UnsupportedRequestMessage(const std::string& path, std::uint32_t dataWord);

// What the main window does for the input program's requests.
class IInputProgramRequestHost {
 public:
  virtual ~IInputProgramRequestHost() = default;
  // Shows an error box (caption "Error") for an unsupported request.
  virtual void ShowInputRequestError(const std::string& message) = 0;
  // Opens "path" at "step" for "callType" in automation mode: when the
  // path resolves to a project, closes the open dialog and the start page,
  // loads and shows the project and, once opened, brings the main window to
  // the front. Calls "done" exactly once, on the main thread, with whether a
  // project was opened; it may do so after returning (the event loop keeps
  // running while the project loads). A raised exception counts as "not
  // opened".
  virtual void OpenRequestedProject(const std::string& path, std::int32_t step, model::TCallType callType,
                                    std::function<void(bool opened)> done) = 0;
  // Message 7024 to the start page: start a new project on behalf of
  // another program.
  virtual void StartNewProjectAutomation() = 0;
};

using TInputReplyFunction = std::function<void(std::uint32_t reply)>;

// Runs one request against the host and answers "reply" exactly once: 1 for
// an unsupported request code (after the error box) or when the host
// raised or opened nothing, 0 when a project was opened. Exceptions of the
// host are not shown.
void DispatchInputProgramRequest(IInputProgramRequestHost& host, const TInputProgramRequest& request,
                                 TInputReplyFunction reply);
// Message 7024: answers 0 once the host started the new project, 1 when it
// raised.
void DispatchStartNewProject(IInputProgramRequestHost& host, TInputReplyFunction reply);

}  // namespace vrk::app
