/*
 * Funnels the warning, error and question helpers into ShowAMessage, which logs the box, asks the
 * presenter in an atomic slot or falls back to standard error, and logs the answer. The helpers
 * differ in the flags they pass and in how they reduce the answer. The recorder takes over the
 * slot for its lifetime and hands it back at its end.
 */
#include "runtime/message_box.h"

#include <atomic>
#include <iostream>

#include "runtime/logging.h"

namespace vrk::runtime {

namespace {

std::atomic<IMessageBoxPresenter*>& PresenterSlot() {
  static std::atomic<IMessageBoxPresenter*> slot{nullptr};
  return slot;
}

// The answer of a box nobody can see: the choice that changes nothing.
int SafeDefault(int flags) {
  // The low four bits select the buttons and the icon lies above them: MB_YESNO | MB_ICONQUESTION
  // is 36, and 36 & 0xF is 4, so the answer is IDNO.
  if ((flags & 0xF) == MB_YESNO) return IDNO;
  if ((flags & 0xF) == MB_OKCANCEL || (flags & 0xF) == MB_YESNOCANCEL) return IDCANCEL;
  return IDOK;
}

}  // namespace

IMessageBoxPresenter* SetMessageBoxPresenter(IMessageBoxPresenter* presenter) {
  return PresenterSlot().exchange(presenter);
}

IMessageBoxPresenter* MessageBoxPresenter() { return PresenterSlot().load(); }

int ShowAMessage(const std::string& text, const std::string& caption, int flags) {
  LogInfoFmt("--- ShowAMessage: msg=\"%s\" title=\"%s\"", {text, caption});
  LogInfo("  Now I'm going to show the window...");
  int result;
  // The slot is read once, so the pointer tested is the pointer called even if another thread
  // exchanges it in between.
  if (IMessageBoxPresenter* presenter = MessageBoxPresenter()) {
    result = presenter->ShowMessageBox(text, caption, flags | MB_SETFOREGROUND);
  } else {
    std::cerr << caption << ": " << text << '\n';
    result = SafeDefault(flags);
  }
  LogInfoFmt("  Shown. Result = %d", {result});
  return result;
}

void ShowErrorMessage(const std::string& text, const std::string& caption) {
  ShowAMessage(text, caption, MB_ICONERROR);
}

void ShowWarningMessage(const std::string& text, const std::string& caption) {
  ShowAMessage(text, caption, MB_ICONWARNING);
}

void ShowInfoMessage(const std::string& text, const std::string& caption) {
  ShowAMessage(text, caption, MB_ICONINFORMATION);
}

void ShowWarningMessageFmt(std::string_view format, TFormatArgs args, const std::string& caption) {
  ShowWarningMessage(Format(format, args), caption);
}

bool AskYesNo(const std::string& text, const std::string& caption) {
  return ShowAMessage(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool AskYesNoFmt(std::string_view format, TFormatArgs args, const std::string& caption) {
  return AskYesNo(Format(format, args), caption);
}

bool AskOkCancel(const std::string& text, const std::string& caption) {
  return ShowAMessage(text, caption, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

int AskYesNoCancel(const std::string& text, const std::string& caption) {
  const int answer = ShowAMessage(text, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
  // A recorder left at its default answer IDOK therefore yields IDNO here, not a yes.
  return answer == IDYES || answer == IDCANCEL ? answer : IDNO;
}

TMessageBoxRecorder::TMessageBoxRecorder() : FPrevious(SetMessageBoxPresenter(this)) {}

// Puts FPrevious back whatever is installed by now, so nested recorders must end in reverse order
// of their creation.
TMessageBoxRecorder::~TMessageBoxRecorder() { SetMessageBoxPresenter(FPrevious); }

int TMessageBoxRecorder::ShowMessageBox(const std::string& text, const std::string& caption, int flags) {
  FEntries.push_back({text, caption, flags});
  // Queued answers are used up oldest first: after QueueAnswer(IDYES), the first box gets IDYES
  // and the second DefaultAnswer.
  if (FAnswers.empty()) return DefaultAnswer;
  const int answer = FAnswers.front();
  FAnswers.erase(FAnswers.begin());
  return answer;
}

}  // namespace vrk::runtime
