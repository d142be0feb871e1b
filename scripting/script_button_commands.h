// The commands of scripts over code buttons: reading another button's output, identifier, name
// and state; setting output texts, names, group names, colours and opacity (written back when the
// run has finished); pressing buttons, adding a label, and moving the own button to the front or
// back. A command that names no button acts on the script's own button.
#pragma once

#include "script_instance_commands.h"

// The command of that rule name, or null.
KQScriptCommandFunction buttonScriptCommand(std::u16string_view rule);
