#include "app/startup_config.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::app {

std::string RecoverItemText(const std::string& applicationName, const std::string& recoverProjectName) {
  std::string text =
      recoverProjectName.empty()
          ? runtime::Format(runtime::TranslateUiText("It looks like %s crashed while working on an unsaved project."),
                            {applicationName})
          : runtime::Format(runtime::TranslateUiText("It looks like %s crashed while working on \"%s\"."),
                            {applicationName, recoverProjectName});
  return text + " " + runtime::TranslateUiText("The recovery function will attempt to rescue this project.");
}

std::string SupportMailto(const std::string& address, const std::string& applicationName) {
  std::string subject;
  for (unsigned char c : applicationName) {
    const bool unreserved = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      subject += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      subject += escaped;
    }
  }
  return "mailto:" + address + "?Subject=" + subject;
}

int RecentProjectShortcutDigit(int i) { return i >= 0 && i < 9 ? i + 1 : -1; }

int StartupClientWidth(int bannerWidth) { return std::max(bannerWidth, 480); }

bool CollectDroppedFiles(TStartupFormConfig& config, const std::vector<std::string>& files) {
  config.DroppedFilesList().clear();
  for (const std::string& file : files)
    if (!config.OnBeforeAcceptDroppedFile || config.OnBeforeAcceptDroppedFile(file))
      config.DroppedFilesList().push_back(file);
  return config.DroppedFilesCount() > 0;
}

}  // namespace vrk::app
