// Share files of the first layout (read only): field texts, each field ended by TAB, CR or LF,
// listing the video rectangle, the movie parts by folder id and file name on the share file's
// volume, and every row with its colour, instances and label texts. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

// Largest counts of parts, rows, instances per row and labels per instance a file may list.
inline constexpr long kMaximumShareV1Parts = 100'000;
inline constexpr long kMaximumShareV1Rows = 10'000;
inline constexpr long kMaximumShareV1Instances = 500'000;
inline constexpr long kMaximumShareV1Labels = 10'000;

// Opens the share file as a new followed timeline with its "Share" movie window: the listed parts
// that open are joined whole into a movie kept as a reference movie in the "shared ref" folder
// beside the file; the rows are read until the file ends or a row name or label cannot be read, and
// sorted by colour, then name. 0 when opened; -1 when the file cannot be read, does not begin with
// "Timeline exchange file." or lists counts out of bounds, or the windows cannot be made.
SInt32 TIMELINE_SHARE__Open_Timeline_capture_Share_File_v1(const FSSpec* share_file);
