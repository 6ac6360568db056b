#pragma once
// The one rule by which every save dialog proposes a file named after what
// it saves (an exported picture or chart, a printout to PDF, a table's
// printout): the title of the view as the user reads it, made a name a file
// can have on any desktop.
//
// The caption mark-up's markers "#" and "@" go (the letters stay); "/" and
// "\" become "-" (a step "(1/2)" stays "(1-2)", never a folder); the
// characters a file name cannot hold (: * ? " < > | and control
// characters) go ("|u|" gives "u"); runs of blanks become one blank, and
// blanks and dots at either end go. Brackets, commas and letters beyond
// ASCII stay. A title that leaves nothing gives "Untitled". The extension
// (with its dot, may be empty) is put after the name.
//
// Pure function of its arguments, free of Qt, safe on any thread. Applying
// it to its own result changes nothing.

#include <string>
#include <string_view>

namespace vrk::reports {

std::string ProposedFileName(std::string_view title, std::string_view extension = {});

}  // namespace vrk::reports
