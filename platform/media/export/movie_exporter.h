// The QuickTime movie exporter component (type 'spit', subtype 'MooV'): it holds the settings of
// export_settings.h, gives them as a serialised atom container and takes them back from one, and
// shows its settings dialog through the prompt service (video and sound codec, quality, picture
// size; the settings the dialog does not show are kept as they were). Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <vector>

struct MovieExporterRecord;
using MovieExportComponent = MovieExporterRecord*;

inline constexpr OSType kMovieExportComponentType = 0x73706974;   // 'spit'
inline constexpr OSType kQuickTimeMovieExportSubtype = 0x4D6F6F56;  // 'MooV'

// A new exporter with the default settings; null for a type or subtype other than 'spit' 'MooV'.
MovieExportComponent OpenMovieExportComponent(OSType type, OSType subtype);
// Closes the exporter; null is ignored.
void CloseMovieExportComponent(MovieExportComponent exporter);

// Takes the settings of the serialised atoms (empty bytes: the defaults). noErr; paramErr without
// an exporter; invalidExportSettingsErr when they are refused, the settings staying as they were.
[[nodiscard]] OSErr MovieExportSetSettingsFromAtomContainer(MovieExportComponent exporter, const std::vector<UInt8>& atoms);
// The settings as a serialised atom container. noErr; paramErr without an exporter.
[[nodiscard]] OSErr MovieExportGetSettingsAsAtomContainer(MovieExportComponent exporter, std::vector<UInt8>& atoms);
// The settings dialog: OK keeps the settings chosen in it, Cancel leaves them as they were and sets
// cancelled. noErr; paramErr without an exporter.
[[nodiscard]] OSErr MovieExportDoUserDialog(MovieExportComponent exporter, bool* cancelled);
