// The run state of a script (script_data_threads_WX): what one execution of a button's or cell's
// script needs and produces on its worker: a copy of the text, the kept parse tree, the numbered
// instance sets ("flags"), the results that SHOW stores and the one error of the execution.
//
// Scripts read timeline snapshots, never live timelines: KQScriptTimeline is the read-only copy of
// one timeline (rows, instances with their times and label paths), and Instance_info refers to an
// instance, its row and its timeline inside one snapshot. Sets compare infos by identity of what
// they point to; the snapshot order is start, then end, then the timeline's place in the run's
// list, then the row's place in its timeline.
//
// set_values_and_copy runs on the main thread while no worker executes the record; everything
// else on the worker that executes it.
#pragma once

#include "core/files/label_paths.h"
#include "script_language.h"
#include "script_record.h"
#include "script_values.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KQScriptInstance {
    std::u16string unique_id;
    double start_time = 0;
    double end_time = 0;
    std::vector<std::vector<std::u16string>> labels;   // label paths: the label's text, then its groups
};

struct KQScriptRow {
    std::u16string name;
    std::u16string unique_id;
    std::vector<KQScriptInstance> instances;
};

struct KQScriptTimeline;
class Regex_XB;
class KQCachedCodeButton;
struct KQScriptCodeWindowData;

struct Instance_info {
    const KQScriptInstance* instance = nullptr;
    const KQScriptRow* row = nullptr;
    const KQScriptTimeline* timeline = nullptr;
};

// One distinct label path of a timeline with every occurrence of it on an instance.
struct Label_list {
    std::vector<std::u16string> label;
    std::vector<Instance_info> instance_infos;
};

struct KQScriptTimeline {
    std::u16string title;
    long long unique_id = 0;
    double end_time = 0;
    double marker1 = 0;
    double marker2 = 0;
    std::vector<KQScriptRow> rows;
    // Made by makeScriptTimeline from the rows: the label lists sorted by compare_label_list, and
    // every instance in the snapshot order.
    std::vector<Label_list> labels;
    std::vector<Instance_info> allInstances;
    bool allWithinTimeline = true;   // every instance starts at 0 or later and ends by end_time
};

// Adds the instance to the label list of that path, which it makes in its sorted place when the
// lists hold none.
void add_instance_row_timeline_for_label(std::vector<Label_list>& lists, const Instance_info& info,
                                         std::vector<std::u16string> label);
// The label lists of the snapshot, one per distinct label path (special paths without their tag
// value), sorted by compare_label_list, each with its instances in the snapshot's row order.
std::vector<Label_list> get_labels_from_timeline(const KQScriptTimeline& timeline);

// The snapshot of the timeline with its label lists and instance list made; they point into the
// snapshot, which is never changed afterwards.
std::shared_ptr<const KQScriptTimeline> makeScriptTimeline(KQScriptTimeline timeline);

// The snapshot order; timelines lists the run's timelines (a timeline not in it comes last).
int compareInstanceInfos(const Instance_info& a, const Instance_info& b,
                         const std::vector<const KQScriptTimeline*>* timelines);

struct KQScriptFlag {
    std::int32_t flag = 0;
    std::vector<Instance_info> instances;
    // Every instance of one snapshot, read there until the set is changed (then copied).
    const std::vector<Instance_info>* shared = nullptr;
};

class script_data_threads_WX : public script_data_WX, public KQScriptRunReport {
public:
    static script_data_threads_WX* init();
    // Unregisters from the script manager.
    ~script_data_threads_WX() override;

    // Prepares a run: clears the results and error of the run side and the sets, copies the text.
    void set_values_and_copy();
    // Parses (or reuses the kept tree) and evaluates the copied text in the language.
    void execute(const STATS__Parse_Text& language);
    // One execution in the record's language, then its results and error become the record's
    // shown ones (an instance set without an entry shows as the empty text).
    void executeScript();
    // Marks the kept tree stale: the next run parses the edited text. Never waits for a run.
    void script_edited();

    // The one error of the execution (a second replaces the first).
    void add_error_description_usage_description_line_number_char_start_char_end(
        const std::u16string& description, const std::u16string& usage, std::int32_t line, std::int32_t start,
        std::int32_t end) override;
    std::optional<KQScriptError> script_error_thread() const { return script_error_thread_; }

    // Results stored by SHOW.
    void store_number(double number);
    void store_string(std::u16string_view text);
    void store_instance(std::int32_t set);
    const std::optional<std::u16string>& script_result_thread() const { return script_result_thread_; }
    const std::optional<double>& result_number_thread() const { return result_number_thread_; }
    const std::optional<std::int32_t>& result_instance_thread() const { return result_instance_thread_; }
    std::int32_t button_type_thread() const { return button_type_thread_; }

    // The timelines the run reads, in their order.
    void setTimelines(std::vector<std::shared_ptr<const KQScriptTimeline>> timelines);
    const std::vector<const KQScriptTimeline*>& timelines() const { return timelineOrder_; }
    bool use_timeline_below_zero = false;
    std::int64_t evaluations = 0;   // nodes evaluated in this execution

    // The working set: the snapshots that the current statement works on, taken from the run's
    // timelines. A title is compared by its name (the text before the identifier separator);
    // without a title, the front timeline. False when there is no such timeline.
    bool add_timeline(const std::u16string* title);
    // The first time in a run: the working set becomes every timeline; later: every timeline is
    // appended to it again.
    void add_all_timelines();
    bool timeline_exists(const std::u16string& title) const;
    void remove_timelines();
    const std::vector<const KQScriptTimeline*>& timeline_data_list() const { return timeline_data_list_; }

    // Operations that build and measure instance sets (script_flags.cpp). Each one that answers a
    // set takes a new number first, so that an empty result is still a set; a number that names
    // no set reads as an empty one. Logic codes: 1 <, 2 <=, 3 >, 4 >=, 5 =, 6 !=.
    std::int32_t flag_label_group_only_if_flag_add_multiple_flags_for_each_instance(
        const std::u16string* label, const std::u16string* group, std::int32_t only_if_flag, bool allow_duplicates);
    std::int32_t flag_label_only_if_flag_add_multiple_flags_for_each_instance(const std::u16string* label,
                                                                              std::int32_t only_if_flag,
                                                                              bool allow_duplicates);
    std::int32_t flag_instances_with_group_label_add_multiple_flags_for_each_instance(const std::u16string& group,
                                                                                      const std::u16string& label,
                                                                                      bool allow_duplicates);
    std::int32_t flagLabel_group_usingNumber_withLogicOperation(const std::u16string* label,
                                                                const std::u16string* group, double number,
                                                                std::int32_t logic);
    std::int32_t flagFromInstanceFlag_group_groupCount_withLogicOperation(std::int32_t flag,
                                                                          const std::u16string* group,
                                                                          double number, std::int32_t logic);
    std::int32_t flag_or_flag(std::int32_t a, std::int32_t b);
    std::int32_t flag_and_flag(std::int32_t a, std::int32_t b);
    std::int32_t flag_not(std::int32_t a);
    std::int32_t flag_unique_flag(std::int32_t a, std::int32_t b);
    std::int32_t flag_overlap_flag(std::int32_t a, std::int32_t b);
    std::int32_t flag_range_time_using_number_logic_operation(std::int32_t flag, double number, std::int32_t logic);
    std::int32_t flag_start_time_using_number_logic_operation(std::int32_t flag, double number, std::int32_t logic);
    std::int32_t flag_end_time_using_number_logic_operation(std::int32_t flag, double number, std::int32_t logic);
    std::int32_t flag_time_using_number_logic_operation(std::int32_t flag, double number, std::int32_t logic);
    std::int32_t flag_group_group_name_logic_operation(std::int32_t flag, const std::u16string* name, std::int32_t logic);
    std::int32_t flag_row_row_name_logic_operation(std::int32_t flag, const std::u16string* name, std::int32_t logic);
    std::int32_t flag_row_row_index_logic_operation(std::int32_t flag, std::int32_t row, std::int32_t logic);
    std::int32_t flag_limit_offset_size(std::int32_t flag, std::int32_t offset, std::int32_t size);
    std::int32_t flag_instances();
    std::int32_t flag_instances_from_index_end_index(std::int32_t first, std::int32_t last);
    std::int32_t flag_instances_between_markers();
    std::int32_t flag_count(std::int32_t flag) const;
    double flag_length(std::int32_t flag) const;
    double flag_overlap_length(std::int32_t flag) const;
    double flag_start(std::int32_t flag) const;   // -1 when empty
    double flag_end(std::int32_t flag) const;     // -1 when empty
    double indexFlag_inFlag(std::int32_t a, std::int32_t b) const;
    static bool do_operation_LHS_RHS(std::int32_t logic, double lhs, double rhs);
    // The subject matches the pattern's name (the text before the identifier separator): equal
    // texts, or, while the record's names are regular expressions, the whole subject matches the
    // name as a POSIX extended expression (one with back-references matches nothing: they can
    // take time without bound).
    bool compare_isEqual(std::u16string_view subject, std::u16string_view pattern) const;
    // The name of the row at the index (from 0) of the first timeline of the working set.
    std::optional<std::u16string> rowIndex_timelineTitle(std::int32_t index, const std::u16string* title);

    // Spreadsheet cells (script_cell_access.cpp), through the installed sheets on the main thread;
    // window names the sheet (null: the default one). Error 0 on success, 1 on failure. Reading a
    // cell whose script has not finished in this run runs that script first on this worker, unless
    // the wait would close a cycle; then, and without a script result, the cell's text is read.
    std::optional<KQScriptValues> get_cell_value_for_row_column_in_window_error(std::int32_t row, std::int32_t column,
                                                                                const std::u16string* window,
                                                                                std::int32_t& error);
    std::optional<KQScriptCellPlace> get_cell_with_title_in_window_error(const std::u16string& title,
                                                                         const std::u16string* window,
                                                                         std::int32_t& error);
    std::int32_t get_column_index_for_column_title_in_window_error(const std::u16string& title,
                                                                   const std::u16string* window, std::int32_t& error);
    void set_cell_colour_on_row_column_in_window_error(const KQScriptColour& colour, std::int32_t row,
                                                       std::int32_t column, const std::u16string* window,
                                                       std::int32_t& error);
    void set_row_colour_on_row_in_window_error(const KQScriptColour& colour, std::int32_t row,
                                               const std::u16string* window, std::int32_t& error);
    // Code buttons (script_button_access.cpp). window names a code window (null: the one that
    // holds this script's button, else the front one); a button name may carry an identifier after
    // the separator, which then finds the button. Writes go to the run's cached buttons (a null
    // button name: this script's own button); missing windows or buttons read as none and make
    // writes do nothing.
    KQScriptCodeWindowData* codeWindowDataWithWindowTitle(const std::u16string* window);
    KQCachedCodeButton* cachedCodeButton();
    static KQCachedCodeButton* buttonWithSplitName_fromCodeWindow(const std::u16string& name,
                                                                  const KQScriptCodeWindowData* window);
    std::optional<std::u16string> code_button_name_for_id_in_window(const std::u16string& identifier,
                                                                    const std::u16string* window);
    std::optional<std::u16string> code_button_id_for_name_in_window(const std::u16string& name,
                                                                    const std::u16string* window);
    void code_output_in_button_in_window(const std::u16string& text, const std::u16string& name,
                                         const std::u16string* window);
    void code_opacity_in_button_in_window(float opacity, const std::u16string* name, const std::u16string* window);
    void code_colour_in_button_in_window(const KQScriptColour& colour, const std::u16string* name,
                                         const std::u16string* window);
    void code_text_colour_in_button_in_window(const KQScriptColour& colour, const std::u16string* name,
                                              const std::u16string* window);
    void code_output_colour_in_button_in_window(const KQScriptColour& colour, const std::u16string* name,
                                                const std::u16string* window);
    // The own button takes the background of the named button of its window, or red without one.
    void code_colour_with_button(const std::u16string& name);
    void code_set_button_in_window_to_name(const std::u16string* name, const std::u16string* window,
                                           const std::u16string& newName);
    void codeSetButton_window_toGroupName(const std::u16string* name, const std::u16string* window,
                                          const std::u16string& group);
    // A button's output: its script's results (run first on this worker unless that closes a
    // loop), else its output text as values; none without a button.
    std::optional<KQScriptValues> codeOutputFromCachedCodeButton(KQCachedCodeButton* button);
    std::optional<KQScriptValues> code_get_output_from_button_id_in_window(const std::u16string& identifier,
                                                                           const std::u16string* window);
    std::optional<KQScriptValues> code_get_output_from_button_in_window(const std::u16string& name,
                                                                        const std::u16string* window);
    // The live window: pressing is queued, with a delay (above 0) after it; the state and a label
    // added during coding are answered there while this worker waits; moves wait for the run's end.
    void code_push_button_in_window_to_state(const std::u16string* name, const std::u16string* window, bool down);
    void codePushButtonToState_withDelay(bool down, double delaySeconds);
    bool code_button_state_in_window(const std::u16string& name, const std::u16string* window);
    bool codeAddLabel_group_identifier(const std::u16string& label, const std::u16string& group,
                                       const std::u16string& identifier);
    void moveButtonFront();
    void moveButtonBack();

    // The row and column of the cell whose script runs (-1 for other scripts).
    std::int32_t cell_row_thread() const { return cell_row(); }
    std::int32_t cell_column_thread() const { return cell_column(); }
    // The record's results as values (get_values), their instance set copied into this run's sets.
    std::optional<KQScriptValues> valuesOf(const script_data_threads_WX& record);

    // The flag store. A new set number is handed out by new_flag (the first of a run is 2).
    std::int32_t new_flag();
    KQScriptFlag& flag_data(std::int32_t flag);
    const std::vector<Instance_info>* instances_for_flag(std::int32_t flag) const;
    void add_instance(const Instance_info& info, std::int32_t flag, bool allow_duplicate);
    std::int32_t count_flag(std::int32_t flag, const Instance_info& info) const;

    // Numeric labels and label texts of a set, by optional group; positions count from 1 and
    // negative ones from the end (-1 the last).
    std::int32_t countNumbersFrom(std::int32_t flag, const std::u16string* group) const;
    double getNumberFrom(std::int32_t flag, const std::u16string* group, std::int32_t position) const;
    std::vector<std::u16string> lablesByInfoNumber(std::int32_t flag, const std::u16string* group) const;
    std::u16string getLabelFrom(std::int32_t flag, const std::u16string* group, std::int32_t position) const;

protected:
    // Registers with the script manager.
    script_data_threads_WX();
    void scriptCodeChanged() override { script_edited(); }

private:
    std::vector<double> numbersOf(std::int32_t flag, const std::u16string* group) const;
    // The flag store's addition into a set already looked up.
    void add_instance(const Instance_info& info, std::vector<Instance_info>& set, bool allow_duplicate) const;
    // The working set is made sure not to be empty: the front timeline is added when it is.
    void collecting();
    const std::vector<Instance_info>& entries(std::int32_t flag) const;
    bool holds(std::int32_t flag, const Instance_info& info) const { return count_flag(flag, info) > 0; }
    template <typename Passes>
    std::int32_t filtered(std::int32_t flag, Passes passes);
    template <typename Take>
    std::int32_t selectLabels(const std::u16string* label, const std::u16string* group, Take take);
    template <typename Keep>
    std::int32_t pairedOverlaps(std::int32_t a, std::int32_t b, Keep keep);

    std::u16string script_code_thread_;
    std::unique_ptr<STATS__Parser_Tree> parser_tree_;
    std::mutex treeLock_;
    std::mutex executeLock_;
    KQScriptCodeWindowData* codeWindowData_ = nullptr;   // the run's cache of the own window
    bool codeWindowDataLooked_ = false;   // one execution at a time, also when another script runs this one
    std::atomic<bool> treeStale_{false};
    std::optional<KQScriptError> script_error_thread_;
    std::optional<std::u16string> script_result_thread_;
    std::optional<double> result_number_thread_;
    std::optional<std::int32_t> result_instance_thread_;
    std::int32_t button_type_thread_ = 0;
    std::vector<std::shared_ptr<const KQScriptTimeline>> timelineData_;
    std::vector<const KQScriptTimeline*> timelineOrder_;
    std::vector<const KQScriptTimeline*> timeline_data_list_;
    bool all_timelines_data_collected_ = false;
    std::map<std::int32_t, KQScriptFlag> flag_data_list_;   // references stay valid as sets are added
    // Patterns of the run compiled once, by their text (null: refused).
    mutable std::map<std::u16string, std::shared_ptr<const Regex_XB>> patterns_;
    std::int32_t nextFlag_ = 2;
};

// The record of a spreadsheet cell (language kind 2), rebuilt by its spreadsheet from the cell's
// script text and title. The spreadsheet window is a registry reference checked before use.
class script_data_cell_WX : public script_data_threads_WX {
public:
    static script_data_cell_WX* init();

    std::int32_t languageKind() const override { return 2; }
    bool isValidScript() const override { return true; }
    WindowRef spreadsheet_window() const { return spreadsheet_window_; }
    void set_cell_row_column_spreadsheet_wPtr(std::int32_t row, std::int32_t column, WindowRef window);

    const NSKeyValueKeys& keyValueKeys() const override;

private:
    script_data_cell_WX() = default;

    WindowRef spreadsheet_window_ = nullptr;
};

// A plain decimal reading of the whole text (leading and trailing white space allowed); the empty
// text or white space only is 0.
std::optional<double> scriptNumberOfText(std::u16string_view text);
