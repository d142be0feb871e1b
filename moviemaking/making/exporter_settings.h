// The settings of the QuickTime movie exporter kept between runs: the file "Export movie component"
// of the preferences folder holds the exporter's serialised atom container, unchanged and without
// a header. The stream and database exports and the settings buttons of file dialogs use them.
// Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/media/export/movie_exporter.h"

#include <vector>

// The settings file's name in the preferences folder.
inline constexpr const char* kExporterSettingsFileName = "Export movie component";

// Gives the exporter the stored settings. -1 without an exporter, -2 when the file does not exist;
// 0 for an empty file; ioErr when the file cannot be read; else the exporter's result.
[[nodiscard]] OSErr Convert_Movie__Load_Exporter_Settings(MovieExportComponent exporter);
// Writes the exporter's settings to the file, replacing it whole. -3 without an exporter, the
// exporter's error when it gives none, 0 when they are empty (nothing written), ioErr when the file
// cannot be written, else 0.
[[nodiscard]] OSErr Convert_Movie__Save_Exporter_Settings(MovieExportComponent exporter);
// The exporter's settings dialog with the stored settings; they are stored again unless the user
// cancels. 0.
SInt32 Set_Movie_Export_Settings();
// The stored settings as the exporter gives them after loading them (its defaults when none are
// stored or they are refused).
std::vector<UInt8> Convert_Movie__Stored_Exporter_Settings();
