// A second start finds the first, asks it to raise its window and goes on;
// a socket left behind by a crashed instance does not stand in the way.

#include "app/gui/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/gui/local_socket_access.h"
#include "app/single_instance_identity.h"
#include "test_support/requirements.h"

namespace vrk::app::gui {
namespace {

// The first instance, answering on a thread of its own so that this
// thread can play the second start.
class TFirstInstance {
 public:
  TFirstInstance(const std::string& socketName, uid_t servedUser = ::getuid()) {
    FThread.reset(QThread::create([this, socketName, servedUser] {
      TSingleInstance instance(socketName);
      instance.SetServedUserId(servedUser);
      FAlreadyActive = instance.Start([this] { ++Raised; });
      FSocketPath = instance.SocketPath();
      FReady = true;
      QEventLoop loop;
      loop.exec();
    }));
    FThread->start();
    while (!FReady) QThread::msleep(5);
  }
  ~TFirstInstance() {
    FThread->quit();
    FThread->wait();
  }
  bool AlreadyActive() const { return FAlreadyActive; }
  const std::string& SocketPath() const { return FSocketPath; }
  std::atomic<int> Raised{0};

 private:
  std::unique_ptr<QThread> FThread;
  std::atomic<bool> FReady{false};
  std::atomic<bool> FAlreadyActive{false};
  std::string FSocketPath;
};

std::string InstanceName(const char* executable) {
  return SingleInstanceSocketName(executable, SingleInstanceIdentity(::testing::TempDir()));
}

TEST(SingleInstance, SecondStartRaisesTheFirstAndGoesOn) {
  const std::string name = InstanceName("Gorvan2DOutput");
  {
    TFirstInstance first(name);
    EXPECT_FALSE(first.AlreadyActive());
    struct stat info {};
    ASSERT_EQ(::stat(first.SocketPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    int raisedHere = 0;
    TSingleInstance second(name);
    EXPECT_TRUE(second.Start([&raisedHere] { ++raisedHere; }));
    EXPECT_TRUE(second.AlreadyActive());
    EXPECT_FALSE(second.IsFirst());
    EXPECT_EQ(first.Raised, 1);
    EXPECT_EQ(raisedHere, 0);

    // Another executable name is another instance.
    TSingleInstance other(InstanceName("Gorvan3DOutput"));
    EXPECT_FALSE(other.Start({}));
    EXPECT_TRUE(other.IsFirst());
    EXPECT_EQ(first.Raised, 1);
  }
  // With the first gone, the next start is the first.
  TSingleInstance next(name);
  EXPECT_FALSE(next.Start({}));
  EXPECT_TRUE(next.IsFirst());
}

TEST(SingleInstance, CallerOfAnotherUserIsNotServed) {
  const std::string name = InstanceName("Gorvan2DOutput");
  TFirstInstance first(name, ::getuid() + 1);
  TSingleInstance second(name);
  second.Start({});
  EXPECT_EQ(first.Raised, 0);
}

TEST(SingleInstance, LeftoverSocketOfACrashedInstance) {
  if (!std::filesystem::exists("/usr/bin/python3")) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
  const std::string name = InstanceName("Gorvan2DOutput");
  const std::string path = PrivateSocketFolder() + "/" + name;
  // A bound socket file nobody listens on any more.
  const std::string command =
      "/usr/bin/python3 -c \"import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])\" '" + path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(path));
  TSingleInstance start(name);
  EXPECT_FALSE(start.Start({}));
  EXPECT_TRUE(start.IsFirst());
}

}  // namespace
}  // namespace vrk::app::gui
