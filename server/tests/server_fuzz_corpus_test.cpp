// Replays the inputs the server's fuzzer keeps (server/fuzz/corpus) through
// the same exercise, so that every fault it once found stays fixed and its
// invariants are checked in every test run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "server/fuzz/server_exercise.h"

namespace vrk::server {
namespace {

namespace fs = std::filesystem;

TEST(ServerFuzzCorpus, EveryInputKeepsTheInvariants) {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(fs::path(VRK_SOURCE_DIR) / "server/fuzz/corpus"))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 30u);
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::ifstream in(input, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(fuzz::ExerciseServerInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << bytes;
  }
  fuzz::ReleaseExerciseServer();
}

// Requests cut at every few bytes, with bodies beyond the free part, the
// budget and the limit, announced lengths far beyond what is sent, chunk
// sizes that overflow and a deeply nested body: thousands of cases, each
// through the listener's parser (with a small body budget) and the road.
TEST(ServerFuzzCorpus, CutAndSwollenRequestsKeepTheInvariants) {
  const auto post = [](const std::string& headers, const std::string& body) {
    return "POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + headers + "\r\n" + body;
  };
  const auto sized = [&](const std::string& body) {
    return post("Content-Length: " + std::to_string(body.size()) + "\r\n", body);
  };
  const std::string json = R"({"Code": "AAAAAAAAAAA=", "RequestData": ")" + std::string(3000, 'A') + "\"}";
  std::string chunked;
  for (int i = 0; i < 40; ++i) chunked += "400\r\n" + std::string(1024, 'x') + "\r\n";
  const std::vector<std::string> requests = {
      sized(json),
      sized(std::string(1000, ' ') + json),
      sized("[" + std::string(20000, ' ') + "]"),
      sized(std::string(70000, 'x')),
      sized(std::string(10000, '[') + std::string(10000, ']')),
      post("Content-Length: 999999999999\r\n", json),
      post("Content-Length: 16777215\r\n", std::string(5000, 'x')),
      post("Transfer-Encoding: chunked\r\n", chunked + "0\r\n\r\n"),
      post("Transfer-Encoding: chunked\r\n", "FFFFFFFFFFFFFFFF\r\nxx\r\n0\r\n\r\n"),
      post("Content-Length: 10\r\nContent-Length: 20\r\n", "0123456789"),
  };
  int cases = 0;
  for (std::size_t r = 0; r < requests.size(); ++r) {
    const std::string& whole = requests[r];
    const std::size_t step = std::max<std::size_t>(1, whole.size() / 400);
    // Every step-th length, and the whole request.
    for (std::size_t cut = 0; cut <= whole.size();
         cut = cut == whole.size() ? cut + 1 : std::min(cut + step, whole.size())) {
      for (const std::uint8_t kind : {std::uint8_t(0), std::uint8_t(2)}) {
        std::string input(1, static_cast<char>(kind));
        input += whole.substr(0, cut);
        const std::string broken =
            fuzz::ExerciseServerInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++cases;
        if (!broken.empty()) {
          ADD_FAILURE() << "request " << r << " cut at " << cut << ": " << broken;
          break;
        }
      }
    }
  }
  EXPECT_GT(cases, 4000);
  fuzz::ReleaseExerciseServer();
}

// A sealed request cut at every few bytes, sent to a live listener on a
// connection that is then shut for sending, reset before the listener takes
// it in, or closed before (and a few kept open): the gone ones are read by
// nobody, the others answered or closed.
TEST(ServerFuzzCorpus, ConnectionsResetClosedOrShutKeepTheInvariants) {
  TEncryptionHandlerClient client("fuzz");
  std::unique_ptr<TVASContentData> action = TCSJSON::CreateContentDataFromString(R"({"action": {"name": "peeklast"}})");
  const std::string body = client.BuildRequest(ContentAs<TCDObject>(*action));
  const std::string whole =
      "POST /exceptions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  int cases = 0;
  for (const std::uint8_t road : {std::uint8_t(1), std::uint8_t(2), std::uint8_t(3), std::uint8_t(0)}) {
    const std::size_t step = road == 0 ? whole.size() / 2 : 16;
    for (std::size_t cut = 0; cut <= whole.size(); cut += step) {
      std::string input(1, static_cast<char>(0x04 | 0x02 | (road << 3)));
      input += whole.substr(0, cut);
      const std::string broken =
          fuzz::ExerciseServerInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
      ++cases;
      EXPECT_EQ(broken, "") << "road " << int(road) << " cut at " << cut;
    }
  }
  EXPECT_GT(cases, 50);
  fuzz::ReleaseExerciseServer();
}

}  // namespace
}  // namespace vrk::server
