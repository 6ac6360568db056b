#pragma once
// The texts of the "help" command: what the command language offers in an
// interpreter's environment, so that it can be found from the program.
//   help            the names of the commands and of the objects
//   help "name"     the forms of the command of that name (each with the
//                   class whose objects answer it, none for a global one)
//   help Object     what an object answers: its class, its commands and
//                   its published properties; for a property that holds
//                   an object ("help Plot_1.LegendSettings") what that
//                   object answers
// Names are listed in order, each once, in lines of a readable width.

#include <string>

namespace vrk::objectmodel {
class TVrkObject;
}

namespace vrk::commands {

class TVrkInterpreter;

std::string HelpOverviewText(const TVrkInterpreter& interpreter);
// Raises ECommandsError "Unknown command "name"" for a name no class and
// no global table knows.
std::string CommandHelpText(const std::string& command);
std::string ObjectHelpText(const TVrkInterpreter& interpreter, const objectmodel::TVrkObject& object);

}  // namespace vrk::commands
