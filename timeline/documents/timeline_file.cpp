// Opening a timeline file: the dictionary reader first, the legacy timeline text otherwise.
#include "timeline/documents/timeline_file.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/text/text_file_primitives.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/saving/commit_journal.h"
#include "timeline/documents/legacy_timeline_text.h"
#include "timeline/documents/opening.h"
#include "timeline/window/timeline_window.h"
#include "timeline/documents/source_movie.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/legacy_label_texts.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr SInt32 kRefused = -1;
constexpr SInt32 kNotATimelineFile = -99;
// A category width read below this is raised to it, the width of a new timeline.
constexpr SInt32 kLowestCategoryWidth = 134;
// Files of this version or older stored their labels in the older text form.
constexpr double kLastVersionWithOlderLabels = 5;
constexpr const char* kEndsEarly = "The file ends before all of the timeline could be read.";

std::string pathOf(const FSRef* file)
{
    NSString* path = file ? FILE__Copy_FSRef_to_NSString(file) : nullptr;
    return path ? CFStringToUTF8(path) : std::string();
}

// Inside a movie package, a save of the timeline with its copy that a kill interrupted is rolled
// back before the file is read.
std::string pathToRead(const FSRef* file)
{
    const std::string path = pathOf(file);
    if (!path.empty())
        platform::saving::restoreInterruptedCommit(path);
    return path;
}

void setInsert(CFMutableStringRef& insert, const std::string& text)
{
    if (insert)
        CFRelease(insert);
    const auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    insert = CFStringCreateMutableCopy(nullptr, 0, value.get());
}

void tellCannotOpen(const std::string& path, OSErr code)
{
    setInsert(g_Msg_REPLACE_1_cfMut, std::filesystem::path(path).filename().string());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, File_OSErr_Reason(code).get());
    Msg(PSTR("Cannot open file '**1**'.  Error: **2**."));
}

// English text from the legacy reader as the toolbox takes it.
struct PascalText {
    explicit PascalText(const std::string& english)
    {
        bytes[0] = static_cast<unsigned char>(std::min<std::size_t>(english.size(), 255));
        std::copy_n(english.begin(), bytes[0], bytes + 1);
    }
    Str255 bytes;
};

// English text, translated and shown.
void tell(const std::string& english)
{
    Msg(PascalText(english).bytes);
}

// The combined search, then the older one; the rest of the file is read whatever they find.
// linkedAnew: the older search linked the movie anew.
void linkSourceMovie(Time_Line__& timeline, NSWindow* window, WindowRef windowRef, const Legacy_Movie_Line& movie,
                     long optionC, SInt32& linkedAnew)
{
    FSRef found{};
    SInt32 isFound = 0;
    SOURCE_MOVIE___SEARCH_for_source_movie_FILE_attached_to_Timeline__v2__901(windowRef, &found, isFound);
    if (isFound) {
        SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(window, windowRef, &found, nullptr, movie.window);
        return;
    }
    if (movie.name.empty())
        return;   // a movie line without a name leaves nothing to look for or ask about
    Show_cStr("FAILED TO OPEN TIMELINE USING NEW METHOD - TRYING OLD METHOD - pre 1/1/9 - non-xml timeline file type", 1);
    Str255 name;
    name[0] = static_cast<unsigned char>(std::min<std::size_t>(movie.name.size(), 63));
    std::copy_n(movie.name.begin(), name[0], name + 1);
    FSSpec movieSpec{};
    std::ignore = FSMakeFSSpec(static_cast<FSVolumeRefNum>(movie.volume), movie.parent_ID, name, &movieSpec);
    SOURCE_MOVIE___SEARCH_for_and_OPEN_movie_attached_to_Timeline___OLD_working_method___901(
        windowRef, &timeline.file_spec(), &movieSpec, static_cast<SInt32>(optionC), movie.window, linkedAnew);
}

void beginLoading(Time_Line__& timeline)
{
    timeline.set_suppress_change_notices(1);
    timeline.set_is_opening_from_file(1);
}

void endLoading(Time_Line__& timeline)
{
    timeline.set_suppress_change_notices(0);
    timeline.set_is_opening_from_file(0);
    if (!g_QUICK_OPEN_TIMELINES_for_SEARCH)
        postTimelinesReread();
}

// What the text names besides rows and labels, for the movie search and the opener.
void takeDocumentValues(Time_Line__& timeline, const Legacy_Timeline_Text& text)
{
    timeline.set_file_version(text.version);
    timeline.set_previous_base_path(text.previous_base_path);
    timeline.set_linked_movie_path(text.linked_movie_path);
    // A movie path that names an existing file is also where the movie was last seen.
    FSRef linked{};
    if (text.linked_movie_path && FILE__Get_FSRef_from_CFURLString(text.linked_movie_path.get(), &linked) == 0 &&
        Does_File_or_Folder_Exist(&linked))
        timeline.c_file_ref__linked_Movie().Fill_in_File_Reference_class_using__fsRef(&linked);
    const Legacy_Movie_Line& movie = text.movie;
    if (movie.start != 0 || movie.current != 0 || movie.end != 0) {
        timeline.set_remembered_view_current(movie.current);
        timeline.set_remembered_view_start(movie.start);
        timeline.set_remembered_view_end(movie.end);
    }
}

// The older labels become label objects; a narrow category width is widened; the time axis of a
// timeline without a movie runs to the latest instance end; rows are sorted and merged; the menu
// list takes every label.
void tidy(Time_Line__& timeline)
{
    timeline.set_row_name_column_width_setting(std::max(timeline.row_name_column_width_setting(), kLowestCategoryWidth));
    if (Do_Any_Instances_Have_Old_Label_Format(timeline))
        Copy_Old_Instance_Labels_to_new_XLabels_format(timeline);
    if (timeline.movie_duration() <= 0) {
        timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
        timeline.set_view_start(0);
        timeline.set_view_end(timeline.c_FAKE_Source_Movie_DURATION_secs());
    }
    timeline.Completely_Sort_out_All_instances_with_Rationalisation(0);
    Update_Menu_list_To_Include_All_XLabels(timeline);
}

// Reads the legacy text; nothing of the timeline is touched unless the file is accepted.
SInt32 openLegacyText(Time_Line__& timeline, NSWindow* window, WindowRef windowRef, const FSRef* file,
                      long optionC)
{
    const std::string path = pathOf(file);
    FSIORefNum ref = 0;
    if (const OSErr code = path.empty() ? fnfErr : FS_Open_File(path.c_str(), false, ref); code != noErr) {
        tellCannotOpen(path, code);
        return kRefused;
    }
    Legacy_Timeline_Text text;
    const SInt32 read = Read_Legacy_Timeline_Text(ref, text);
    const OSErr closed = FS_Close_File(ref);
    if (read != 0 || closed != noErr) {
        Bug(PSTR("Not a timeline file - Open_Timeline_file"), read != 0 ? read : closed);
        Tell_File_Not_Opened(path, PascalText(text.message.empty() ? "This is not a valid file." : text.message).bytes);
        return kNotATimelineFile;
    }
    if (text.newer_version)
        Tell_File_Opened_In_Part(path, PascalText("This file was created with a newer software version than you are "
                                                  "currently using.  Some information may not be available.")
                                           .bytes);
    if (!text.complete)
        Tell_File_Opened_In_Part(path, PascalText(text.message.empty() ? kEndsEarly : text.message).bytes);
    else if (!text.message.empty())
        tell(text.message);

    beginLoading(timeline);
    timeline::Fill_In_File_Reference(timeline, file);
    takeDocumentValues(timeline, text);
    Load_Legacy_Timeline_Text_into_Time_Line(text, timeline);
    SInt32 linkedAnew = 0;
    if (g_QUICK_OPEN_TIMELINES_for_SEARCH)
        timeline.set_quick_open(1);
    else if (text.movie.linked && window)
        linkSourceMovie(timeline, window, windowRef, text.movie, optionC, linkedAnew);
    tidy(timeline);
    timeline.set_changed_since_save(linkedAnew ? 1 : 0);
    timeline.set_instances_changed(0);
    if (text.version <= kLastVersionWithOlderLabels) {
        tell("This software version uses a new Timeline file format for labels.  If you save this Timeline, it will "
             "be updated to the new format.");
        timeline.set_quick_open(1);
    }
    if (text.corrected)
        Show_cStr("Some errors where found when opening this file but they may have been corrected.", 1);
    if (timeline.movie_moved()) {
        timeline.set_changed_since_save(1);
        timeline.set_movie_moved(0);
    }
    endLoading(timeline);
    return 0;
}

// Both forms; the dictionary reader is offered the file first.
SInt32 openFile(Time_Line__& timeline, NSWindow* window, WindowRef windowRef, const FSRef* file, long optionA,
                long optionB, long optionC)
{
    SInt32 refused = 0;
    pathToRead(file);
    if (TIMELINE_Open_Timeline_file___link_to_TL_window___Open_linked_source_movie__using_DICTIONARY__1104(
            window, windowRef, file, optionA, optionB, optionC, refused) == 1)
        return 0;
    if (refused)
        return kRefused;
    return openLegacyText(timeline, window, windowRef, file, optionC);
}

}  // namespace

SInt32 Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(NSWindow* window, WindowRef windowRef,
                                                                         const FSRef* file, long optionA,
                                                                         long optionB, long optionC)
{
    const bool isTimeline = window && NSWindow::isLive(window) ? windowType_FB(window) == TIMELINE_WINDOW
                                                               : Exists(windowRef) && windowType_F(windowRef) == TIMELINE_WINDOW;
    if (!isTimeline) {
        Msg(PSTR("This is not a Timeline window."));
        return kRefused;
    }
    auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, windowRef, TIMELINE_WINDOW));
    if (!timeline) {
        Bug(PSTR("No timeline - Open_Timeline_file"));
        return kRefused;
    }
    if (!window)
        window = timeline->ns_window() ? timeline->ns_window() : NSWindow::fromWindowRef(windowRef);
    if (!windowRef)
        windowRef = timeline->window_ref();
    return openFile(*timeline, window, windowRef, file, optionA, optionB, optionC);
}

SInt32 Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(WindowRef windowRef, const FSSpec* file,
                                                                         long optionA, long optionB, long optionC)
{
    FSRef ref{};
    if (!file || FSSpec_to_FSRef(file, &ref) != 0)
        ref = FSRef{};
    return Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(nullptr, windowRef, &ref, optionA,
                                                                             optionB, optionC);
}

namespace timeline {

std::unique_ptr<Time_Line__> Open_Timeline_File(const FSRef* file, SInt32* result)
{
    auto opened = std::make_unique<Time_Line__>();
    NSAutoreleasePool pool;
    SInt32 code = kRefused;
    const std::string path = pathToRead(file);
    auto dictionary = CFRef<CFDictionaryRef>::adopt(path.empty() ? nullptr : Read_Timeline_File_for_Opening(path));
    if (dictionary) {
        code = Apply_Timeline_Dictionary(*opened, std::move(dictionary), path) == 1 ? 0 : kRefused;
        if (code == 0 && !g_QUICK_OPEN_TIMELINES_for_SEARCH)
            Fill_In_File_Reference(*opened, file);
    } else {
        code = openLegacyText(*opened, nullptr, nullptr, file, 1);
    }
    if (result)
        *result = code;
    return code == 0 ? std::move(opened) : nullptr;
}

}  // namespace timeline
