#include "app/main_window_commands.h"

#include <cctype>
#include <cstdint>

#include "app/output_project_manager.h"
#include "model/definitions/data_model_texts.h"
#include "objectmodel/command_line.h"
#include "objectmodel/storage/storage_text.h"

namespace vrk::app {

namespace {

std::string UpperCommandWord(std::string_view word) {
  std::string result(word);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// The command text after "prefix", which the (upper-cased) first word
// starts with; taken from the text as received, so its case is kept.
std::string CommandAfterPrefix(const std::string& command, std::string_view prefix) {
  const std::size_t position = UpperCommandWord(command).find(prefix);
  return position == std::string::npos ? std::string() : command.substr(position + prefix.size());
}

constexpr std::string_view kActiveProjectView = "ACTIVEPROJECT.ACTIVEVIEW.";
constexpr std::string_view kActiveView = "ACTIVEVIEW.";
constexpr std::string_view kActiveProject = "ACTIVEPROJECT.";

}  // namespace

std::string HandleMainWindowCommand(IMainWindowHost& host, const std::string& command) {
  // Words at blanks; a word in double quotes may hold blanks.
  std::vector<std::string> words = objectmodel::SplitCommandLine(command);
  if (words.empty()) return "Unknown command";
  words[0] = UpperCommandWord(words[0]);
  const std::string& first = words[0];
  if (first.find('.') == std::string::npos) {
    if (first != "OPENPROJECT") return "Unknown command";
    if (words.size() < 4) return "OPENPROJECT expects a project file, a call type and a step";
    std::int32_t step = 0;
    if (!objectmodel::storage_text::TryParseInt32(words[3], step)) step = 0;
    host.OpenSelectedProject(words[1], step, model::GetCallTypeFromString(words[2]));
    return {};
  }
  IActivePlotView* view = host.ActivePlotView();
  if (first.starts_with(kActiveProjectView) && view != nullptr)
    return view->HandleCommand(CommandAfterPrefix(command, kActiveProjectView));
  if (first.starts_with(kActiveView) && view != nullptr)
    return view->HandleCommand(CommandAfterPrefix(command, kActiveView));
  if (first.starts_with(kActiveProject)) {
    if (TOutputProjectManager* project = host.ActiveProject(); project != nullptr)
      return project->HandleCommand(CommandAfterPrefix(command, kActiveProject));
  }
  return {};
}

}  // namespace vrk::app
