#pragma once
// Message boxes: the routines through which the program shows errors,
// warnings and information and asks yes/no and OK/cancel questions.
//
// The core libraries never show a window themselves. Every box goes through
// the installed IMessageBoxPresenter: the GUI installs one that shows a
// modal box owned by the topmost usable window; tests install a
// TMessageBoxRecorder. With no presenter installed (start-up, command-line
// runs) the box is written to standard error and answered with the safe
// default: IDNO for yes/no questions, IDCANCEL for OK/cancel questions,
// IDOK otherwise.
//
// Each box is traced through LogInfo (runtime/logging.h): the text and
// caption before it is shown and the result afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/format.h"

namespace vrk::runtime {

// Flags of a box (buttons and icon), numbered as the platform's message-box
// flags so that callers and presenters agree on them.
inline constexpr int MB_OK = 0;
inline constexpr int MB_OKCANCEL = 1;
inline constexpr int MB_YESNOCANCEL = 3;
inline constexpr int MB_YESNO = 4;
inline constexpr int MB_ICONERROR = 16;
inline constexpr int MB_ICONQUESTION = 32;
inline constexpr int MB_ICONWARNING = 48;
inline constexpr int MB_ICONINFORMATION = 64;
inline constexpr int MB_SETFOREGROUND = 0x10000;

// Results: the button the user chose.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows one box modally and returns the chosen button (one of the ID values;
// closing the box with the window's close button answers IDCANCEL or IDNO).
// Called on the main thread.
class IMessageBoxPresenter {
 public:
  virtual ~IMessageBoxPresenter() = default;
  virtual int ShowMessageBox(const std::string& text, const std::string& caption, int flags) = 0;
};

// Installs "presenter" (not owned; may be null to remove it) and returns the
// one installed before. The presenter must stay alive while installed.
IMessageBoxPresenter* SetMessageBoxPresenter(IMessageBoxPresenter* presenter);
IMessageBoxPresenter* MessageBoxPresenter();

// Shows a box with "flags" plus MB_SETFOREGROUND and returns the result.
int ShowAMessage(const std::string& text, const std::string& caption, int flags);

void ShowErrorMessage(const std::string& text, const std::string& caption = "Error");
void ShowWarningMessage(const std::string& text, const std::string& caption = "Warning");
void ShowInfoMessage(const std::string& text, const std::string& caption = "Information");
void ShowWarningMessageFmt(std::string_view format, TFormatArgs args, const std::string& caption = "Warning");

// Yes and No buttons with the question icon; true only when Yes was chosen.
bool AskYesNo(const std::string& text, const std::string& caption = "Confirm");
bool AskYesNoFmt(std::string_view format, TFormatArgs args, const std::string& caption = "Confirm");
// OK and Cancel buttons with the warning icon; true only when OK was chosen.
bool AskOkCancel(const std::string& text, const std::string& caption = "Confirm");
// Yes, No and Cancel buttons with the question icon: IDYES, IDNO or
// IDCANCEL (also for a box closed without a choice). A presenter's answer
// that is none of them counts as IDNO.
int AskYesNoCancel(const std::string& text, const std::string& caption = "Confirm");

// A presenter for tests: records every box and answers from a queue of
// results (then with DefaultAnswer). Installs itself on construction and
// puts back the previous presenter on destruction.
class TMessageBoxRecorder : public IMessageBoxPresenter {
 public:
  struct TEntry {
    std::string Text;
    std::string Caption;
    int Flags = 0;
  };

  TMessageBoxRecorder();
  ~TMessageBoxRecorder() override;
  TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
  TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

  int ShowMessageBox(const std::string& text, const std::string& caption, int flags) override;

  void QueueAnswer(int result) { FAnswers.push_back(result); }
  int DefaultAnswer = IDOK;
  const std::vector<TEntry>& Entries() const { return FEntries; }
  void Clear() { FEntries.clear(); }

 private:
  IMessageBoxPresenter* FPrevious;
  std::vector<TEntry> FEntries;
  std::vector<int> FAnswers;
};

}  // namespace vrk::runtime
