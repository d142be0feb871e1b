// The rule-driven XML importer: a provider's XML file is read into a tree and walked in document
// order, carrying the current event time and period; at every element the rules of the provider's
// rule list make import items (row name, labels, times, period, colour); after the walk the items
// are merged, renamed and grouped, and written into new timeline windows, one per period. The
// windows are addressed by identity: an item whose period has no window of this import is not
// written. A provider importer configures the rule list's file name, the period and time
// identifiers and the number of timelines. The clipboard variant reads comma-separated rows from
// the clipboard into an import list of one entry per row, written into the front timeline window
// with its rows coloured by the team tally of their players. Main thread only.
#pragma once

#include "importers/rules/rule_list.h"
#include "platform/toolbox/window_ref.h"
#include "platform/xml/xml_tree.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ImportTimeline;
class generic_IMPORT_class;

using RuleNode = platform::xml::TreeNode;

// The unit that the rules make and the post-processing changes.
struct ImportItem {
    std::optional<std::string> code;
    std::optional<std::vector<std::string>> labels;   // a combined label: U+0003 group U+0003 label
    long leadTime = 0;                                // start, seconds
    long lagTime = 0;                                 // end, seconds; -1 open until the period's last event
    long period = 0;                                  // also the timeline's number
    std::optional<ImportColour> colour;
    std::optional<std::string> codeSuffix;
    std::optional<std::string> codeNamePrefix;
    long lagTimeToAdd = 0;
    bool deleteRow = false;
};

class Import_Subclass {
public:
    Import_Subclass();
    virtual ~Import_Subclass();
    Import_Subclass(const Import_Subclass&) = delete;
    Import_Subclass& operator=(const Import_Subclass&) = delete;

    // An open panel showing every file: 0 with a file chosen, 1 when cancelled.
    virtual int Get_File_Location();
    // 0 with the file's tree (or no path: no tree); 1 after telling the user the file is no XML.
    int read_file_into_xml_tree(const std::string& path);
    // Loads the rule list plist_file_name. 0.
    int get_info_from_plist();
    // The walk from the node: 1 for no node, else 0.
    int recurse_XML_Tree(const RuleNode* node);
    void set_all_events_with_negative_end_time_to_last_event_time();
    int merge_instances_that_overlap_and_are_listed_in_row_names_to_merge_array();
    int rename_all_rows_as_required();
    // Groups, the timelines, the items written, the combined labels split: 0.
    int build_timeline_according_to_imported_data();
    // After the walks: merge, rename, then the timelines.
    void finishImport();

    // Seconds of "hh:mm:ss:ff", "hh:mm:ss" or an ISO 8601 date and time; -1 for other texts, which
    // the user hears of once per import.
    long convert_string_time_to_long(const std::string& text);
    int Create_Timeline();

    // The rules, applied to one element C with its parent and the parent's child count.
    int is_xml_tree_a_code_row_type(const RuleNode& node, const RuleNode* parent, std::size_t parentChildCount);
    int is_xml_tree_a_rename_tree_type(const RuleNode& node);
    int check_all_labels_for_group_conversions();
    int create_Groups_directly_in_timeline_class();

    static bool tags_Array_Matches_XML_Heirachy(const std::vector<std::string>& tags,
                                                const std::vector<std::string>& hierarchy);

    const std::vector<ImportItem>& items() const { return import_items_array; }
    const std::vector<std::string>& rowNamesToMerge() const { return row_names_to_merge; }
    const std::map<std::string, std::string>& renames() const { return c_rename_dictionary; }
    // The windows made, in creation order; null for a window that has gone.
    std::vector<WindowRef> timelineWindows() const;
    long lastEventTime() const { return c_last_event_time; }
    long lastPeriod() const { return c_last_period; }
    // Tests: the rule list in place of the file's.
    void setRules(RuleList rules);

    // ---- The clipboard variant ----
    // Resets the state, reads the clipboard's text, cleans and cuts it into rows and makes the import
    // list; without text, tells the user and leaves no rows.
    void init_paste_type();
    // The same over a given text (the clipboard's, or a test's).
    void readPastedText(const std::string& text);
    // A hook on the pasted text before cleaning: nothing.
    virtual void IMPORT__Make_changes_to_string() {}
    // LF to CR, double quotes removed, runs of blanks to one, leading blanks and empty lines gone.
    void IMPORT__Clean_String();
    // Rows at every CR, fields at every comma.
    void IMPORT__Break_string_into_array_of_arrays();
    // "mm:ss", "m:ss", or 8 characters with ":" third or sixth read as "mm:ss", in seconds (each
    // digit alone, a non-digit counts 0); -1 for another form.
    static double get_instance_time(const std::string& text);
    // The player's tally: -1 for an event of the first team's code, +1 for the second's.
    void add_player_team_combination(const std::string& player, const std::string& team);
    // The entries into the front timeline window, its rows coloured by tally, tidied and sorted by
    // colour, the timeline windows staggered: 0, or -1 without an import list.
    int Paste_Stats__copy_Instances_into_Timeline();

    const std::vector<std::vector<std::string>>& pastedRows() const { return array_Of_Arrays; }
    const std::map<std::string, long>& playerTally() const { return player_team_values; }
    const std::string& team1Name() const { return team_1_name; }
    const std::string& team2Name() const { return team_2_name; }

protected:
    void setTimeFrom(const std::string& text, long& absolute);
    void changePeriod(long period, long absolute, long previousTime);
    std::optional<ImportColour> colourForValue(const std::string& value, std::optional<ImportColour> colour);
    // The rule's item for the element, when it makes one; false when the work on it ends.
    bool applyCodeRule(const CodeRule& rule, const RuleNode& node, const RuleNode* parent, std::size_t parentChildCount,
                       const std::vector<std::string>& hierarchy, bool& cancelled);
    void applyEndTags(const CodeRule& rule, const RuleNode* parent);
    void endWaitingItems(const RuleNode& node);
    // Merges the overlapping items of one row name and period (indexes in list order).
    void mergeOverlaps(const std::vector<std::size_t>& members);
    // The row name used for merging.
    static std::string rowNameOf(const ImportItem& item);
    std::string renamed(const std::string& text) const;
    // The document node of the tree read last, or null.
    const RuleNode* walkedTree() const { return c_current_XML_Tree ? &c_current_XML_Tree->document() : nullptr; }

    std::unique_ptr<platform::xml::Tree> c_current_XML_Tree;
    std::string c_import_file_location_URL;
    std::string c_pre_process_import_file_location_URL;
    std::string plist_file_name;
    std::string c_period_identifier;
    std::string c_event_time_tag = "TIMECODE";
    long c_number_of_timelines = -1;
    long c_last_event_time = 0;
    long c_first_event_time = -1;
    bool c_reset_first_event_time = true;
    long c_last_period = -1;
    RuleList rules;
    std::optional<std::map<std::string, std::optional<ImportColour>>> c_default_colors_dictionary;
    std::size_t default_colors_used = 0;
    std::map<std::string, std::string> c_rename_dictionary;
    std::map<std::string, std::vector<std::size_t>> c_attribute_end_array;   // value → waiting items
    std::vector<ImportItem> import_items_array;
    std::vector<std::string> row_names_to_merge;
    std::optional<std::string> window_name;
    std::vector<std::unique_ptr<ImportTimeline>> timeline_windows;
    bool toldOfBadTime = false;

    // The clipboard variant's state.
    ImportColour custom_color_1{0, 0, 1};
    ImportColour custom_color_2{1, 0, 0};
    std::string team_1_name;
    std::string team_2_name;
    std::map<std::string, long> player_team_values;
    std::string import_file_in_a_string;
    std::vector<std::vector<std::string>> array_Of_Arrays;
    std::unique_ptr<generic_IMPORT_class> import_class;
};
