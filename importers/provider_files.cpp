#include "importers/provider_files.h"

#include "importers/imported_items.h"

#include "core/translation.h"
#include "core/window_calls.h"
#include "model/timeline/time_line.h"
#include "model/timeline/window_timeline.h"
#include "movie/player/file_chooser.h"
#include "ui/messages.h"
#include "ui/window_existence.h"

#include <algorithm>

#include <filesystem>

std::string IMPORT__Choose_File(CFStringRef prompt)
{
    return NAVIGATION_SERVICES__Choose_File_Path(CFStringToUTF8(KQTranslate(prompt, nullptr)), 0);
}

CFRef<CFStringRef> IMPORT__Text_of_Bytes(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const UInt8*>(bytes.data());
    const auto length = static_cast<CFIndex>(bytes.size());
    CFStringRef text = CFStringCreateWithBytes(nullptr, data, length, kCFStringEncodingUTF8, false);
    if (!text)
        text = CFStringCreateWithBytes(nullptr, data, length, kCFStringEncodingMacRoman, false);
    return CFRef<CFStringRef>::adopt(text);
}

void IMPORT__Show_Cannot_Open(const std::string& path, long error)
{
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, IMPORT__Text_of_Bytes(std::filesystem::path(path).filename().string()).get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, IMPORT__Text_of_Bytes(std::to_string(error)).get());
    Msg_cf(KQTranslate(CFSTR("Cannot open file '**1**'.  Error: **2**."), nullptr));
}

CFRef<CFStringRef> IMPORT__File_Title(const std::string& path, bool without_extension)
{
    constexpr CFIndex kTitleLength = 30;
    const std::filesystem::path file(path);
    const auto name = IMPORT__Text_of_Bytes((without_extension ? file.stem() : file.filename()).string());
    const CFIndex length = std::min<CFIndex>(CFStringGetLength(name.get()), kTitleLength);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, name.get(), CFRangeMake(0, length)));
}

WindowRef IMPORT__New_Titled_Timeline(CFStringRef title)
{
    WindowRef window = newTimelineWindow();
    if (!window || !timelineOfWindow(window))
        return nullptr;
    SetWindowTitleWithCFString_(window, title);
    ShowWindow_(window);
    SelectWindow_manual(window);
    return window;
}

void IMPORT__Finish_Player_Timeline(WindowRef window)
{
    Tidy_up_Timeline_after_import_TL_no_sort(window, 0, 0);
    if (Time_Line__* timeline = timelineOfWindow(window)) {
        timeline->Sort_TiLi_Rows_by_Name();
        timeline->Sort_TiLi_Rows_by_Color();
    }
}
