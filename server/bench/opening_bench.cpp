// The work the scripting server spends on a request before it knows to
// refuse it, for a forged envelope of 1 KiB and 64 KiB: the whole opening
// (Base64, decryption and reading of the text), the gate that tells most
// forged envelopes from their first blocks, reading the body as JSON, and
// the road's first part as the listener's opening threads run it (a body in
// the envelope form goes to the gate unread).

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "server/app_server.h"
#include "server/content_json.h"
#include "server/crypto.h"
#include "server/envelope.h"

namespace vrk::server {
namespace {

constexpr const char* kPassword = "a bench password of some length";

// The Base64 texts of a vector and of random data of about "bytes".
std::pair<std::string, std::string> ForgedEnvelope(std::size_t bytes) {
  std::mt19937 random(7);
  std::string data(bytes * 3 / 4 / 8 * 8, '\0');
  for (char& c : data) c = static_cast<char>(random());
  return {Base64Encode(data), Base64Encode("8 bytes!")};
}

void BM_ForgedEnvelopeWholeOpening(benchmark::State& state) {
  const auto [data, code] = ForgedEnvelope(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    TEncryptionHandlerServer envelope(kPassword);
    std::string error;
    benchmark::DoNotOptimize(envelope.InterpretRequest(data, code, error));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ForgedEnvelopeWholeOpening)->Arg(1024)->Arg(64 * 1024);

void BM_ForgedEnvelopeGate(benchmark::State& state) {
  const auto [data, code] = ForgedEnvelope(static_cast<std::size_t>(state.range(0)));
  const TEnvelopeGate gate(kPassword);
  for (auto _ : state) benchmark::DoNotOptimize(gate.MayOpen(data, code));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ForgedEnvelopeGate)->Arg(1024)->Arg(64 * 1024);

// Reading the body as JSON, which the road spares a body in the envelope
// form whose first blocks cannot open.
void BM_ForgedRequestBodyAsJson(benchmark::State& state) {
  const auto [data, code] = ForgedEnvelope(static_cast<std::size_t>(state.range(0)));
  const std::string body = R"({"Code": ")" + code + R"(", "RequestData": ")" + data + "\"}";
  for (auto _ : state) benchmark::DoNotOptimize(TCSJSON::CreateContentDataFromString(body));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ForgedRequestBodyAsJson)->Arg(1024)->Arg(64 * 1024);

void BM_ForgedRequestRoadOpening(benchmark::State& state) {
  const auto [data, code] = ForgedEnvelope(static_cast<std::size_t>(state.range(0)));
  TVrkAppServer server("GORVAN 2D", "Output", 10000, kPassword, nullptr);
  TRequestInfo request;
  request.Command = "POST";
  request.URI = "/commands";
  request.RawHTTPCommand = "POST /commands HTTP/1.1";
  request.ContentType = "application/json";
  request.Body = R"({"Code": ")" + code + R"(", "RequestData": ")" + data + "\"}";
  for (auto _ : state) {
    TResponseInfo response;
    benchmark::DoNotOptimize(server.OpenRequest(request, response));
    if (response.ResponseNo != 401) state.SkipWithError("the forged request was not refused");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ForgedRequestRoadOpening)->Arg(1024)->Arg(64 * 1024);

}  // namespace
}  // namespace vrk::server
