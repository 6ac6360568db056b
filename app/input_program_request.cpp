#include "app/input_program_request.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "runtime/encodings.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/translation.h"

namespace vrk::app {

namespace {

std::uint32_t ReadU32LE(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void AppendU32LE(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Answers once; later calls (a host calling "done" twice) are dropped.
TInputReplyFunction ReplyOnce(TInputReplyFunction reply) {
  auto pending = std::make_shared<TInputReplyFunction>(std::move(reply));
  return [pending](std::uint32_t value) {
    if (!*pending) return;
    const TInputReplyFunction answer = std::move(*pending);
    *pending = nullptr;
    answer(value);
  };
}

}  // namespace

TInputRequestHeader ReadInputRequestHeader(std::span<const std::uint8_t, kInputRequestHeaderSize> bytes) {
  return {ReadU32LE(bytes.data()), ReadU32LE(bytes.data() + 4)};
}

bool IsAcceptableBlockSize(const TInputRequestHeader& header) {
  if (header.DataWord == kStartNewProjectMessage) return header.BlockSize == 0;
  return header.BlockSize >= kInputRequestBlockPrefix && header.BlockSize <= kMaxInputRequestBlockSize;
}

std::optional<TInputProgramRequest> ReadInputProgramRequest(std::uint32_t dataWord,
                                                            std::span<const std::uint8_t> block) {
  if (block.size() < kInputRequestBlockPrefix) return std::nullopt;
  const std::size_t length = block[4];
  if (block.size() != kInputRequestBlockPrefix + length) return std::nullopt;
  TInputProgramRequest request;
  request.DataWord = dataWord;
  request.Step = static_cast<std::int32_t>(ReadU32LE(block.data()));
  request.Path.assign(reinterpret_cast<const char*>(block.data()) + kInputRequestBlockPrefix, length);
  if (!runtime::IsValidUtf8(request.Path)) return std::nullopt;
  return request;
}

std::string MakeInputRequestFrame(std::uint32_t dataWord, std::int32_t step, const std::string& path) {
  if (path.size() > 255) throw std::length_error("A project path of a request has at most 255 bytes");
  const std::string& name = path;
  std::string frame;
  AppendU32LE(frame, dataWord);
  AppendU32LE(frame, kInputRequestBlockPrefix + static_cast<std::uint32_t>(name.size()));
  AppendU32LE(frame, static_cast<std::uint32_t>(step));
  frame.push_back(static_cast<char>(name.size()));
  frame += name;
  return frame;
}

std::optional<model::TCallType> CallTypeOfRequestCode(std::uint32_t dataWord) {
  switch (dataWord & 0xFF) {
    case 6: return model::TCallType::MeshPointSelection;
    case 7: return model::TCallType::GeneratedMesh;
    case 8: return model::TCallType::Preview;
    case 9: return model::TCallType::WaterPreview;
    case 11: return static_cast<model::TCallType>(10);
    case 13: return model::TCallType::PreviewIntermediateResults;
    default: return std::nullopt;
  }
}

std::int32_t StepForRequestedCallType(model::TCallType callType, std::int32_t step) {
  switch (callType) {
    case model::TCallType::Undefined:
    case model::TCallType::GeneratedMesh:
    case model::TCallType::MeshPointSelection:
    case model::TCallType::PreviewIntermediateResults: return 0;
    default: return step;
  }
}

std::string UnsupportedRequestMessage(const std::string& path, std::uint32_t dataWord) {
  return runtime::Format(
      runtime::TranslateUiText("This application does not support opening the%sspecified project %s with call type %d"),
      {"\n", path, dataWord});
}

void DispatchInputProgramRequest(IInputProgramRequestHost& host, const TInputProgramRequest& request,
                                 TInputReplyFunction reply) {
  const TInputReplyFunction answer = ReplyOnce(std::move(reply));
  const std::optional<model::TCallType> callType = CallTypeOfRequestCode(request.DataWord);
  if (!callType) {
    try {
      host.ShowInputRequestError(UnsupportedRequestMessage(request.Path, request.DataWord));
    } catch (const std::exception& error) {
      runtime::LogInfo(std::string("Input program request: ") + error.what());
    }
    answer(kInputReplyNotOpened);
    return;
  }
  try {
    host.OpenRequestedProject(request.Path, StepForRequestedCallType(*callType, request.Step), *callType,
                              [answer](bool opened) { answer(opened ? kInputReplyOpened : kInputReplyNotOpened); });
  } catch (const std::exception& error) {
    runtime::LogInfo(std::string("Input program request: ") + error.what());
    answer(kInputReplyNotOpened);
  } catch (...) {
    answer(kInputReplyNotOpened);
  }
}

void DispatchStartNewProject(IInputProgramRequestHost& host, TInputReplyFunction reply) {
  try {
    host.StartNewProjectAutomation();
  } catch (const std::exception& error) {
    runtime::LogInfo(std::string("Start a new project: ") + error.what());
    reply(kInputReplyNotOpened);
    return;
  } catch (...) {
    reply(kInputReplyNotOpened);
    return;
  }
  reply(kInputReplyOpened);
}

}  // namespace vrk::app
