// The "CODE INPUT FILE" text of a legacy code window: a header with the window frame, one record
// per button with its picture bytes, then sections, each a heading and one value or one line per
// button. Fields end with TAB inside a line and CR at its end (TAB, CR or LF are accepted on
// reading); wide texts are escaped UTF-16 ended by ETX.
//
// The reader takes outside files: every count is bounded by the bytes that remain, a picture
// size by the bytes that remain and kCodeInputMaxPictureBytes, link lists by the button count,
// and a damaged file keeps what was read before the damage. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "core/text/text_file_primitives.h"

#include <string>

inline constexpr SInt64 kCodeInputMaxFileBytes = 64LL * 1024 * 1024;
inline constexpr SInt64 kCodeInputMaxPictureBytes = 16LL * 1024 * 1024;
inline constexpr SInt32 kCodeInputMaxButtons = 10000;

// The extensions that open as legacy code windows.
bool CODE_INPUT__Is_Code_Input_File_Name(const std::string& path);

// Writes the whole layout at the file's position: 0, or the first write error.
[[nodiscard]] OSErr Save_Code_Input_File_Data(const Code_Input_class__& window, FSIORefNum file);
// How a read ended: the whole layout (an older file may end before the later sections), cut
// short by missing or damaged fields, or not a code input file at all.
enum class CodeInputReadEnd { whole, cutShort, notCodeInputFile };
// Reads the layout into a window object without buttons, keeping what was read before a damage
// or the end of the file: 0 (also for a file cut short or not a code input file, as end says),
// −99 or −97 when a section names a button that does not exist or a count is negative. Ends as an
// opened window does: last numbers noted, zero-width buttons removed, unmodified.
SInt32 Read_Code_Input_File_Data(Code_Input_class__& window, FSIORefNum file, CodeInputReadEnd* end = nullptr);

// The layout as bytes; empty when they cannot be had whole.
std::string Code_Input_File_Bytes(const Code_Input_class__& window);
// Writes the file whole through a temporary file, so that a failure leaves the old file as it
// was. 0, or the system error number.
int Write_Code_Input_File(const Code_Input_class__& window, const std::string& path);
