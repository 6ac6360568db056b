#pragma once
// What the scripting-server tests and its fuzz target stand on: a main
// loop that the calling thread pumps (the handlers that must run on the main
// thread run there, between the test's own steps), fake adapters over the
// command-language exercise objects (commands/fuzz/command_objects.h), and
// requests made and sent without a network.
//
// The exercise world belongs to the thread that made it, like every
// interpreter: make it on the thread that pumps the loop.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/fuzz/command_objects.h"
#include "server/app_server.h"
#include "server/content_json.h"
#include "server/envelope.h"
#include "server/interpreter_adapter.h"
#include "server/main_thread_dispatcher.h"

namespace vrk::server::testing {

// The dispatcher of the tests: the thread that calls PumpUntil is the main
// thread. While Held is set it behaves as if a modal loop ran: calls wait.
class TTestMainLoop : public TQueuedMainThreadDispatcher {
 public:
  std::atomic<bool> Held{false};
  // Calls run on the main thread so far.
  std::atomic<int> Ran{0};

  // Runs waiting calls until "done" answers true.
  void PumpUntil(const std::function<bool()>& done) {
    while (!done()) {
      if (ProcessPending()) {
      }
      std::unique_lock<std::mutex> lock(FWakeLock);
      FWake.wait_for(lock, std::chrono::milliseconds(2), [this] { return FWoken; });
      FWoken = false;
    }
  }

 protected:
  void Wake() override {
    const std::lock_guard<std::mutex> lock(FWakeLock);
    FWoken = true;
    FWake.notify_all();
  }
  bool CanRunNow() override {
    if (Held.load() || !TQueuedMainThreadDispatcher::CanRunNow()) return false;
    ++Ran;
    return true;
  }

 private:
  std::mutex FWakeLock;
  std::condition_variable FWake;
  bool FWoken = false;
};

// A list of the integers 0 to Count - 1 (the "list" endpoint's table).
class TNumberListAccess : public TVASListAccess {
 public:
  TNumberListAccess(int first, int count) : FFirst(first), FCount(count) {}
  int Count() const override { return FCount; }
  std::unique_ptr<TVASListAccess> SubList(int start, int stop) const override {
    return std::make_unique<TNumberListAccess>(FFirst + start, stop - start);
  }
  std::unique_ptr<TVASContentData> Item(int index) const override { return TCDSimpleValue::Integer(FFirst + index); }

 private:
  int FFirst;
  int FCount;
};

// The adapters over an exercise world, with what the tests need to see and
// steer: the commands run (a command holding "fail" fails after being
// recorded, one holding "raise" raises RaiseText and the command), whether a project is active, the
// projects opened and closed, and the object "Plots" listed as the numbers
// 0 to 9.
class TFakeAdapters : public TInterpreterServerAdapter {
 public:
  explicit TFakeAdapters(commands::testing::TCommandWorld& world)
      : TInterpreterServerAdapter(TInterpreterAdapterHost{[&world] { return world.Interpreter.get(); },
                                                          [&world] { return world.UIDs.get(); }, nullptr, nullptr}),
        FWorld(world) {}

  std::atomic<bool> Active{true};
  std::vector<std::string> Commands;
  int Closed = 0;
  // CloseActiveProject answers that the user kept the project open.
  bool KeepOpen = false;
  std::vector<std::string> Opened;
  std::string RaiseText = "The handler failed on purpose";

  // Runs on the main thread in every handler that checks for a project,
  // and before every command.
  std::function<void(const char* what)> OnCall;

  bool HasActiveProject() override {
    if (OnCall) OnCall("check");
    return Active.load();
  }
  bool CloseActiveProject() override {
    ++Closed;
    return !KeepOpen;
  }
  bool OpenProjectFile(const std::string& fileName) override {
    Opened.push_back(fileName);
    return fileName.ends_with(".p2dx");
  }
  bool RunCommand(const std::string& command, int& errorPos, std::string& extraInfo, std::string& debugInfo) override {
    Commands.push_back(command);
    if (OnCall) OnCall("run");
    if (command.find("raise") != std::string::npos) throw std::runtime_error(RaiseText + ": " + command);
    if (command.find("fail") != std::string::npos) {
      errorPos = 3;
      extraInfo = "Failed on purpose";
      debugInfo = "debug";
      return false;
    }
    if (command.rfind("set ", 0) == 0 || command.rfind("describe", 0) == 0 || command.rfind("sum", 0) == 0)
      return TInterpreterServerAdapter::RunCommand(command, errorPos, extraInfo, debugInfo);
    errorPos = 0;
    extraInfo.clear();
    debugInfo.clear();
    return true;
  }
  std::unique_ptr<TVASListAccess> GetListAccess(objectmodel::TVrkObject& object) override {
    if (&object == FWorld.Plots.get()) return std::make_unique<TNumberListAccess>(0, 10);
    return TInterpreterServerAdapter::GetListAccess(object);
  }

 private:
  commands::testing::TCommandWorld& FWorld;
};

// A POST of a JSON text to "path".
inline TRequestInfo JsonPost(const std::string& path, const std::string& json) {
  TRequestInfo request;
  request.Command = "POST";
  request.URI = path;
  request.RawHTTPCommand = "POST " + path + " HTTP/1.1";
  request.RemoteIP = "127.0.0.1";
  request.ContentType = "application/json";
  request.Body = json;
  const std::size_t query = path.find('?');
  if (query != std::string::npos) request.QueryParams = path.substr(query + 1);
  request.DecodeParams();
  return request;
}

// The request object in the envelope of "password" (the client's state
// stays in "client" to open the answer).
inline TRequestInfo EnvelopedPost(const std::string& path, const std::string& json, TEncryptionHandlerClient& client) {
  std::unique_ptr<TVASContentData> content = TCSJSON::CreateContentDataFromString(json);
  return JsonPost(path, client.BuildRequest(ContentAs<TCDObject>(*content)));
}

// Sends the request through the road on a thread of its own while the
// calling thread runs the main loop.
inline TResponseInfo Send(TVrkAppServer& server, TTestMainLoop& loop, const TRequestInfo& request) {
  TResponseInfo response;
  std::atomic<bool> done{false};
  std::thread connection([&] {
    server.HandleCommandGet(request, response);
    done = true;
  });
  loop.PumpUntil([&] { return done.load(); });
  connection.join();
  return response;
}

// The bytes of a file ("" when it cannot be read), and a file made to hold
// "bytes".
inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void PutFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vrk::server::testing
