#pragma once
// What the start page offers and what the user chose on it. The caller
// fills a TStartupFormConfig, shows the page (gui/startup_form.h) and reads
// SelectedMode afterwards; the page changes only the outputs. Also the
// page's rules that need no window.

#include <functional>
#include <string>
#include <vector>

namespace vrk::app {

enum TStartupMode {
  smNone,
  smRecover,
  smNew,
  smOpen,
  smOpenRecent,
  smDragDropFiles,
  smStartFromClipboard,
  smNewAutomation,
};

// Asked for each dropped file: true accepts it.
using TAcceptDroppedFile = std::function<bool(const std::string& fileName)>;

class TStartupFormConfig {
 public:
  bool ShowRecover = false;
  // The project open when the program crashed; empty for an unsaved one.
  std::string RecoverProjectName;
  bool ShowNew = true;
  bool ShouldCloseOnEscape = false;
  // Closing the page without a choice ends the application.
  bool ShouldTerminateOnClose = true;
  std::string ApplicationName;
  std::string Copyright;
  bool AllowStartFromClipboard = false;
  bool AcceptDroppedFiles = true;
  TAcceptDroppedFile OnBeforeAcceptDroppedFile;
  bool AllowResetLanguage = true;

  // Outputs.
  TStartupMode SelectedMode = smNone;
  int SelectedRecentProject = 0;

  void AddRecentProject(const std::string& location) { FRecentProjects.push_back(location); }
  const std::string& GetRecentProject(int i) const { return FRecentProjects.at(static_cast<std::size_t>(i)); }
  int RecentProjectsCount() const { return static_cast<int>(FRecentProjects.size()); }

  std::vector<std::string>& DroppedFilesList() { return FDroppedFiles; }
  const std::string& GetDroppedFile(int i) const { return FDroppedFiles.at(static_cast<std::size_t>(i)); }
  int DroppedFilesCount() const { return static_cast<int>(FDroppedFiles.size()); }

 private:
  std::vector<std::string> FRecentProjects;
  std::vector<std::string> FDroppedFiles;
};

// The product's web site and support address.
inline constexpr const char* kProductWebSite = "https://www.gorvan.example/";
inline constexpr const char* kSupportEmail = "support@gorvan.example";

// The recovery item's text, translated.
std::string RecoverItemText(const std::string& applicationName, const std::string& recoverProjectName);
// "mailto:<address>?Subject=<application name>", the name percent-encoded
// (a blank becomes "%20") so that mail programs read it back whole.
std::string SupportMailto(const std::string& address, const std::string& applicationName);
// The digit of Ctrl+digit for recent project i (0-based): i + 1 for the
// first nine, -1 for the others.
int RecentProjectShortcutDigit(int i);
// The page's inner width: the banner's, at least 480 pixels.
int StartupClientWidth(int bannerWidth);
// Replaces the dropped-files list by the files the filter accepts, in
// order; true when at least one was accepted.
bool CollectDroppedFiles(TStartupFormConfig& config, const std::vector<std::string>& files);

}  // namespace vrk::app
