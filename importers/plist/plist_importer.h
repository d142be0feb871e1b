// The property-list importer: provider XML files (Sporting Pulse, Champion Data, Opta) become
// timelines, driven by the import description of their type ("<type>_import.plist": the user's copy
// in the "Import plists" folder wins over the shipped one). The file is parsed into an XML tree
// and walked once: each node updates the current period and event time, starts the events whose
// codes match it, closes the records waiting for it and teaches the names that replace codes. The
// records are then renamed and merged and written into one timeline per period (or one in all, or
// an existing timeline chosen in the open panel). Main thread only.
#pragma once

#include "importers/plist/import_description.h"
#include "importers/plist/xml_node_queries.h"
#include "platform/toolbox/window_ref.h"

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Time_Line__;

// The eight import types, by the index that the menu commands give.
extern const char* const PListImporterType[8];

struct ImportedLabel {
    std::string label;
    std::optional<std::string> group;
    bool operator==(const ImportedLabel&) const = default;
};

// One event found by the walk. An empty record (a matching code without code strings, or outside
// the periods 0 to 9) never becomes an instance.
struct ImportEventRecord {
    bool empty = true;
    std::vector<std::string> codeStrings;
    std::optional<std::vector<ImportedLabel>> labels;
    std::optional<ImportColour> rowColour;
    double startTime = 0;
    double endTime = 0;
    long period = 0;
    std::optional<bool> mergeInstances;
};

class PListImporter {
public:
    // The import of the type, from the menu: description, open panel, walk, timelines.
    static void startImportWithType(const std::string& type);

    explicit PListImporter(std::string type);
    ~PListImporter();

    // The "Import plists" folder, made when missing; "" when it cannot be made.
    static std::string copyPathToImportPlistsFolder();
    // The description of the type: the user's copy, else the shipped one; nothing without either.
    static std::optional<ImportDescription> descriptionForType(const std::string& type);
    // The companion results file of an Opta events file named "a-p1-p2-p3-b": "srml-p1-p2-fp3-
    // matchresults.xml" in the same folder; "" for other names.
    static std::string file_name_for_matchresults_info_given_event_details_URL(const std::string& path);
    bool isOptaImport() const;
    bool isChampionDataImport() const;
    // Removes the "PREV_CHAIN" attributes (with their quoted values) from a prepared copy.
    static void remove_unwanted_tags(const std::string& path);
    // Parses the chosen file, or the plain copy that the provider exchange gives (a Champion Data
    // file always through a copy without its unwanted tags), removing the copy afterwards.
    void setupFilesToImportFrom(const std::string& path);

    // The steps of the import, usable apart.
    void setDescription(ImportDescription description);
    // Parses the file (after its companion) into the trees: false with the message when one is no
    // XML.
    bool addImportFileIntoLocalVariable(const std::string& path);
    void traverseXMLTree(const platform::xml::Tree& tree);
    void renameInstances();
    void mergeInstances();
    // The sorted periods that have records.
    std::vector<std::string> periods() const;
    // A new timeline window titled for the period, filled with its records; null when none could be
    // made.
    WindowRef createAndPopulateTimelineForPeriod(const std::string& period);
    void populateTimeline(WindowRef window, long period);
    // The row name of a record's code strings after the pair rules and the learned names.
    std::string rowNameOfCodeStrings(std::vector<std::string>& codeStrings) const;

    void setUseMultiplePeriods(bool multiple) { c_useMultiplePeriods = multiple; }
    void setDestination(WindowRef window) { destination_ = window; }
    const std::vector<ImportEventRecord>& records() const { return c_instances; }
    const std::map<std::string, std::string>& renameDictionary() const { return c_renameDictionary; }

private:
    struct PendingEnd {
        std::string identifier;
        std::string expected;
        std::size_t record;
        const std::vector<ImportLabelSpec>* labels;
    };
    struct LastLabels {
        const XmlNode* node;
        const std::vector<ImportLabelSpec>* specs;   // a code's, of the description
        std::optional<std::vector<ImportedLabel>> labels;
    };
    struct PairRename {
        std::string first;
        std::string second;
        std::string replacement;
    };

    // The walk's steps at one node.
    void visit(const XmlNode& node);
    void updateTimeAndPeriod(const XmlNode& node);
    void addEventsThatStartInNode(const XmlNode& node);
    // The codes, in order, without parents or whose first parent has that name.
    const std::vector<std::size_t>& codesOfElementName(std::string_view name);
    void addEventOfCode(const XmlNode& node, const ImportCode& code);
    std::optional<ImportEventRecord> recordFor(const XmlNode& node, const ImportCode& code);
    std::optional<std::vector<std::string>> codeStringsFor(const XmlNode& node, const ImportCode& code) const;
    std::optional<std::vector<ImportedLabel>> labelsFor(const XmlNode& node, const std::vector<ImportLabelSpec>& specs) const;
    // labelsFor, taken again for the node of the last call when the specs are alike (the codes that
    // match one node often label it alike).
    const std::optional<std::vector<ImportedLabel>>& labelsOfNode(const XmlNode& node,
                                                                  const std::vector<ImportLabelSpec>& specs);
    std::optional<ImportColour> rowColourFor(const XmlNode& node, const ImportCode& code);
    void addStartTagsAndPendingEnds(const XmlNode& node, const ImportCode& code, std::size_t record);
    void closePendingEnds(const XmlNode& node);
    void learnRenames(const XmlNode& node);

    // Merges the records of one period and code strings (indexes in list order), marking those absorbed.
    void mergeGroup(const std::vector<std::size_t>& members, std::vector<bool>& removed);
    void addInstances(Time_Line__& timeline, long period);
    void addRecord(ImportEventRecord& record, Time_Line__& timeline, long period, double offset);
    std::optional<std::string> defaultGroupForLabel(const std::string& label) const;
    std::string renamed(const std::string& text) const;
    void setupPossessionRow(const std::string& name, Time_Line__& timeline);

    std::string importType_;
    ImportDescription c_plist;
    std::unique_ptr<XmlNodeQueries> queries_;
    std::vector<std::unique_ptr<platform::xml::Tree>> c_xmlTrees;
    std::vector<ImportEventRecord> c_instances;
    std::map<std::string, std::string> c_renameDictionary;
    std::map<std::string, ImportColour> c_colorKeys;
    std::vector<ImportColour> c_unknownColorKeys;
    std::set<std::string> c_periods;
    std::vector<PendingEnd> c_endInstanceDetails;
    std::optional<LastLabels> c_lastLabels;   // during a walk only
    XmlNodeQueries::PatternHead c_lastPatternHead;   // during a walk only
    std::map<std::string, double> c_startInstanceTimes;
    std::vector<PairRename> c_multipleTagRename;
    std::map<std::string, std::string> c_subTagDict;
    std::set<std::string> possessionRowNames;
    // By element name: the codes, in order, without parents or whose first parent has that name.
    std::map<std::string, std::vector<std::size_t>, std::less<>> c_codesOfElementName;
    // The codes of the last element name looked up in the tree being walked.
    struct ElementCodes {
        std::string_view name;
        const std::vector<std::size_t>* codes = nullptr;
    } c_lastElementCodes;
    std::optional<std::pair<double, double>> c_windowCascadePoint;
    std::string original_file_path_50320;
    long c_currentPeriod = -1;
    long c_currentPeriodForStartTimeSet = -1;
    double c_currentPeriodStartTime = -1;
    double c_currentEventTime = -1;
    // One timeline for every period: the latest event time so far and the period it was in.
    double c_latestEventTime = -std::numeric_limits<double>::infinity();
    long c_lastPeriodOnOneTimeline = -1;
    bool c_useMultiplePeriods = false;
    double c_last_start_on_end_tag_time = 0;
    double c_currentPeriodStartTimeForStartTimeSet = -1;
    WindowRef destination_ = nullptr;
};
