#pragma once
// One instance per user, executable and temporary project folder knows
// itself as the first: a later start finds it through a socket in the
// user's private runtime folder, asks it to bring its main window to the
// front, and then goes on starting (this program allows several
// instances). The first instance answers such calls for as long as its
// TSingleInstance lives.
//
// The call is one u32 LE word (kRaiseRequest), answered with one u32 LE
// word 0 after the raise handler ran. Callers of another user are dropped.
// Main thread only.

#include <sys/types.h>

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace vrk::app::gui {

class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  static constexpr std::uint32_t kRaiseRequest = 1;

  // "socketName" from SingleInstanceSocketName (app/single_instance_identity.h);
  // the socket lies in the private socket folder.
  explicit TSingleInstance(const std::string& socketName, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // Looks for an earlier instance. When one answers, it is asked to raise
  // itself and the answer is true (AlreadyActive). Otherwise this process
  // becomes the instance later starts call, and "onRaise" runs for each
  // call; the answer is false.
  bool Start(std::function<void()> onRaise);
  bool AlreadyActive() const { return FAlreadyActive; }
  // True while this process answers later starts.
  bool IsFirst() const;
  const std::string& SocketPath() const { return FSocketPath; }
  // Who may call; this process's user unless set otherwise.
  void SetServedUserId(uid_t userId) { FServedUserId = userId; }

 private:
  void AcceptCalls();
  bool AskEarlierInstance();

  std::string FSocketPath;
  std::unique_ptr<QLocalServer> FServer;
  std::function<void()> FOnRaise;
  uid_t FServedUserId;
  bool FAlreadyActive = false;
};

}  // namespace vrk::app::gui
