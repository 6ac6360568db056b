// How handlers meet: readers overlap, a writer runs alone, main-thread
// handlers wait while a modal loop runs, and stopping the server releases
// every request that waits for the main thread.

#include <gtest/gtest.h>

#include "server/tests/server_test_support.h"

namespace vrk::server::testing {
namespace {

class HandlerThreadsTest : public ::testing::Test {
 protected:
  HandlerThreadsTest() {
    commands::testing::RegisterTestCommands();
    World = std::make_unique<commands::testing::TCommandWorld>();
    Adapters = std::make_shared<TFakeAdapters>(*World);
    Loop = std::make_shared<TTestMainLoop>();
    Server = std::make_unique<TVrkAppServer>("GORVAN 2D", "Output", 10000, "", Loop);
    Server->AddServerInterface(Adapters);
  }
  ~HandlerThreadsTest() override {
    for (std::thread& thread : Threads) thread.join();
    Server.reset();
    Adapters.reset();
    World.reset();
    commands::testing::UnregisterTestCommands();
  }

  // Sends the request on a thread of its own; "done" counts the answers.
  void Start(const TRequestInfo& request, TResponseInfo& response) {
    Threads.emplace_back([this, request, &response] {
      Server->HandleCommandGet(request, response);
      ++Done;
    });
  }
  static bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 2000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
  }

  std::unique_ptr<commands::testing::TCommandWorld> World;
  std::shared_ptr<TFakeAdapters> Adapters;
  std::shared_ptr<TTestMainLoop> Loop;
  std::unique_ptr<TVrkAppServer> Server;
  std::vector<std::thread> Threads;
  std::atomic<int> Done{0};
};

TEST_F(HandlerThreadsTest, ReadersOverlapAndAWriterRunsAlone) {
  struct TSeen {
    std::string What;
    int Readers;
    bool Writer;
  };
  std::vector<TSeen> seen;
  Adapters->OnCall = [&](const char* what) {
    seen.push_back({what, Server->HandlerLock().ActiveReaders(), Server->HandlerLock().WriterInGate()});
  };
  const TRequestInfo read = JsonPost("/members", "{\"action\": {\"members\": [\"\"]}}");
  const TRequestInfo write = JsonPost("/commands", "{\"action\": {\"commands\": [\"zoom Plot_1 1 2\"]}}");
  std::vector<TResponseInfo> responses(5);
  // A modal loop holds the main thread: three readers take the lock
  // together and wait.
  Loop->Held = true;
  for (int i = 0; i < 3; ++i) Start(read, responses[i]);
  ASSERT_TRUE(WaitFor([&] { return Server->HandlerLock().ActiveReaders() == 3 && Loop->PendingCount() == 3; }));
  // The writer waits for them in the gate, and keeps later readers out.
  Start(write, responses[3]);
  ASSERT_TRUE(WaitFor([&] { return Server->HandlerLock().WriterInGate(); }));
  Start(read, responses[4]);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Loop->PendingCount(), 3u);
  EXPECT_EQ(Loop->Ran.load(), 0);
  Loop->Held = false;
  Loop->PumpUntil([&] { return Done.load() == 5; });
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].Readers, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].What, "check");
  EXPECT_EQ(seen[4].What, "run");
  EXPECT_EQ(seen[4].Readers, 0);
  EXPECT_TRUE(seen[4].Writer);
  EXPECT_EQ(seen[5].What, "check");
  EXPECT_FALSE(seen[5].Writer);
  for (const TResponseInfo& response : responses) EXPECT_EQ(response.ResponseNo, 200);
}

TEST_F(HandlerThreadsTest, HandlersWaitWhileAPauseLastsAndStoppingReleasesThem) {
  TResponseInfo first;
  {
    const TScriptingHandlersPause pause;
    Start(JsonPost("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_1\"]}}"), first);
    ASSERT_TRUE(WaitFor([&] { return Loop->PendingCount() == 1; }));
    Loop->PumpUntil([&] { return true; });
    for (int i = 0; i < 20; ++i) Loop->ProcessPending();
    EXPECT_EQ(Loop->PendingCount(), 1u);
  }
  Loop->PumpUntil([&] { return Done.load() == 1; });
  EXPECT_EQ(first.ResponseNo, 200);

  // Without a password the server does not run: emptying it stops the
  // server, and a start without one is refused with the reason.
  Server->SetPassword("pw");
  Server->SetPort(Server->GetAvailablePort(21000));
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active()) << Server->LastStartError();
  Server->SetPassword("");
  EXPECT_FALSE(Server->Active());
  Server->SetActive(true);
  EXPECT_FALSE(Server->Active());
  EXPECT_NE(Server->LastStartError().find("needs a password"), std::string::npos) << Server->LastStartError();

  // A request that waits for the main thread when the server stops is
  // answered 503; "exceptions", which needs no main thread, goes on.
  Server->SetPassword("pw");
  Server->SetActive(true);
  ASSERT_TRUE(Server->Active());
  TResponseInfo waiting;
  Loop->Held = true;
  TEncryptionHandlerClient client("pw");
  Start(EnvelopedPost("/namedobjects", "{\"action\": {\"namedobjects\": [\"Plot_1\"]}}", client), waiting);
  ASSERT_TRUE(WaitFor([&] { return Loop->PendingCount() == 1; }));
  Server->SetActive(false);
  ASSERT_TRUE(WaitFor([&] { return Done.load() == 2; }));
  EXPECT_EQ(waiting.ResponseNo, 503);
  EXPECT_EQ(waiting.ResponseText, "The scripting server is stopping.");
  Server->SetPassword("");
  TResponseInfo exceptions;
  Server->HandleCommandGet(JsonPost("/exceptions", "{\"action\": {\"name\": \"peeklast\"}}"), exceptions);
  EXPECT_EQ(exceptions.ResponseNo, 200);
}

TEST(MainThreadDispatcher, RunsCallsInOrderAndCarriesTheirExceptionsBack) {
  TTestMainLoop loop;
  std::vector<int> order;
  std::atomic<int> finished{0};
  std::string failure;
  std::vector<std::thread> callers;
  for (int i = 0; i < 3; ++i) {
    callers.emplace_back([&, i] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * i));
      try {
        loop.RunInMainThread([&, i] {
          order.push_back(i);
          if (i == 2) throw std::runtime_error("third failed");
        });
      } catch (const std::exception& error) {
        failure = error.what();
      }
      ++finished;
    });
  }
  loop.PumpUntil([&] { return finished.load() == 3; });
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(failure, "third failed");
  loop.Cancel();
  EXPECT_FALSE(loop.RunInMainThread([] { ADD_FAILURE() << "ran after Cancel"; }));
  loop.Resume();
  std::atomic<bool> ranAgain{false};
  std::thread caller([&] {
    EXPECT_TRUE(loop.RunInMainThread([] {}));
    ranAgain = true;
  });
  loop.PumpUntil([&] { return ranAgain.load(); });
  caller.join();
}

}  // namespace
}  // namespace vrk::server::testing
