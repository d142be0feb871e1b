// The pop-up menus of a matrix window and what their choices do. Each item carries its command
// code as its tag: label numbers from 1 and 0x40000000 + i (label names) and 0x70000000 + i (rows)
// in the add menu, timeline numbers in the timeline menu, listing positions in the load menu (each
// item also holds the file's path, which is what is opened), four-character codes elsewhere.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <cstdint>
#include <filesystem>
#include <string>

class MATRIX__View;
class NSMenu;
class NSMenuItem;
using MatrixId = std::uint64_t;

constexpr UInt32 fourCharCode(const char (&code)[5])
{
    return (UInt32(UInt8(code[0])) << 24) | (UInt32(UInt8(code[1])) << 16) | (UInt32(UInt8(code[2])) << 8) |
           UInt32(UInt8(code[3]));
}

enum : UInt32 {
    kMatrixAddLabelNames = 0x40000000,
    kMatrixAddRows = 0x70000000,
    kMatrixLoadSeparator = 0x20202020,
    kMatrixLoadChooseFolder = 0x7FFFFFFF,
};

// The user-defaults key of the load folder's path.
inline constexpr const char* KQMatrixLoadFolderPathKey = "KQMatrixLoadFolderPath";

// The load folder (user default KQMatrixLoadFolderPath); empty when none is set.
std::string MATRIX__load_folder();
// A matrix file the load menus may open: named "*.GZmatx" and a regular file (not a folder or a
// pipe that would block).
bool MATRIX__is_openable_matrix_file(const std::filesystem::path& path);
// The folder panel for the matrix files of the quick-load menus; the chosen folder becomes the
// user default KQMatrixLoadFolderPath. Whether one was chosen.
bool MATRIX__choose_load_folder();
// The menu a toolbar menu button of the window shows ("com.ostrell.custom.addMatrix", ...);
// null for another identifier.
NSMenu* MATRIX__toolbar_menu(MATRIX__View& matrix, CFStringRef identifier);

// Appends an item that carries a four-character command of the matrix window to the menu.
NSMenuItem* MATRIX__add_command_item(NSMenu* menu, MatrixId id, CFStringRef title, UInt32 command);
