// The scripting server's adapter over a real opened project, as the main
// window wires it: enveloped "/commands" requests whose GUIDs name the
// project's objects run through the project's interpreter (a criteria
// object made from a material and a soil-cluster proxy, then changed by the
// GUID its answer returned), and an object whose name command text cannot
// hold is refused before anything runs.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/center_lines_manager.h"
#include "app/tests/opened_project_support.h"
#include "materials/base/material.h"
#include "materials/base/material_parameter.h"
#include "results/datamodel/data_model.h"
#include "server/app_server.h"
#include "server/content_json.h"
#include "server/envelope.h"
#include "server/interpreter_adapter.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

constexpr const char* kAdapterPassword = "adapter pass";

// The main thread of the test: the thread that pumps runs the handlers.
class TPumpedMainThread : public server::TQueuedMainThreadDispatcher {
 public:
  void PumpUntil(const std::function<bool()>& done) {
    while (!done()) {
      ProcessPending();
      std::unique_lock<std::mutex> lock(FLock);
      FWake.wait_for(lock, std::chrono::milliseconds(2), [this] { return FWoken; });
      FWoken = false;
    }
  }

 protected:
  void Wake() override {
    const std::lock_guard<std::mutex> lock(FLock);
    FWoken = true;
    FWake.notify_all();
  }

 private:
  std::mutex FLock;
  std::condition_variable FWake;
  bool FWoken = false;
};

class ServerAdapterTest : public ::testing::Test {
 protected:
  ServerAdapterTest() : Project(Copy.Open(CallType(10), -1)), Loop(std::make_shared<TPumpedMainThread>()) {
    Server = std::make_unique<server::TVrkAppServer>("GORVAN 2D", "Output", 10000, kAdapterPassword, Loop);
    server::TInterpreterAdapterHost host;
    host.ActiveInterpreter = [this] { return &Project->Interpreter(); };
    host.ActiveUIDRegister = [this] { return &Project->ObjectManager().DefaultUIDRegister(); };
    host.CloseActiveProject = [] { return true; };
    host.OpenProjectFile = [](const std::string&) { return false; };
    Server->AddServerInterface(std::make_shared<server::TInterpreterServerAdapter>(std::move(host)));
  }
  ~ServerAdapterTest() override {
    Server.reset();
    server::TVrkAppServer::GetLastExceptionText(true);
  }

  // Sends the commands enveloped, from a connection thread while this
  // thread is the main thread; the opened answer ("commands" of it).
  const server::TCDArray& Commands(const std::vector<std::string>& commands) {
    server::TCDObject request;
    server::TCDArray& list = request.AddObject("action").AddArray("commands");
    for (const std::string& command : commands) list.Add(server::TCDSimpleValue::String(command));
    server::TRequestInfo info;
    info.Command = "POST";
    info.URI = "/commands";
    info.RawHTTPCommand = "POST /commands HTTP/1.1";
    info.RemoteIP = "127.0.0.1";
    info.ContentType = "application/json";
    FClient = std::make_unique<server::TEncryptionHandlerClient>(kAdapterPassword);
    info.Body = FClient->BuildRequest(request);
    server::TResponseInfo response;
    std::atomic<bool> done{false};
    std::thread connection([&] {
      Server->HandleCommandGet(info, response);
      done = true;
    });
    Loop->PumpUntil([&] { return done.load(); });
    connection.join();
    EXPECT_EQ(response.ResponseNo, 200) << response.ResponseText;
    std::string error;
    EXPECT_TRUE(FClient->InterpretResponse(response.ContentText, error)) << error;
    static const server::TCDArray kNone;
    return FClient->Data() != nullptr ? FClient->Data()->GetItemAs<server::TCDArray>("commands") : kNone;
  }
  static const server::TCDObject& Feedback(const server::TCDArray& results, int index) {
    return server::ContentAs<server::TCDObject>(results.GetItem(index)).GetItemAs<server::TCDObject>("feedback");
  }
  static std::string CommandOf(const server::TCDArray& results, int index) {
    return server::ContentAs<server::TCDObject>(results.GetItem(index)).GetString("command", "");
  }

  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  std::shared_ptr<TPumpedMainThread> Loop;
  std::unique_ptr<server::TVrkAppServer> Server;

 private:
  std::unique_ptr<server::TEncryptionHandlerClient> FClient;
};

TEST_F(ServerAdapterTest, GuidsInCommandsNameTheProjectsObjects) {
  objectmodel::TVrkObject* sand = Project->Data().MaterialList().GetItem(0);
  objectmodel::TVrkObject* sandLayer = Project->Interpreter().Environment().FindObject("SandLayer");
  ASSERT_NE(sandLayer, nullptr);
  const server::TCDArray& made =
      Commands({"centerlineconfig (" + sand->UniqueID().AsText() + ") (" + sandLayer->UniqueID().AsText() + ")"});
  ASSERT_EQ(made.GetCount(), 1);
  // The command ran as typed with the objects' names.
  EXPECT_EQ(CommandOf(made, 0), "centerlineconfig (Sand) (SandLayer)");
  EXPECT_EQ(Feedback(made, 0).GetString("extrainfo", ""), "OK");
  EXPECT_EQ(Project->SuccessfulCommands().Texts(), std::vector<std::string>{"centerlineconfig (Sand) (SandLayer)"});
  TCenterLinesManager& manager = *Project->CenterLines();
  ASSERT_EQ(manager.CriteriaObjects().Count(), 1);
  results::TCenterLineCriteriaObject& criteria = *manager.CriteriaObjects().Item(0);
  EXPECT_EQ(criteria.ClustersIDs(), (results::TClustersIDsList{1}));
  ASSERT_EQ(criteria.MaterialsIDs().Count(), 1);
  EXPECT_EQ(criteria.MaterialsIDs().Get(0), sand->UniqueID());
  // The answer returns the new object by its GUID, which the next request
  // names it by.
  const server::TCDArray& returned = Feedback(made, 0).GetItemAs<server::TCDArray>("returnedobjects");
  ASSERT_EQ(returned.GetCount(), 1);
  const std::string guid = server::ContentAs<server::TCDObject>(returned.GetItem(0)).GetString("guid", "");
  EXPECT_EQ(guid, criteria.UniqueID().AsText());
  const server::TCDArray& set =
      Commands({"set " + guid + ".xmin_symmetry True", "set " + guid + ".ymax_symmetry True"});
  ASSERT_EQ(set.GetCount(), 2);
  EXPECT_EQ(CommandOf(set, 1), "set " + criteria.Name() + ".ymax_symmetry True");
  EXPECT_TRUE(criteria.XMinSymmetry());
  EXPECT_TRUE(criteria.YMaxSymmetry());
  EXPECT_EQ(Project->SuccessfulCommands().Count(), 3u);
}

TEST_F(ServerAdapterTest, AnObjectWhoseNameCommandTextCannotHoldIsRefused) {
  // A material's parameter of no kind is named "<material>.Not set": read
  // back, that is two words.
  auto* sand = dynamic_cast<materials::TVrkMaterial*>(Project->Data().MaterialList().GetItem(0));
  ASSERT_NE(sand, nullptr);
  objectmodel::TVrkOwned<materials::TMatParameter> odd =
      objectmodel::VrkNew<materials::TMatParameter>(sand, materials::ppNull, -1, true, true);
  ASSERT_EQ(odd->Name(), "Sand.Not set");
  const server::TCDArray& results =
      Commands({"set " + odd->UniqueID().AsText() + ".MaterialParValue 5", "centerlineconfig () ()"});
  // The first command stops the request; nothing reached the interpreter.
  ASSERT_EQ(results.GetCount(), 1);
  const server::TCDObject& feedback = Feedback(results, 0);
  EXPECT_FALSE(server::ContentAs<server::TCDSimpleValue>(feedback.GetItem("success")).BooleanValue());
  EXPECT_EQ(feedback.GetString("extrainfo", ""),
            "The object \"Sand.Not set\" has no name that command text can hold unchanged.");
  EXPECT_EQ(Project->AllCommands().Count(), 0u);
  EXPECT_EQ(Project->CenterLines()->CriteriaObjects().Count(), 0);
}

}  // namespace
}  // namespace vrk::app
