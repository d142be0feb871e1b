#include "importers/nba/nba_entertainment_possession.h"

#include "core/files/dictionary_files.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/shared/grouped_labels.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/labels.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/bundle.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <cstdlib>

namespace {

CFRef<CFStringRef> possession_textOf(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

std::string possession_rowName(const Time_Line__& timeline, SInt32 row)
{
    CFStringRef name = timeline.Get_Row_Name_cfStr_Ptr(row);
    return name ? CFStringToUTF8(name) : std::string();
}

void possession_appendText(std::vector<std::string>& list, const std::string& text) { list.push_back(text); }

const std::string* possession_valueAt(const std::vector<std::string>& list, std::size_t index)
{
    return index < list.size() && !list[index].empty() ? &list[index] : nullptr;
}

double possession_numberAt(const std::vector<double>& list, std::size_t index) { return index < list.size() ? list[index] : 0; }

std::string possession_translated(const char* english)
{
    return CFStringToUTF8(KQTranslate(possession_textOf(english).get(), CFSTR("")));
}

// Label texts without U+0003 and U+0000; labels left without text removed.
void possession_stripMarkedLabels(Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        for (SInt32 instance = 1; instance <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++instance) {
            for (SInt32 n = 1; xLabels_class__* label = timeline.Get_XLabel_class_Ptr_AbsPos(row, instance, n); ++n) {
                if (!label->c_label_cfMut)
                    continue;
                std::string text = CFStringToUTF8(label->c_label_cfMut.get());
                if (text.find_first_of(std::string_view("\x03\0", 2)) == std::string::npos)
                    continue;
                std::erase_if(text, [](char c) { return c == kImportLabelGroupMark || c == '\0'; });
                label->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, possession_textOf(text).get()));
                label->Copy_Label_CF_to_cStr();
                if (label->c_LABELS_mut_array && CFArrayGetCount(label->c_LABELS_mut_array.get()) > 0)
                    CFArraySetValueAtIndex(label->c_LABELS_mut_array.get(), 0, label->c_label_cfMut.get());
                timeline.Get_Handle_to_row_struct(row)->changed();
            }
            timeline.Delete_All_Empty_XLabels(row, instance);
        }
    }
}

}  // namespace

void KQNBAEntertainmentImporter::rememberRows()
{
    for (SInt32 n = 1; WindowRef window = Get_Nth_Window_of_Type(n, TIMELINE_WINDOW); ++n) {
        Time_Line__* timeline = timelineOfWindow(window);
        for (SInt32 row = 1; timeline && row <= timeline->Number_Code_Rows(); ++row)
            existingRows_.emplace(timeline->Get_Handle_to_row_struct(row), possession_rowName(*timeline, row));
    }
}

void KQNBAEntertainmentImporter::addEventType(const std::string& text, SInt32) { possession_appendText(eventTypeArray, text); }
void KQNBAEntertainmentImporter::add_Primary_Player(const std::string& text, SInt32) { possession_appendText(primary_player_Array, text); }
void KQNBAEntertainmentImporter::add_Team(const std::string& text, SInt32) { possession_appendText(team_Array, text); }
void KQNBAEntertainmentImporter::add_game_time(const std::string& text, SInt32) { possession_appendText(game_time_Array, text); }
void KQNBAEntertainmentImporter::add_Quarter(const std::string& text, SInt32) { possession_appendText(quarter_Array, text); }
void KQNBAEntertainmentImporter::add_Play_In_Time(double milliseconds, SInt32) { play_In_Time_Array.push_back(milliseconds); }
void KQNBAEntertainmentImporter::add_Play_Out_Time(double milliseconds, SInt32) { play_Out_Time_Array.push_back(milliseconds); }

SInt32 KQNBAEntertainmentImporter::getFirstRowCreatedForThisImport(WindowRef window) const
{
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    for (SInt32 row = 1; timeline && row <= timeline->Number_Code_Rows(); ++row)
        if (!existingRows_.contains({timeline->Get_Handle_to_row_struct(row), possession_rowName(*timeline, row)}))
            return row - 1;
    return 0;
}

void KQNBAEntertainmentImporter::hexStringToRGB(CFStringRef text, double& red, double& green, double& blue)
{
    red = green = blue = 0;
    if (!text)
        return;
    const std::string hex = CFStringToUTF8(text);
    const unsigned long value = hex.empty() ? 0 : std::strtoul(hex.c_str() + 1, nullptr, 16);
    red = static_cast<double>((value >> 16) & 255) * 255;
    green = static_cast<double>((value >> 8) & 255) * 255;
    blue = static_cast<double>(value & 255) * 255;
}

void KQNBAEntertainmentImporter::getRGBColorsForName(const std::string& team, double& red, double& green, double& blue)
{
    red = green = blue = 0;
    CFStringRef path = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("NBATeamInfo"), CFSTR("plist"), nullptr);
    const CFRef<CFDictionaryRef> teams = path ? FILE__DICTIONARY__read_path(CFStringToUTF8(path)) : CFRef<CFDictionaryRef>();
    if (!teams)
        return;
    const CFIndex count = CFDictionaryGetCount(teams.get());
    std::vector<const void*> entries(static_cast<std::size_t>(count));
    CFDictionaryGetKeysAndValues(teams.get(), nullptr, entries.data());
    const auto name = possession_textOf(team);
    for (const void* entry : entries) {
        if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID())
            continue;
        const auto dictionary = static_cast<CFDictionaryRef>(entry);
        const auto entryName = static_cast<CFStringRef>(CFDictionaryGetValue(dictionary, CFSTR("name")));
        if (!entryName || CFGetTypeID(entryName) != CFStringGetTypeID() || !CFEqual(entryName, name.get()))
            continue;
        const auto colour = static_cast<CFStringRef>(CFDictionaryGetValue(dictionary, CFSTR("color")));
        if (colour && CFGetTypeID(colour) == CFStringGetTypeID())
            hexStringToRGB(colour, red, green, blue);
        return;
    }
}

void KQNBAEntertainmentImporter::setRowColorForTeam(const std::string& team, SInt32 row, Time_Line__& timeline)
{
    double red = 0, green = 0, blue = 0;
    getRGBColorsForName(team, red, green, blue);
    timeline.Set_Row_Colour_v2(row, RGBColor{static_cast<unsigned short>(red), static_cast<unsigned short>(green),
                                             static_cast<unsigned short>(blue)});
}

void KQNBAEntertainmentImporter::Add_label(Time_Line__& timeline, const char* group, const std::string& label, SInt32 row,
                                           SInt32 instance)
{
    const std::string trimmed = label.substr(std::min(label.find_first_not_of(' '), label.size()));
    const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), possession_textOf(trimmed).get());
    CFArrayAppendValue(path.get(), possession_textOf(group).get());
    timeline.XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 0, path.get());
}

void KQNBAEntertainmentImporter::addPossession(Time_Line__& timeline, std::size_t clip, SInt32 firstNewRow)
{
    const std::string* team = possession_valueAt(team_Array, clip);
    if (!team || *team == "TBD")
        return;
    const auto possessionRow = possession_textOf(*team + " " + possession_translated("Possession"));
    SInt32 row = timeline.Get_Row_with_category_Name_cf(possessionRow.get());
    if (row == 0) {
        row = timeline.Get_or_Add_row_with_Name_cf(possessionRow.get());
        if (row == 0)
            return;
        setRowColorForTeam(*team, row, timeline);
        const SInt32 to = firstNewRow + 1;
        timeline.Move_Row_To(row, to);
        row = to;
    }
    const double start = possession_numberAt(play_In_Time_Array, clip) / 1000;
    const double end = possession_numberAt(play_Out_Time_Array, clip) / 1000;
    if (!(start < end))
        return;
    const SInt32 instance = timeline.Add_Instance(row, start, end, 0, 0);
    if (instance == 0)
        return;
    if (const std::string* time = possession_valueAt(game_time_Array, clip))
        Add_label(timeline, "Game-Time", *time, row, instance);
    if (const std::string* quarter = possession_valueAt(quarter_Array, clip))
        Add_label(timeline, "Quarter", *quarter, row, instance);
    if (const std::string* player = possession_valueAt(primary_player_Array, clip); player && *player != "null")
        Add_label(timeline, "Result By", *player, row, instance);
    if (const std::string* event = possession_valueAt(eventTypeArray, clip)) {
        CFStringRef result = nullptr;
        CFStringRef type = nullptr;
        Separate_String_TERYOIUYQ(possession_textOf(*event).get(), result, type, ':');
        const auto ownedResult = CFRef<CFStringRef>::adopt(result);
        const auto ownedType = CFRef<CFStringRef>::adopt(type);
        Add_label(timeline, "Result", result ? CFStringToUTF8(result) : *event, row, instance);
        if (type)
            Add_label(timeline, "Result type", CFStringToUTF8(type), row, instance);
    }
}

void KQNBAEntertainmentImporter::addDataToTimeline()
{
    if (eventTypeArray.empty())
        return;
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!window) {
        Msg(KQTranslate(CFSTR("Count not find a timeline window."), CFSTR("")));
        return;
    }
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline) {
        Msg(KQTranslate(CFSTR("Could not find a timeline window."), CFSTR("")));
        return;
    }
    const SInt32 firstNewRow = getFirstRowCreatedForThisImport(window);
    for (std::size_t clip = 0; clip < team_Array.size(); ++clip)
        addPossession(*timeline, clip, firstNewRow);
    tidy_timeline(window);
}

void KQNBAEntertainmentImporter::tidy_timeline(WindowRef window)
{
    Time_Line__* timeline = window && windowType_F(window) == TIMELINE_WINDOW ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return;
    possession_stripMarkedLabels(*timeline);
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
    timeline->Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(1);
    Update_Menu_list_To_Include_All_XLabels(*timeline);
    timeline->Note_Change(kTimelineChangeRows);
    KQAnalyticsReporter::logInfoWithOp_func("import", "NBA_entertainment");
}

void KQNBAEntertainmentImporter::finishUpNBA()
{
    existingRows_.clear();
    eventTypeArray.clear();
    primary_player_Array.clear();
    team_Array.clear();
    quarter_Array.clear();
    game_time_Array.clear();
    play_In_Time_Array.clear();
    play_Out_Time_Array.clear();
}
