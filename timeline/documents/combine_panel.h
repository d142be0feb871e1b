// The panel that collects timelines to combine or to share: an open panel adds its choice to the
// list, then a sheet shows the list and offers to add more, to remove an entry, or to finish.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The timelines collected for combining (files, packages and folders), flattened in list order;
// none when the panel was cancelled.
std::optional<std::vector<std::string>> show_combine_window();
// The same for sharing (files and packages; no folders).
std::optional<std::vector<std::string>> show_shared_timelines__window();
