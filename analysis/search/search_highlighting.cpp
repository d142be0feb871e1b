#include "analysis/search/search_highlighting.h"

#include "core/text/bytestrings.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "movie/movie_display_state.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/memory.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <cstring>
#include <string>

namespace {

CFRef<CFStringRef> titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(window, &title);
    return CFRef<CFStringRef>::adopt(title);
}

// The message with its insert 1 set to the text.
void tellWith(CFStringRef english, CFStringRef insert)
{
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, insert);
    Msg_cf(translatedMessage(english).get());
}

// One row of the request applied to the flags.
class RowMatcher {
public:
    RowMatcher(Time_Line__& timeline, const LegacySearchRequest& request, CFStringRef text)
        : timeline_(timeline), request_(request), sought_(SEARCH__Text_as_Bytes(text))
    {
        if (request.ignore_case)
            sought_ = timeline::foldCaseAndMarks(sought_);
        handle_ = NewHandle(static_cast<Size>(sought_.size()));
        if (handle_ && !sought_.empty())
            std::memcpy(*handle_, sought_.data(), sought_.size());
    }
    ~RowMatcher() { DisposeHandle(handle_); }
    RowMatcher(const RowMatcher&) = delete;
    RowMatcher& operator=(const RowMatcher&) = delete;

    void apply(LegacySearchOperator op)
    {
        if (!handle_)
            return;
        for (SInt32 row = 1; row <= timeline_.Number_Code_Rows(); ++row) {
            const row_struct* record = timeline_.Get_Handle_to_row_struct(row);
            if (!record || (request_.only_selected_rows && !record->selected))
                continue;
            const bool name_matches = rowNameMatches(row);
            for (SInt32 i = 1; i <= timeline_.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
                instance_STRUCT* instance = timeline_.Get_instance_struct_Handle(row, i);
                if (!instance || !instance->is_visible())
                    continue;
                applyTo(op, row, i, *instance, name_matches);
            }
        }
    }

private:
    bool rowNameMatches(SInt32 row) const
    {
        const auto name = CFRef<CFStringRef>::adopt(timeline_.Get_Row_Name_cfStr(row));
        std::string bytes = SEARCH__Text_as_Bytes(name.get());
        if (request_.ignore_case)
            bytes = timeline::foldCaseAndMarks(bytes);
        return bytes.find(sought_) != std::string::npos;
    }
    bool labelMatches(SInt32 row, SInt32 instance) const
    {
        return timeline_.Is_Str_In_any_label_in_instance(row, instance, handle_, request_.ignore_case ? 1 : 0) == 1;
    }
    void applyTo(LegacySearchOperator op, SInt32 row, SInt32 i, instance_STRUCT& instance, bool name_matches)
    {
        switch (op) {
        case LegacySearchOperator::start:
        case LegacySearchOperator::orRows:
            if (name_matches || labelMatches(row, i))
                timeline_.Set_Temp_search_highlight_flag(row, i, 1);
            break;
        case LegacySearchOperator::andRows:
            if (!instance.search_highlight)
                break;
            if (name_matches || labelMatches(row, i))
                timeline_.Set_Temp_search_highlight_flag(row, i, 1);
            else
                instance.search_highlight = 0;
            break;
        case LegacySearchOperator::notRows:
            if (instance.search_highlight && (name_matches || labelMatches(row, i)))
                instance.search_highlight = 0;
            break;
        case LegacySearchOperator::none: break;
        }
    }

    Time_Line__& timeline_;
    const LegacySearchRequest& request_;
    std::string sought_;
    Handle handle_ = nullptr;
};

bool isEmptyRow(CFStringRef text)
{
    return !text || CFStringGetLength(text) == 0;
}

}  // namespace

std::string SEARCH__Text_as_Bytes(CFStringRef text)
{
    if (!text)
        return {};
    const CFIndex length = CFStringGetLength(text);
    CFIndex used = 0;
    CFStringGetBytes(text, CFRangeMake(0, length), TRANSLATE_v2__Get_ENCODING(), '?', false, nullptr, 0, &used);
    std::string bytes(static_cast<std::size_t>(used), '\0');
    CFStringGetBytes(text, CFRangeMake(0, length), TRANSLATE_v2__Get_ENCODING(), '?', false,
                     reinterpret_cast<UInt8*>(bytes.data()), used, nullptr);
    return bytes;
}

LegacySearchOperator SEARCH__Operator_of_Label(CFStringRef label)
{
    if (!label)
        return LegacySearchOperator::none;
    const struct {
        CFStringRef english;
        LegacySearchOperator op;
    } operators[] = {
        {CFSTR("OR"), LegacySearchOperator::orRows},
        {CFSTR("AND"), LegacySearchOperator::andRows},
        {CFSTR("NOT"), LegacySearchOperator::notRows},
    };
    for (const auto& entry : operators)
        if (CFStringCompare(label, translatedMessage(entry.english).get(), 0) == kCFCompareEqualTo)
            return entry.op;
    return LegacySearchOperator::none;
}

CFRef<CFStringRef> SEARCH__Strip_Unnecessary_Chars(CFStringRef text)
{
    std::u16string kept;
    if (text)
        for (char16_t c : text->characters())
            if (c != u'\r' && c != 3)
                kept += c;
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(kept.data()), static_cast<CFIndex>(kept.size())));
}

SInt32 SEARCH__Check_text_is_in_consecutive_Rows(const std::vector<CFRef<CFStringRef>>& rows)
{
    if (rows.empty() || isEmptyRow(rows.front().get())) {
        Msg(PSTR("There is no text in the first row of the Find window."));
        return -1;
    }
    std::size_t first_empty = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (isEmptyRow(rows[i].get())) {
            if (first_empty == 0)
                first_empty = i + 1;
        } else if (first_empty != 0) {
            const auto number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(first_empty)));
            tellWith(CFSTR("There is no text in row **1** of the Find window."), number.get());
            return -1;
        }
    }
    return 0;
}

SInt32 SEARCH__Highlight_Instances(WindowRef window, const LegacySearchRequest& request)
{
    const WindowRef front = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!window)
        window = front;
    Time_Line__* timeline = window && windowType_F(window) == TIMELINE_WINDOW ? Class_TiLi(window) : nullptr;
    if (!timeline) {
        Msg(PSTR("A Timeline window is not available."));
        return -1;
    }
    if (!timeline->Does_TimeLine_Have_Any_visible_Instance() && window == front) {
        tellWith(CFSTR("There are no instances in '**1**'."), titleOf(window).get());
        return -1;
    }
    if (SEARCH__Check_text_is_in_consecutive_Rows(request.rows) != 0)
        return -1;
    if (request.only_selected_rows && timeline->First_Selected_Row() == 0) {
        Msg(PSTR("The option to search in selected rows was chosen, but no rows were selected."));
        return -1;
    }
    if (request.deselect_first && request.mode != kLegacySearchNext)
        timeline->Deselect_all_instances(0);
    timeline->Instances_Zero_All_temp_search_highlight_flags();
    timeline->Instances_Zero_ALL_selection_SEQUENCE_counts();
    timeline->Instances_Zero_All_TEMP_flag_SORT_selection_SEQUENCE_count_flags();
    for (std::size_t i = 0; i < request.rows.size(); ++i) {
        if (isEmptyRow(request.rows[i].get()))
            continue;
        const LegacySearchOperator op = i == 0 ? LegacySearchOperator::start
                                        : i < request.operators.size() ? request.operators[i]
                                                                       : LegacySearchOperator::none;
        const auto text = SEARCH__Strip_Unnecessary_Chars(request.rows[i].get());
        RowMatcher(*timeline, request, text.get()).apply(op);
    }
    timeline->Select_All_Valid_Temporarily_Selected_Instances(request.mode);
    timeline->Reset_selection_order_for_selected_instances();
    timeline->Note_Selection_Changed();
    return 0;
}

SInt32 SEARCH__Highlight_and_Make_Movies_for_ALL_Timelines(const LegacySearchRequest& request)
{
    MOVIE__Stop_All_Movies();
    for (NSWindow* window : NSWindow::windows())
        if (Movie_Display_State* display = Movie_Display_State_of_Window(window->windowRef_()))
            display->arrange_Order = 0;
    std::vector<WindowRef> found;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        const WindowRef ref = window->windowRef_();
        if (windowType_FB(window) != TIMELINE_WINDOW || !Class_TiLi(ref))
            continue;
        if (SEARCH__Highlight_Instances(ref, request) == 0 && Class_TiLi(ref)->Get_Number_Of_Selected_Instances() > 0)
            found.push_back(ref);
    }
    // Only the last movie made may start by itself.
    const CFStringRef pane = CFSTR("Movies");
    const CFStringRef autoPlay = CFSTR("auto_play_movies_created");
    const Boolean playMade = Quillmatch_Preferences::bool_forPane_withKey(pane, autoPlay);
    SInt32 made = 0;
    for (WindowRef window : found) {
        Time_Line__* timeline = Class_TiLi(window);
        if (!timeline)
            continue;
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(pane, autoPlay, playMade && window == found.back());
        const SInt32 selected = timeline->Get_Number_Of_Selected_Instances();
        NSWindow* movie = timeline->Handle_Click_in_MAKE_MOVIE_button(CFSTR("timeline"));
        if (!movie)
            continue;
        const std::string title = CFStringToUTF8(titleOf(window).get()) + " - " +
                                  CFStringToUTF8(translatedMessage(CFSTR("instances")).get()) + " (" +
                                  std::to_string(selected) + ")";
        movie->setTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
        ++made;
        if (Movie_Display_State* display = Movie_Display_State_of_Window(movie->windowRef_()))
            display->arrange_Order = made;
    }
    Arrange_all_temp_FLAGged_Movie_Display_Windows_Down_RHS_of_screen();
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(pane, autoPlay, playMade);
    if (made == 0)
        Msg(PSTR("No matches found."));
    return made;
}
