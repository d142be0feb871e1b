// The live XML import: another system drops XML edit lists into a shared folder; every 2 seconds
// the files meant for import (names holding "<import>", "_import_" or "__import__") are copied
// into the program's temporary folder and imported into the front timeline. The shared folder is
// outside input: only regular files are copied, and a file that fails to import is skipped with a
// log line. Main thread only (the background copies run on the folder mirror's threads).
#pragma once

#include "platform/cf/types.h"

#include <string>

// The watched folder ("" when none); set by choosing it, cleared by other parts of the program.
const std::string& XML_IMPORT__Watched_Folder();
void XML_IMPORT__Set_Watched_Folder(const std::string& folder);
// Forces the next check to copy again.
void XML_IMPORT__Forget_Folder_Change_Value();

// Import > "Set Folder for Live XML Import...": the folder panel with the "Merge instances" box. 0.
SInt32 Set_directory_for_auto_XML_import();
SInt32 FILE__OPEN_PANEL__Set_directory_for_auto_XML_import_v2__1103();
// Import > "Reload Live XML Import": the front timeline loses what the live import brought and
// takes the temporary folder's files again. 0.
SInt32 XML_IMPORT__Reload_auto_XML_import();

// The null-event hook: at most every 2 seconds, copies and imports as the folder changed. 0.
SInt32 XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory();
SInt32 XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory__c2__1007();
// Imports the temporary folder's files meant for import into the front timeline: 0, or -1 when the
// temporary folder cannot be had.
SInt32 XML_IMPORT__Import_Files__from_local_Directory_into_TL();
// 1 when the folder's change value (each entry's content and attribute change times and twice its
// creation time, in whole seconds) differs from the remembered one, which becomes the new value;
// 0, nothing stored, for a folder that cannot be read.
SInt32 FILE__Directory_has_contents_Changed(const std::string& folder, double& remembered);
// Copies the watched folder's regular files whose names hold "<import>" or "_import_" into the
// temporary folder, replacing files of the same name; copied becomes their number. 0.
SInt32 XML_IMPORT__Copy_Files_from_Destination_to_temporary_QuillMatch_folder(const std::string& ignored,
                                                                             const std::string& temporary,
                                                                             SInt32& copied);
// The temporary folder of the live import ("" when it cannot be made).
std::string XML_IMPORT__Temporary_Folder();
