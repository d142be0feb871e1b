// The main-menu commands of the edit lists: exporting the front timeline as a tab-separated or an
// XML edit list, and importing an XML edit list into the front timeline (a new one when there is
// none). Files are written whole to a fresh name and renamed over the old one. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/cf/url.h"

#include <string>

class Time_Line__;
struct EditList;

// Asks for a file name and writes the front timeline's tab-separated edit list there.
void DoMenu_Export_Edit_or_Data_List();
// Asks for a file name (extension "xml") and writes the front timeline's XML edit list there.
void XML__DoMenu_Export_List_to_file();
// Asks for an XML edit list and imports it into the front timeline, or into a new timeline window
// when there is none (made only once the list has been read).
// The XML edit list to import, chosen in an open panel with the import's options below the files,
// started in and remembering the folder of the general file panels: its URL (autoreleased), or
// null when cancelled.
CFURLRef FILE__OPEN_PANEL_choose_file_for_XML_import__1103();
void XML__DoMenu_Import_file_to_TL();

// Opens an XML edit list from disk: read whole first (a list that cannot be read opens nothing and
// the user is told why), then imported without questions into a new timeline window, which first
// offers to link a movie. 0.
SInt32 KQOpenXML(const std::string& path);

// Writes the list into the file at path, replacing it whole: true when written; else the system's
// error number in failure, when given.
bool Write_Edit_List_File(const Time_Line__& timeline, const std::string& path, int* failure = nullptr);
bool Write_XML_Edit_List_File(Time_Line__& timeline, const std::string& path, int* failure = nullptr);

// Reads the XML edit list at path into list: false (the user told, naming the file and, for what
// cannot be read, the line) when the file cannot be read or is no readable edit list.
bool Read_XML_Edit_List_File(const std::string& path, EditList& list);
// Reads the XML edit list at path and imports it into the timeline (the file's URL as its source
// path): 0 when imported, -1 when it cannot be read (as above; the timeline untouched), 1 when
// the import refused the list. The outs as KQImportXML sets them.
SInt32 XML_Import__Populate_Timeline_with_XML_file__810(Time_Line__& timeline, const std::string& path,
                                                        SInt32& instances_changed, SInt32& rows_changed, SInt32 ask,
                                                        SInt32 merge);
// After an import from the menu: sorts and merges the rows, fits the time axis of a timeline
// without a movie to its instances, redraws and marks the timeline changed; the window of a
// timeline without a movie grows upward to at least 300 points.
void KQTidyUpAfterXMLImport(Time_Line__& timeline, SInt32 instances_changed, SInt32 rows_changed);
