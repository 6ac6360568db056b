#pragma once
// The disclaimer a user agrees to before the program's first use.
//
// The agreement is kept per user in the value "Agreed" under
// "\Software\Gorvan\Disclaimer": the product names with their "%d.%d"
// versions that were agreed to, one a line.

#include <string>

class QWidget;

namespace vrk::app::gui {

inline constexpr const char* kDisclaimerKey = "\\Software\\Gorvan\\Disclaimer";

// True at once when the hidden toggle "NO_DISCLAIMER" is on or the agreement
// to "productVersion" (for example "GORVAN 2D 0.1") is recorded; otherwise
// asks with the disclaimer, true only when the user presses "&I agree", and
// records the agreement when "Do not show this message again" is ticked.
bool AskDisclaimerAgreement(const std::string& productVersion, QWidget* owner = nullptr);
// Whether the agreement to "productVersion" is recorded.
bool DisclaimerAgreed(const std::string& productVersion);
void RecordDisclaimerAgreement(const std::string& productVersion);

// The disclaimer alone, without the agreement controls (Help menu).
void ShowDisclaimerForm();
// The about box: the program's name and module and its full version.
void ShowAboutBox(const std::string& applicationName, const std::string& moduleName);

}  // namespace vrk::app::gui
