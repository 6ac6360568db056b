#pragma once
// The stored window placement of a form: its normal (restored) rectangle
// and whether it was maximised, kept per user in the registry under
// "\Software\Gorvan\Output\FormPos\" + the form's class name + a suffix,
// as the values "Left", "Top", "Right", "Bottom" and "Maximized". A form
// restores it when it is made and stores it when it goes, so it opens
// where the user left it.
//
// Restoring a placement that lies off every screen (a monitor that is gone)
// keeps the form's size and puts it in the middle of its parent window, or
// of the primary screen without one. Nothing is reported: a placement that
// cannot be read or written is not worth a message. Main thread only.

#include <string>
#include <string_view>

class QWidget;

namespace vrk::runtime::gui {

// The registry key of a form's placement.
std::string FormPlacementKey(std::string_view className, std::string_view suffix = {});

// Applies the stored placement to "form" (before it is shown); false when
// none is stored. A dialog that keeps a fixed size ("keepSize") takes only
// the stored position.
bool RestoreFormPlacement(QWidget& form, std::string_view className, std::string_view suffix = {},
                          bool keepSize = false);
// Stores the form's placement; false when it cannot be written.
bool SaveFormPlacement(const QWidget& form, std::string_view className, std::string_view suffix = {});

}  // namespace vrk::runtime::gui
