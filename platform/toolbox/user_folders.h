// Folder types of FSFindFolder (files.h) beyond the home, desktop and documents folders.
#pragma once

#include "platform/toolbox/files.h"

// The folder where programs keep the user's data ($XDG_DATA_HOME, by default ~/.local/share); each
// program's own data folder lies in it.
constexpr OSType kApplicationSupportFolderType = 0x61737570;   // 'asup'
