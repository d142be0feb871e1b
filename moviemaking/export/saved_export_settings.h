// The exporter settings that exports through the export queue hand to the export helper.
#pragma once

#include "platform/cf/types.h"

#include <optional>
#include <vector>

// The settings saved for the chosen QuickTime movie exporter: the entry of the stored exporter list
// ("SAVE__WX_available_components") whose name "SAVE__WX_movie_export_name" remembers, when its
// subtype is 'MooV': its "settings_noHint", else its "settings". They are read and written again,
// so that only settings the export engine takes travel. None when nothing usable is saved: the
// engine's defaults apply.
std::optional<std::vector<UInt8>> savedMovieExportSettings();
