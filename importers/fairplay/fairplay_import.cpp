// The Fairplay import over the prompt service, the property-list reader and the import's timeline
// windows.
#include "importers/fairplay/fairplay_import.h"

#include "core/text/translation.h"
#include "core/input_state.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/fairplay/fairplay_comma_import.h"
#include "importers/shared/import_failures.h"
#include "importers/shared/import_timeline.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/services.h"
#include "importers/plist/plist_importer.h"
#include "importers/shared/provider_files.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kEmptyField = "<<<empty>>>";

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

const void* entry(CFDictionaryRef dictionary, const char* key, CFTypeID type)
{
    const void* value = dictionary ? CFDictionaryGetValue(dictionary, cfText(key).get()) : nullptr;
    return value && CFGetTypeID(value) == type ? value : nullptr;
}

double number(CFDictionaryRef dictionary, const char* key)
{
    double value = 0;
    if (const void* found = entry(dictionary, key, CFNumberGetTypeID()))
        CFNumberGetValue(static_cast<CFNumberRef>(found), kCFNumberDoubleType, &value);
    return value;
}

bool flag(CFDictionaryRef dictionary, const char* key)
{
    const void* found = entry(dictionary, key, CFBooleanGetTypeID());
    return found ? CFBooleanGetValue(static_cast<CFBooleanRef>(found)) : number(dictionary, key) != 0;
}

std::optional<std::string> text(CFDictionaryRef dictionary, const char* key)
{
    const void* found = entry(dictionary, key, CFStringGetTypeID());
    return found ? std::optional(CFStringToUTF8(static_cast<CFStringRef>(found))) : std::nullopt;
}

// A list of texts; nothing when the key is missing or holds no list.
std::optional<std::vector<std::string>> texts(CFDictionaryRef dictionary, const char* key)
{
    const auto* list = static_cast<CFArrayRef>(entry(dictionary, key, CFArrayGetTypeID()));
    if (!list)
        return std::nullopt;
    std::vector<std::string> found;
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        const void* each = CFArrayGetValueAtIndex(list, i);
        if (each && CFGetTypeID(each) == CFStringGetTypeID())
            found.push_back(CFStringToUTF8(static_cast<CFStringRef>(each)));
    }
    return found;
}

std::string valueOf(const std::map<std::string, std::string>& line, const std::string& column)
{
    const auto found = line.find(column);
    return found == line.end() ? std::string() : found->second;
}

// The pieces between tabs, CRs and LFs; empty ones before a separator marked, a last empty one dropped.
// The fields of the line, as views of it (or of kEmptyField for an empty one).
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> pieces;
    pieces.reserve(static_cast<std::size_t>(std::ranges::count(line, '\t')) + 1);
    std::size_t start = 0;
    for (std::size_t at = line.find_first_of("\t\r\n"); at != std::string_view::npos; at = line.find_first_of("\t\r\n", start)) {
        pieces.push_back(at == start ? std::string_view(kEmptyField) : line.substr(start, at - start));
        start = at + 1;
    }
    if (start < line.size())
        pieces.push_back(line.substr(start));
    return pieces;
}

void colourRow(Time_Line__& timeline, SInt32 row, const std::string& club, CFDictionaryRef formatter)
{
    double red = 0, green = 0, blue = 0;
    const auto* clubs = static_cast<CFArrayRef>(entry(formatter, "club", CFArrayGetTypeID()));
    for (CFIndex i = 0; clubs && i < CFArrayGetCount(clubs); ++i) {
        const void* each = CFArrayGetValueAtIndex(clubs, i);
        if (!each || CFGetTypeID(each) != CFDictionaryGetTypeID())
            continue;
        const auto* colour = static_cast<CFDictionaryRef>(each);
        if (text(colour, "name") == club) {
            red = number(colour, "red");
            green = number(colour, "green");
            blue = number(colour, "blue");
            break;
        }
    }
    timeline.Set_Row_Colour_v2(row, red, green, blue);
}

void addLabels(ImportTimeline& timeline, SInt32 row, SInt32 instance, const std::map<std::string, std::string>& line,
               CFDictionaryRef formatter)
{
    for (const std::string& column : texts(formatter, "column labels").value_or(std::vector<std::string>{})) {
        const std::string value = valueOf(line, column);
        if (!value.empty() && value != kEmptyField)
            timeline.addLabel(row, instance, cfText(value).get(), nullptr);
    }
}

}  // namespace

KQImport::KQImport() = default;

KQImport::~KQImport()
{
    for (ImportTimeline* timeline : timeline_windows_array)
        delete timeline;
}

std::optional<FairplayData> KQImport::make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402(
    const std::string& text, const std::string& path)
{
    // The lines (runs between line ends) are read one at a time: the first gives the headings.
    FairplayData data;
    std::optional<std::vector<std::string_view>> headings;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '\r' && text[at] != '\n')
            continue;
        if (at > start) {
            const std::string_view lineText = std::string_view(text).substr(start, at - start);
            if (!headings) {
                headings = fields(lineText);
            } else {
                const std::vector<std::string_view> values = fields(lineText);
                std::map<std::string, std::string>& line = data.data.emplace_back();
                for (std::size_t j = 0; j < values.size() && j < headings->size(); ++j)
                    line[std::string((*headings)[j])] = values[j];
            }
        }
        start = at + 1;
    }
    if (data.data.empty())
        return std::nullopt;
    if (!path.empty()) {
        data.path = path;
        data.fileName = std::filesystem::path(path).stem().string();
    }
    return data;
}

CFRef<CFDictionaryRef> KQImport::get_data_importer_formatter_plist_1402()
{
    std::string path;
    if (const std::string folder = PListImporter::copyPathToImportPlistsFolder(); !folder.empty())
        if (std::filesystem::exists(folder + "/Fairplay.plist"))
            path = folder + "/Fairplay.plist";
    if (path.empty())
        if (CFStringRef shipped = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("Fairplay"), CFSTR("plist"), CFSTR("imports")))
            path = CFStringToUTF8(shipped);
    if (path.empty()) {
        IMPORT__Tell_Failure(CFSTR("Fairplay plist does not exist."));
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    auto root = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    if (!root || CFGetTypeID(root.get()) != CFDictionaryGetTypeID()) {
        IMPORT__Tell_Failure(CFSTR("The Fairplay formatter \"Fairplay.plist\" could not be read: nothing was imported."));
        return {};
    }
    return CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(root.get()));
}

void KQImport::set_up_Period_data(const FairplayData& data)
{
    for (const Line& line : data.data)
        if (const std::string period = valueOf(line, "Period"); !period.empty())
            max_periods = std::max(max_periods, std::atoi(period.c_str()));
    period_raw_end_times.assign(static_cast<std::size_t>(std::max(max_periods, 0)), 0.0);
    for (const Line& line : data.data) {
        const int period = std::atoi(valueOf(line, "Period").c_str());
        const std::string millisecs = valueOf(line, "Millisecs");
        if (period < 1 || period > max_periods || millisecs.empty())
            continue;
        const double t = std::atof(millisecs.c_str()) / 1000;
        double& latest = period_raw_end_times[static_cast<std::size_t>(period - 1)];
        if (t != 0 && (latest <= 0 || latest < t))
            latest = t;
    }
}

bool KQImport::lineTimes(const Line& line, CFDictionaryRef formatter, double& start, double& end) const
{
    const std::string millisecs = valueOf(line, "Millisecs");
    if (millisecs.empty()) {
        start = end = 0;
        return true;
    }
    double t = std::atof(millisecs.c_str()) / 1000;
    const std::string periodText = valueOf(line, "Period");
    const int period = periodText.empty() ? 1 : std::atoi(periodText.c_str());
    if (timeline_windows_array.size() == 1)
        for (int p = 1; p < period && p <= static_cast<int>(period_raw_end_times.size()); ++p)
            t += period_raw_end_times[static_cast<std::size_t>(p - 1)];
    start = t - number(formatter, "time lead");
    end = t + number(formatter, "time lag");
    return true;
}

ImportTimeline* KQImport::timelineForPeriod(const Line& line) const
{
    const std::string periodText = valueOf(line, "Period");
    const int period = periodText.empty() ? 1 : std::atoi(periodText.c_str());
    if (period <= 0 || timeline_windows_array.empty())
        return nullptr;
    return period > static_cast<int>(timeline_windows_array.size()) ? timeline_windows_array.front()
                                                                     : timeline_windows_array[static_cast<std::size_t>(period - 1)];
}

SInt32 KQImport::instanceOnRow(ImportTimeline& timeline, SInt32 row, double start, double end) const
{
    Time_Line__* model = timeline.timeline();
    for (SInt32 slot = 1; model && slot <= model->Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        double from = 0, to = 0;
        SInt32 selected = 0;
        model->Get_Instance_Info(0, row, slot, from, to, selected);
        if (std::fabs(from - start) < 0.00001 && std::fabs(to - end) < 0.00001)
            return slot;
    }
    return timeline.addInstance(row, start, end);
}

void KQImport::add_instance(const Line& line, CFDictionaryRef formatter)
{
    std::string name;
    for (const std::string& column : texts(formatter, "column codes").value_or(std::vector<std::string>{}))
        if (name = valueOf(line, column); !name.empty())
            break;
    if (name.empty() || name == kEmptyField)
        return;
    double start = 0, end = 0;
    lineTimes(line, formatter, start, end);
    ImportTimeline* timeline = timelineForPeriod(line);
    if (!timeline || (start == 0 && end == 0))
        return;
    const SInt32 row = timeline->rowNamed(cfText(name).get(), true);
    const SInt32 instance = row ? instanceOnRow(*timeline, row, start, end) : 0;
    if (!instance)
        return;
    addLabels(*timeline, row, instance, line, formatter);
    if (const std::string club = valueOf(line, "Club"); !club.empty())
        colourRow(*timeline->timeline(), row, club, formatter);
}

void KQImport::add_Team_events(const FairplayData& data, CFDictionaryRef formatter)
{
    const auto* teamEvents = static_cast<CFDictionaryRef>(entry(formatter, "team events", CFDictionaryGetTypeID()));
    if (!teamEvents)
        return;
    const auto eventColumn = text(formatter, "column event");
    const auto starts = texts(teamEvents, "event start");
    const auto ends = texts(teamEvents, "event end");
    const auto clubColumn = text(formatter, "column club");
    if (!eventColumn)
        return IMPORT__Tell_Failure(CFSTR("Event column not found."));
    if (!starts)
        return IMPORT__Tell_Failure(CFSTR("Event start markers not found."));
    if (!ends)
        return IMPORT__Tell_Failure(CFSTR("Event end markers not found."));
    if (!clubColumn)
        return IMPORT__Tell_Failure(CFSTR("The 'column club' key could not be found."));
    const auto labels = texts(teamEvents, "event labels").value_or(std::vector<std::string>{});
    const auto listed = [](const std::vector<std::string>& list, const std::string& value) {
        return std::ranges::any_of(list, [&](const std::string& each) { return !each.empty() && each == value; });
    };
    struct Current {
        ImportTimeline* timeline;
        SInt32 row;
        SInt32 instance;
    };
    std::optional<Current> current;
    for (const Line& line : data.data) {
        const std::string event = valueOf(line, *eventColumn);
        if (event.empty())
            continue;
        double start = 0, end = 0;
        lineTimes(line, formatter, start, end);
        const bool isEnd = listed(*ends, event);
        const bool isStart = listed(*starts, event);
        if (isEnd) {
            if (current) {
                Time_Line__* model = current->timeline->timeline();
                double from = 0, to = 0;
                SInt32 selected = 0;
                if (model && model->Get_Instance_Info(0, current->row, current->instance, from, to, selected) >= 0 && end > from)
                    model->Set_Instance_Times(current->row, current->instance, from, end, 1);
            }
            current.reset();
        }
        if (isStart) {
            current.reset();
            ImportTimeline* timeline = timelineForPeriod(line);
            const std::string club = valueOf(line, *clubColumn);
            if (!timeline || club.empty() || (start == 0 && end == 0))
                continue;
            const SInt32 row = timeline->rowNamed(cfText(club).get(), true);
            if (!row)
                continue;
            if (row_struct* record = timeline->timeline()->Get_Handle_to_row_struct(row))
                record->is_club = 1;
            if (const SInt32 instance = instanceOnRow(*timeline, row, start, end)) {
                colourRow(*timeline->timeline(), row, club, formatter);
                current = Current{timeline, row, instance};
            }
        } else if (!isEnd && current && listed(labels, event)) {
            addLabels(*current->timeline, current->row, current->instance, line, formatter);
        }
    }
}

void KQImport::tidy_up_timelines_when_complete()
{
    for (ImportTimeline* timeline : timeline_windows_array) {
        Time_Line__* model = timeline->timeline();
        if (!model)
            continue;
        Tidy_up_Timeline_after_import_TL(timeline->window(), true);
        model->Sort_TiLi_Rows_by_Color();
        model->Sort_TiLi_Rows_by_tempFlagRowIsAClub();
        model->set_changed_since_save(1);
    }
}

bool KQImport::importData(const FairplayData& data, CFDictionaryRef formatter)
{
    set_up_Period_data(data);
    const int count = flag(formatter, "separate timelines for periods") ? max_periods : 1;
    for (int i = 0; i < count; ++i) {
        ImportTimeline* timeline = ImportTimeline::make();
        if (!timeline)
            break;
        timeline_windows_array.push_back(timeline);
        std::string title = data.fileName;
        if (count >= 2)
            title += "   [" + std::to_string(i + 1) + "]";
        timeline->setTitle(cfText(title).get());
    }
    for (const Line& line : data.data)
        add_instance(line, formatter);
    add_Team_events(data, formatter);
    if (std::ranges::none_of(timeline_windows_array, [](ImportTimeline* timeline) { return timeline->instanceCount() > 0; })) {
        for (ImportTimeline* timeline : timeline_windows_array) {
            timeline->destroy();
            delete timeline;
        }
        timeline_windows_array.clear();
        IMPORT__Tell_No_Data_In_File(data.path, CFSTR("Fairplay"));
        return false;
    }
    for (ImportTimeline* timeline : timeline_windows_array)
        timeline->fitToScreen();
    tidy_up_timelines_when_complete();
    const bool askToLinkMovies = flag(formatter, "ask to link movies");
    for (ImportTimeline* timeline : timeline_windows_array) {
        timeline->show();
        if (askToLinkMovies && timeline->timeline())
            importerServices().askToLinkMovie(timeline->window());
    }
    KQAnalyticsReporter::logInfoWithOp_func("import", "Fairplay_Rugby_Data");
    return true;
}

void KQImport::import_Fairplay_Data_v2_1402()
{
    if (Option_Key())
        return Fairplay_Rugby::import__Fairplay_Rugby();
    const CFRef<CFDictionaryRef> formatter = get_data_importer_formatter_plist_1402();
    if (!formatter)
        return;
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Import"), nullptr));
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    std::ifstream file(answer.path, std::ios::binary);
    if (!file) {
        IMPORT__Show_Cannot_Open(answer.path, fnfErr);
        return;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto data = make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402(bytes, answer.path);
    if (!data) {
        IMPORT__Tell_No_Data_In_File(answer.path, CFSTR("Fairplay"));
        return;
    }
    KQImport importer;
    importer.importData(*data, formatter.get());
}
