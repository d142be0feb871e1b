// Moved to ui/ so that the subsystem folders can tell the user too.
#pragma once

#include "ui/command_not_available.h"
