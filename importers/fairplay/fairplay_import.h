// The import of a Fairplay rugby export: tab-delimited lines under a heading line, turned into
// instances by the formatter "Fairplay.plist" (the user's copy in the "Import plists" folder wins
// over the shipped one), which names the row and label columns, the lead and lag, the club colours
// and the event types that open and close team possessions. One timeline, or one per period. The
// menu command with the Option key held runs the comma-separated import instead. Main thread only.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/types.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class ImportTimeline;

// The text's lines by heading ("<<<empty>>>" for an empty field before a tab), and the file's name
// without extension when a path is given.
struct FairplayData {
    std::string version = "2.000";
    std::string path;
    std::string fileName;
    std::vector<std::map<std::string, std::string>> data;
};

class KQImport {
public:
    // The menu command "Fairplay Rugby data...".
    static void import_Fairplay_Data_v2_1402();
    // Nothing for text of fewer than two lines.
    static std::optional<FairplayData> make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402(
        const std::string& text, const std::string& path);
    // The formatter: the user's, else the shipped one; nothing (with a message when neither exists).
    static CFRef<CFDictionaryRef> get_data_importer_formatter_plist_1402();

    KQImport();
    ~KQImport();
    // The import of the data with the formatter into new timelines. False, told, when none took
    // an instance: they go.
    bool importData(const FairplayData& data, CFDictionaryRef formatter);

private:
    using Line = std::map<std::string, std::string>;
    void set_up_Period_data(const FairplayData& data);
    bool lineTimes(const Line& line, CFDictionaryRef formatter, double& start, double& end) const;
    ImportTimeline* timelineForPeriod(const Line& line) const;
    // The instance of the line on its row (reused when one has the same times); 0 when none.
    SInt32 instanceOnRow(ImportTimeline& timeline, SInt32 row, double start, double end) const;
    void add_instance(const Line& line, CFDictionaryRef formatter);
    void add_Team_events(const FairplayData& data, CFDictionaryRef formatter);
    void tidy_up_timelines_when_complete();

    int max_periods = 0;
    std::vector<double> period_raw_end_times;
    std::vector<ImportTimeline*> timeline_windows_array;
};
