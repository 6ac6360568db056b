#include "app/help_links.h"

#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::app {

namespace {

std::string WithDelimiter(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string ManualsFolder(const std::string& executableFolder, const std::string& languageName) {
  return WithDelimiter(WithDelimiter(WithDelimiter(executableFolder) + "Manuals") + languageName);
}

std::string ManualFile(const std::string& manualsFolder) { return WithDelimiter(manualsFolder) + "contents.pdf"; }

std::string CommandReferenceFile(const std::string& manualsFolder) {
  return WithDelimiter(manualsFolder) + "contents.html";
}

std::string InstructionMoviesAddress(bool product3D) {
  return std::string(kMakerWebSite) + (product3D ? "/movies/3d" : "/movies/2d");
}

std::string GraphicsCardCopiedMessage() {
  return runtime::TranslateUiText("Your graphics card information is now copied to the clipboard.") + "\n" +
         runtime::Format(runtime::TranslateUiText("Please send it to %s."), {std::string(kSupportEmail)});
}

}  // namespace vrk::app
