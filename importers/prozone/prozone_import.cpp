#include "importers/prozone/prozone_import.h"

#include "importers/shared/imported_items.h"
#include "importers/shared/import_failures.h"
#include "importers/shared/provider_files.h"
#include "importers/import_library/timeline_rows_by_name.h"

#include "core/input_state.h"
#include "core/text/translation.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/bundle.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kProzoneFieldLength = 255;
constexpr double kProzoneLead = 3;
constexpr double kProzoneLag = 7;
constexpr long kProzoneLargestDefinition = 100000;

// The fields of the bytes in order, each with whether a carriage return ended it.
class ProzoneFieldWalk {
public:
    explicit ProzoneFieldWalk(std::string_view bytes) : bytes_(bytes) {}
    bool next(std::string& field, bool& line_ended)
    {
        if (at_ >= bytes_.size() || Escape_Key())
            return false;
        const std::size_t end = std::min(bytes_.find_first_of(std::string_view(",\t\r\0", 4), at_), bytes_.size());
        field.assign(bytes_.substr(at_, std::min(end - at_, kProzoneFieldLength)));
        line_ended = end < bytes_.size() && bytes_[end] == '\r';
        at_ = end + 1;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::string prozoneWithoutLineFeeds(std::string text)
{
    std::erase(text, '\n');
    return text;
}

bool prozoneIsNumberText(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("-.0123456789") == std::string::npos;
}

bool prozoneIsNull(const std::string& text)
{
    return text.size() == 4 && std::equal(text.begin(), text.end(), "NULL", [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

std::optional<std::string> prozoneDefinitionsPath()
{
    CFStringRef path = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("Prozonedefinitions"), CFSTR("csv"), nullptr);
    if (!path)
        return std::nullopt;
    return CFStringToUTF8(path);
}

std::string prozoneBytesOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Where the events go: each into the row of its name, the rows known by name.
class ProzoneRows {
public:
    explicit ProzoneRows(Time_Line__& timeline) : timeline_(timeline), rows_(timeline) {}

    void addEvent(const std::string& name, double time, const std::string& label)
    {
        const auto text = IMPORT__Text_of_Bytes(name);
        const SInt32 row = text ? rows_.row(text->characters()) : 0;
        const SInt32 instance = row > 0 ? timeline_.Add_Instance(row, std::max(0.0, time - kProzoneLead), time + kProzoneLag, 0, 0) : 0;
        if (instance <= 0 || label.empty())
            return;
        if (const auto labelText = IMPORT__Text_of_Bytes(label))
            timeline_.XLABEL__Add_CF_Array(row, instance, labelText.get(), 1, 14, 0, nullptr);
    }

private:
    Time_Line__& timeline_;
    TimelineRowsByName rows_;
};

}  // namespace

std::vector<std::string> PROZONE__Read_Definitions(std::string_view table)
{
    struct Line {
        long number;
        std::string name;
    };
    std::vector<Line> lines;
    ProzoneFieldWalk walk(table);
    std::string field;
    bool ended = false;
    for (std::size_t count = 0; walk.next(field, ended); count = ended ? 0 : count + 1) {
        if (count == 0)
            lines.push_back({std::strtol(prozoneWithoutLineFeeds(field).c_str(), nullptr, 10), {}});
        else if (count == 1)
            lines.back().name = field;
    }
    long largest = 0;
    for (const Line& line : lines)
        if (line.number <= kProzoneLargestDefinition)
            largest = std::max(largest, line.number);
    std::vector<std::string> names(lines.empty() ? 0 : static_cast<std::size_t>(largest) + 1);
    for (const Line& line : lines)
        if (line.number >= 0 && line.number <= largest)
            names[static_cast<std::size_t>(line.number)] = line.name;
    return names;
}

void PROZONE__Import_Events(Time_Line__& timeline, std::string_view events, const std::vector<std::string>& names)
{
    ProzoneFieldWalk walk(events);
    ProzoneRows rows(timeline);
    std::string field;
    bool ended = false;
    double time = -1;
    std::string label;
    for (std::size_t count = 0; walk.next(field, ended); ++count) {
        if (count == 0) {
            time = std::strtod(prozoneWithoutLineFeeds(field).c_str(), nullptr);
        } else if (count == 1) {
            const long n = std::strtol(field.c_str(), nullptr, 10);
            if (n > 0 && static_cast<std::size_t>(n) < names.size())
                label = names[static_cast<std::size_t>(n)];
        } else {
            if (count == 2 && prozoneIsNull(field))
                field = label;
            if (!field.empty() && !prozoneIsNull(field) && !prozoneIsNumberText(field) && time >= 0)
                rows.addEvent(field, time, label);
        }
        if (ended) {
            label.clear();
            time = -1;
            count = static_cast<std::size_t>(-1);
        }
    }
}

SInt32 IMPORT___Prozone_file()
{
    if (!prozoneDefinitionsPath())
        IMPORT__Tell_Failure(CFSTR("Cannot find Prozone definitions."));
    const std::string path = IMPORT__Choose_File(CFSTR("Import Prozone data"));
    if (!path.empty())
        Open_and_Import_Prozone(path);
    return 0;
}

SInt32 Open_and_Import_Prozone(const std::string& path)
{
    if (path.empty())
        return -998;
    if (!std::ifstream(path, std::ios::binary)) {
        IMPORT__Show_Cannot_Open(path, fnfErr);
        return 0;
    }
    WindowRef window = IMPORT__New_Titled_Timeline(IMPORT__File_Title(path, true).get());
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return 0;
    const std::optional<std::string> table = prozoneDefinitionsPath();
    const std::vector<std::string> names = table ? PROZONE__Read_Definitions(prozoneBytesOf(*table)) : std::vector<std::string>();
    PROZONE__Import_Events(*timeline, prozoneBytesOf(path), names);
    if (IMPORT__Discard_If_Empty(window, path, CFSTR("Prozone")))
        return 0;
    Tidy_up_Timeline_after_import_TL_no_sort(window, 0, 1);
    KQAnalyticsReporter::logInfoWithOp_func("import", "Prozone");
    NSCursor::arrowCursor()->set();
    return 0;
}
