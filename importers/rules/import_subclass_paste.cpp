// The rule-driven importer's clipboard variant: the pasted rows, their times, the team tally and
// the writing into the front timeline window.
#include "importers/rules/import_subclass.h"

#include "importers/shared/import_failures.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "importers/shared/clipboard_text.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/text_fields.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/window_layouts.h"
#include "ui/windows/window_order.h"

#include <algorithm>

namespace {

// Entries of the import list when the text has no rows.
constexpr SInt32 kEmptyPasteRoom = 10'000;
constexpr long kStaggerStart = 225;

}  // namespace

void Import_Subclass::init_paste_type()
{
    const CFRef<CFStringRef> text = IMPORT__Copy_Clipboard_Text();
    if (!text) {
        readPastedText({});
        IMPORT__Tell_Failure(CFSTR("Could not find any suitable Import data in the clipboard to import."));
        return;
    }
    readPastedText(CFStringToUTF8(text.get()));
}

void Import_Subclass::readPastedText(const std::string& text)
{
    import_items_array.clear();
    player_team_values.clear();
    team_1_name.clear();
    team_2_name.clear();
    array_Of_Arrays.clear();
    import_class.reset();
    import_file_in_a_string = text;
    if (text.empty())
        return;
    IMPORT__Make_changes_to_string();
    IMPORT__Clean_String();
    IMPORT__Break_string_into_array_of_arrays();
    const auto rows = static_cast<SInt32>(std::min<std::size_t>(array_Of_Arrays.size(), INT32_MAX));
    import_class = std::make_unique<generic_IMPORT_class>(rows > 0 ? rows : kEmptyPasteRoom);
}

void Import_Subclass::IMPORT__Clean_String()
{
    std::string cleaned;
    cleaned.reserve(import_file_in_a_string.size());
    for (char c : import_file_in_a_string) {
        if (c == '\n')
            c = '\r';
        if (c == '"')
            continue;
        const bool repeated = !cleaned.empty() && cleaned.back() == c && (c == ' ' || c == '\r');
        if (repeated || (c == ' ' && cleaned.empty()))
            continue;
        cleaned.push_back(c);
    }
    import_file_in_a_string = std::move(cleaned);
}

void Import_Subclass::IMPORT__Break_string_into_array_of_arrays()
{
    array_Of_Arrays.clear();
    for (const std::string& row : Import_Split_At(import_file_in_a_string, '\r'))
        array_Of_Arrays.push_back(Import_Split_At(row, ','));
}

double Import_Subclass::get_instance_time(const std::string& text)
{
    const auto pair = [&](std::size_t at) { return Import_Digit_At(text, at) * 10 + Import_Digit_At(text, at + 1); };
    if (text.size() == 5 && text[2] == ':')
        return pair(0) * 60.0 + pair(3);
    if (text.size() == 4 && text[1] == ':')
        return Import_Digit_At(text, 0) * 60.0 + pair(2);
    if (text.size() == 8 && (text[2] == ':' || text[5] == ':'))
        return pair(0) * 60.0 + pair(3);
    return -1;
}

void Import_Subclass::add_player_team_combination(const std::string& player, const std::string& team)
{
    long& tally = player_team_values[player];
    if (team == team_1_name)
        --tally;
    else if (team == team_2_name)
        ++tally;
}

int Import_Subclass::Paste_Stats__copy_Instances_into_Timeline()
{
    if (!import_class)
        return -1;
    Create_Timeline();
    import_class->Add_Instances_to_Timelines();
    WindowRef front = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    if (Time_Line__* timeline = front ? timelineOfWindow(front) : nullptr) {
        // Only the rows of tallied players: the timeline's other rows keep their colours.
        for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
            const auto tally = player_team_values.find(CFStringToUTF8(timeline->Get_Row_Name_cfStr_Ptr(row)));
            if (tally == player_team_values.end())
                continue;
            const ImportColour colour = tally->second > 0 ? custom_color_2 : tally->second < 0 ? custom_color_1 : ImportColour{};
            timeline->Set_Row_Colour_v2(row, colour.red, colour.green, colour.blue);
        }
        generic_IMPORT_class::Tidy_up_Timeline_after_import(front);
        timeline->Sort_TiLi_Rows_by_Color();
    }
    Stagger_Windows_of_Type(TIMELINE_WINDOW, kStaggerStart);
    return 0;
}
