#include "importers/shared/provider_files.h"

#include "importers/shared/import_failures.h"
#include "importers/shared/imported_items.h"

#include "core/input_state.h"
#include "core/text/text_file_primitives.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/player/file_chooser.h"
#include "platform/appkit/cursor.h"
#include "platform/cf/clock.h"
#include "ui/dialogs/progress_simple.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_existence.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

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
    IMPORT__Tell_Failure_With(CFSTR("Cannot open file '**1**'.  Error: **2**."),
                              IMPORT__Text_of_Bytes(std::filesystem::path(path).filename().string()).get(),
                              IMPORT__Text_of_Bytes(std::to_string(error)).get());
}

MovieRecord* IMPORT__Front_Timeline_Movie()
{
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    MovieRecord* movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
    if (!movie)
        IMPORT__Tell_Failure_As_Is(CFSTR("Please create a timeline with an attached movie before importing."));
    return movie;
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
    std::ignore = SetWindowTitleWithCFString_(window, title);
    ShowWindow_(window);
    SelectWindow_manual(window);
    return window;
}

bool IMPORT__Discard_If_Empty(WindowRef window, const std::string& path, CFStringRef kind)
{
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline || timeline->count_number_of_instances_in_timeline() > 0)
        return false;
    timeline->set_changed_since_save(0);
    delete timeline;
    NSCursor::arrowCursor()->set();
    IMPORT__Tell_No_Data_In_File(path, kind);
    return true;
}

bool IMPORT__Nothing_Imported(WindowRef window, bool made, long before, const std::string& path, CFStringRef kind)
{
    const Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline || timeline->count_number_of_instances_in_timeline() != before)
        return false;
    if (!made || !IMPORT__Discard_If_Empty(window, path, kind))
        IMPORT__Tell_No_Data_In_File(path, kind);
    return true;
}

void IMPORT__Finish_Player_Timeline(WindowRef window)
{
    Tidy_up_Timeline_after_import_TL_no_sort(window, 0, 0);
    if (Time_Line__* timeline = timelineOfWindow(window)) {
        timeline->Sort_TiLi_Rows_by_Name();
        timeline->Sort_TiLi_Rows_by_Color();
    }
}

namespace {

constexpr SInt32 kProviderLineCapacity = 10000;
constexpr double kProgressRedrawSeconds = 0.1;
constexpr double kProgressStepsPerMegabyte = 10000;

// The file's size in megabytes times 10,000: a line-counting bar's maximum.
SInt32 lineProgressMaximum(const std::string& path)
{
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<SInt32>(static_cast<double>(bytes) / (1024.0 * 1024.0) * kProgressStepsPerMegabyte);
}

}  // namespace

IMPORT__Progress::IMPORT__Progress(SInt32 maximum)
    : window_(std::make_unique<progress_simple_class>(Rect{0, 0, 80, 300}, 1, PSTR(""), Rect{}, false)),
      lastDrawn_(platform::clock().uptimeSeconds())
{
    window_->maximum = maximum;
    window_->Draw_Progress_Control_cf(0, KQTranslate(CFSTR("Importing ..."), nullptr), nullptr);
}

IMPORT__Progress::~IMPORT__Progress() = default;

void IMPORT__Progress::step(CFStringRef message)
{
    ++window_->count;
    const double now = platform::clock().uptimeSeconds();
    if (now - lastDrawn_ <= kProgressRedrawSeconds)
        return;
    lastDrawn_ = now;
    window_->Draw_Progress_Control_cf(message, nullptr);
}

void IMPORT__Progress::finish()
{
    window_->count = window_->maximum;
    window_->Draw_Progress_Control_cf(1, nullptr, nullptr);
}

SInt32 IMPORT__Read_Lines_into_New_Timeline(const std::string& path, CFStringRef title, CFStringRef kind,
                                            SInt32 line_limit, const IMPORT__Line_Handler& handle_line, bool progress)
{
    ChampionFile open(path);
    if (open.error() != noErr) {
        IMPORT__Show_Cannot_Open(path, open.error());
        return 0;
    }
    WindowRef window = IMPORT__New_Titled_Timeline(title);
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return 0;
    auto lineProgress = progress ? std::make_unique<IMPORT__Progress>(lineProgressMaximum(path)) : nullptr;
    std::string line(kProviderLineCapacity, '\0');
    bool more = FS_Set_Position(open.file(), 0) == noErr;
    for (SInt32 n = 0; more && n < line_limit && !Escape_Key(); ++n) {
        if (lineProgress)
            lineProgress->step();
        std::fill(line.begin(), line.end(), '\0');
        more = FS_Read_Str(line.data(), kProviderLineCapacity, open.file()) == noErr;
        handle_line(*timeline, line.c_str());
    }
    if (lineProgress)
        lineProgress->finish();
    std::ignore = open.close();
    lineProgress.reset();
    if (IMPORT__Discard_If_Empty(window, path, kind))
        return 0;
    IMPORT__Finish_Player_Timeline(window);
    NSCursor::arrowCursor()->set();
    return 0;
}
