#pragma once
// The commands every object and every interpreter offers:
//   set <property> <value>        sets an intrinsic property (through its
//                                 kind's setter: limits, undo, notification);
//                                 refused for a property the property's
//                                 access strategy does not let commands write
//   rename <object> <text>        renames an object; refused for an invalid
//                                 name or one another object holds
//   __settoggle <text> <Boolean>  sets a hidden toggle for the run
//   __gettoggle <text>            answers "True" or "False"
//   __delruntimetoggle <text>     gives the toggle back to the command line
//                                 and the toggle folder
//   help [<text> | <object>]      answers what the language offers: the
//                                 commands and objects, the forms of a
//                                 command, what an object answers
//                                 (command_help.h)
// Registered by the library's unit.

#include <string>

#include "commands/command_values.h"

namespace vrk::objectmodel {
class TVrkIntrinsicProperty;
}

namespace vrk::commands {

// Whether commands may write the property: not read-only, and its access
// strategy (its own, else the default one) allows writing; the reason
// otherwise.
bool CommandsMayWrite(const objectmodel::TVrkIntrinsicProperty& property, std::string& reason);
// Sets the property to the value as "set" does; raises ECommandsError (or
// the kind's own error) when it cannot.
void SetPropertyFromCommandValue(objectmodel::TVrkIntrinsicProperty& property, const TCommandValue& value);

void RegisterStandardCommands();
void UnregisterStandardCommands();

}  // namespace vrk::commands
