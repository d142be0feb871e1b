// Saving a sheet into its package (a folder ending in ".MCtxt"), dated backups of the previous
// files inside the package, auto-save, the question to save at closing, and opening a package.
//
// A save builds the whole new package beside the old one (platform/saving/replacement_package.h):
// the new files, the previous plain files in a new dated backup folder, and the older backups and
// folders of the package; then one exchange of names puts it in place. After a failure, or a kill
// at any step, the package is the previous one or the new one, whole; a failure is reported and
// the sheet stays changed. Pruning removes only folders named as backups of this package, oldest
// first, and never follows links. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

class SPREAD_SHEET_class__;

inline constexpr SInt32 kSaveCancelled = -83736736;
inline constexpr SInt32 kSaveAlreadyRunning = -5;

// The package files in the order written.
inline constexpr const char* kIndexFileName = "MC index.txt";
inline constexpr const char* kTextDocumentName = "SINGLE TXNobject";
inline constexpr const char* kTextCellsName = "SINGLE TXN cells";
inline constexpr const char* kTextLevelsName = "LEVEL TXN cells";
inline constexpr const char* kScripts3Name = "MC scripts3.txt";
inline constexpr const char* kScripts2Name = "MC scripts2.txt";
inline constexpr const char* kInformationName = "information.plist";
inline constexpr const char* kCocoaDataName = "cocoa-data";

// Writes the sheet into the package folder (made when missing, with its parents): 0, or a negative
// code after the message that says why. Zero-width columns and zero-height rows are purged first. A
// sheet whose files would be larger than the opener reads is not written.
SInt32 SPREADSHEET__Write_Package(SPREAD_SHEET_class__& sheet, const std::string& package);
// Sets the largest package file that is written and read (tests make it small); 0 restores 256 MB.
void SPREADSHEET__Set_Largest_Package_File(std::size_t bytes);
// Save (ask 0: the package save panel (spreadsheetServices()) only when the sheet has no package yet, or when the user does not let a
// sheet opened in part replace its package) and Save as (ask 1): 0;
// kSaveCancelled; kSaveAlreadyRunning; or the write's code (the sheet then stays changed).
SInt32 Save_As(SPREAD_SHEET_class__& sheet, SInt32 ask);
// Saves a changed sheet that was saved before and not opened in part, when the preference allows. 0.
SInt32 Auto_save(SPREAD_SHEET_class__& sheet);
// Starts the one repeating auto-save tick of all sheets (every 2 s): a changed sheet is saved at
// least 60 s after its last look, once the user has left mouse and keys alone for 10 s
// program-wide, and never while a full-screen presentation runs. SpreadsheetServices::lastUserEvent
// gives the clock (Secs) of the last mouse or key event; without it the tick does not start. Sheets
// are found through the window list each tick.
void SPREADSHEET__Start_Auto_Save_Timer();
// One tick at the time now (seconds on the clock service), the last user event at lastUserEvent.
void SPREADSHEET__Auto_Save_Tick(double now, double lastUserEvent, bool presenting);
// Whether a full-screen movie presentation is on screen.
bool SPREADSHEET__Presentation_Running();
// Auto-saves every sheet at once, whatever the waiting rules: for an end of the program that cannot
// wait or ask.
void SPREADSHEET__Auto_Save_Every_Sheet();

// The close path: auto-save, then the question to save a changed sheet. True when the window may
// close.
bool Dispose_Window_with_Save_Dialog_Check(SPREAD_SHEET_class__& sheet);

// Opens a package in a new sheet window: 0 (or the index reader's code, the window kept); 1 when
// it is already open; -1 when its texts cannot be read (after "Error loading file."); -234 when no
// window can be made. window gets the new window. Parts that could not be read are told in one
// message, and the sheet is marked c_Opened_In_Part: Save asks before replacing the package, and
// auto-save leaves it alone.
SInt32 Open_MULTI_CELL_Package(const std::string& package, WindowRef* window = nullptr);
// Whether a path names a spreadsheet package (".MCtxt" or ".MStxt").
bool SPREADSHEET__Is_Package_Path(const std::string& path);

// Backups: the name "<name>_yyyy_MM_dd__HH_mm_ss.MCtxt" of a package at a local time, and whether
// a name is a backup of the package name given.
std::string BACKUP__Dated_Name(const std::string& package_name, std::time_t when);
bool BACKUP__Is_Backup_Name(const std::string& package_name, const std::string& entry);
// Deletes the oldest backup folders of the package (by their dated names) until at most keep
// remain. Links and entries of other names are left alone.
void FILE__Remove_older_packages_inside_directory(const std::string& package, long keep);
