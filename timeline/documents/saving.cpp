// Saving a timeline window to its timeline file.
#include "timeline/documents/saving.h"

#include "analysis/matrix/matrix_updates.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/files/file_reference.h"
#include "core/flags.h"
#include "core/text/string_conversions.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/plist.h"
#include "platform/saving/replacement_file.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/save_panels.h"
#include "timeline/documents/timeline_backup.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "timeline/window/timeline_note_window.h"
#include "ui/dialogs/file_failures.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

SInt32 g_SKIP_the_SKIP = 0;

namespace {

constexpr OSType kTimelineFileType = 0x54495231;   // 'TIR1'

using platform::saving::ReplacementFile;

bool plainWrite(ReplacementFile& file, std::string_view bytes)
{
    return file.write(bytes);
}

timeline::FileWriter sWriter = plainWrite;
CFIndex sLargestFile = 0;   // 0: the largest file the reader opens

// "Save timeline - <window title><suffix>" to the activity log.
void logStep(NSWindow* window, const char* suffix)
{
    if (!KQLogActivity::allow_logging())
        return;
    const std::string title = window && NSWindow::isLive(window) ? CFStringToUTF8(window->title()) : std::string();
    const auto line = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Save timeline - " + title + suffix));
    KQLogActivity::KQLogToFile(line.get());
}

std::string posixPath(CFStringRef fileURL)
{
    return fileURL ? CFStringToUTF8(FILE__copy_CFURLString_to_NSString(fileURL)) : std::string();
}

// Rebuilds the file URL from parent and name, and file_ref and file_spec from it when the file exists.
void refreshReferences(Time_Line__& timeline)
{
    File_Reference__& file = timeline.timeline_file();
    if (!file.url_parent_PATH_cf || file.file_or_folder_name_HFSUni.length == 0)
        return;
    file.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name();
    if (FILE__Get_FSRef_from_CFURLString(file.url_path_cf, &timeline.file_ref()) == 0)
        FSRef_to_FFSpec(&timeline.file_ref(), &timeline.file_spec());
}

// Whether the save can go ahead without a panel: the file exists, or the timeline knows where it
// belongs (a location remembered from an earlier save, in a folder that still exists).
bool targetKnown(const Time_Line__& timeline)
{
    if (Does_File_or_Folder_Exist(&timeline.file_ref()))
        return true;
    const std::string parent = posixPath(timeline.timeline_file().url_parent_PATH_cf);
    std::error_code error;
    return timeline.file_spec().vRefNum != 0 && timeline.timeline_file().file_or_folder_name_HFSUni.length > 0 &&
           !parent.empty() && std::filesystem::is_directory(parent, error);
}

}  // namespace

void TIMELINE__Set_File_Path(Time_Line__& timeline, const std::string& path)
{
    if (FILE__Fill_in_File_Reference_from_Path(timeline.timeline_file(), path) != 0)
        return;
    timeline.file_ref() = FSRef{};
    timeline.file_spec() = FSSpec{};
    timeline.file_spec().vRefNum = 1;   // the file's location is known from now on
}

namespace {

// The save panel; false when it was cancelled or the window has no title to offer.
bool runSavePanel(Time_Line__& timeline, WindowRef windowRef)
{
    CFStringRef proposed = nullptr;
    if (FILE__Navigation_Services__Get_save_as_name_from_WindowRef_and_add_extension_if_required(
            windowRef, &proposed, CFSTR("TLcodes")) != 0)
        return false;
    const auto proposedName = CFRef<CFStringRef>::adopt(proposed);
    timeline.set_write_without_paths(0);
    const auto title = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Save Timeline")));
    const auto message = CFRef<CFStringRef>::adopt(
        TRANSLATE_v2__MESSAGE(CFSTR("Type the name of the TimeLine to be saved, then click 'Save'.")));
    SInt32 confirmed = 0;
    SInt32 withoutLinks = -1;
    const std::string path = FILE__SAVE_PANEL__Timeline__1107(timeline.ns_window(), proposedName.get(), title.get(),
                                                              message.get(), CFSTR("TLcodes"), &confirmed, &withoutLinks);
    if (!confirmed)
        return false;
    if (withoutLinks == 1)
        timeline.set_write_without_paths(1);
    TIMELINE__Set_File_Path(timeline, path);
    return true;
}

bool isInMoviePackage(CFStringRef parentURL)
{
    const auto url = CFRef<CFURLRef>::adopt(parentURL ? CFURLCreateWithString(nullptr, parentURL, nullptr) : nullptr);
    return url && FILE__Is_a_MOVIE_Package__1003(url.get());
}

// The timeline's dictionary, or null (the user told) when the timeline has no file path yet.
CFRef<CFMutableDictionaryRef> timelineDictionary(Time_Line__& timeline, NSWindow* window)
{
    logStep(window, " - prepare to get dictionary of timeline");
    auto dictionary =
        CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_Saving(&timeline));
    if (posixPath(timeline.timeline_file().url_path_cf).empty() || !dictionary) {
        Msg(PSTR("Only saving the timeline in the XML format is supported."));
        return {};
    }
    return dictionary;
}

// The timeline's file, and inside a package its ".plist" copy.
std::vector<std::string> targetsOf(const Time_Line__& timeline, NSWindow* window)
{
    const std::string path = posixPath(timeline.timeline_file().url_path_cf);
    std::vector<std::string> targets{path};
    if (isInMoviePackage(timeline.timeline_file().url_parent_PATH_cf)) {
        logStep(window, (" - write dictionary to file - " + path + ".plist").c_str());
        targets.push_back(path + ".plist");
    }
    return targets;
}

void markSaved(Time_Line__& timeline)
{
    timeline.set_created_by_copying(0);
    timeline.set_opened_in_part(0);
    refreshReferences(timeline);
    FILE__Extension__Hide(&timeline.file_ref(), 1);
    OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(&timeline.file_ref());
    timeline.set_changed_since_save(0);
    timeline.set_instances_changed(0);
    Reset_File_Creator_and_Type(&timeline.file_ref(), 0, kTimelineFileType);
}

// The changes stay unsaved: a quit in progress stops, the user is told and the log says why.
void tellSaveFailed(Time_Line__& timeline, const std::string& reason)
{
    g_Done_so_QUIT = 0;
    const std::string path = posixPath(timeline.timeline_file().url_path_cf);
    if (Tell_Link_Not_Followed(path))
        return;
    platform::logSaveFailure(path, reason);
    Copy_HFSUniStr255_to_pStr(g_Msg_REPLACE_1, timeline.timeline_file().file_or_folder_name_HFSUni);
    Msg(PSTR("The timeline \"**1**\" could not be saved. The previous version of its file is unchanged."));
}

void tellTooLarge(Time_Line__& timeline)
{
    platform::logSaveFailure(posixPath(timeline.timeline_file().url_path_cf), "too large: its file would not open again");
    g_Done_so_QUIT = 0;
    Copy_HFSUniStr255_to_pStr(g_Msg_REPLACE_1, timeline.timeline_file().file_or_folder_name_HFSUni);
    Msg(PSTR("The timeline \"**1**\" is too large to be saved: its file could not be opened again. Its changes "
             "are kept; remove instances, labels or rows and save again."));
}

// The window title: the package's name inside a package, else the file's name, without extension;
// an open note window names the timeline again, and so do the timeline's matrices.
void updateTitle(Time_Line__& timeline, WindowRef windowRef)
{
    const std::string file = posixPath(timeline.timeline_file().url_path_cf);
    if (file.empty() || !Exists(windowRef))
        return;
    const std::filesystem::path path(file);
    const std::string title = isInMoviePackage(timeline.timeline_file().url_parent_PATH_cf)
                                  ? path.parent_path().stem().string()
                                  : path.stem().string();
    const NSWindow* window = NSWindow::fromWindowRef(windowRef);
    const auto former = CFRef<CFStringRef>::adopt(window ? CFStringCreateCopy(nullptr, window->title()) : nullptr);
    std::ignore = SetWindowTitleWithCFString(windowRef, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
    Invalidate_Edit_Time_Line_Note_Ribbon(timeline);
    if (former && window && !CFEqual(former.get(), window->title()))
        MATRIX__timeline_renamed(windowRef, former.get());
}

// A timeline read only in part from its file replaces that file only when the user says so; else
// the save becomes a Save As. True when the save may go to the timeline's own file.
bool mayReplacePartlyReadFile(const Time_Line__& timeline)
{
    return Ask_Replace_File_Opened_In_Part(posixPath(timeline.timeline_file().url_path_cf));
}

// The file as it was before the save, to be backed up once the save goes ahead.
struct PreviousFile {
    FSRef parent{};
    CFRef<CFStringRef> url;
};

std::optional<PreviousFile> fileToBackUp(const Time_Line__& timeline)
{
    PreviousFile previous;
    if (!timeline.changed_since_save() || !timeline.timeline_file().url_path_cf ||
        FILE__Get_FSRef_from_CFURLString(timeline.timeline_file().url_parent_PATH_cf, &previous.parent) != 0)
        return std::nullopt;
    previous.url = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, timeline.timeline_file().url_path_cf));
    return previous;
}

// Writes the new file and, once it is written whole, backs up the previous one and puts the new
// one in its place, unless the new one would not open again.
void writeTimeline(Time_Line__& timeline, NSWindow* window, const std::optional<PreviousFile>& previous)
{
    logStep(window, " - prepare to do the save now");
    const auto dictionary = timelineDictionary(timeline, window);
    if (!dictionary) {
        tellSaveFailed(timeline, "its content could not be written out");
        return;
    }
    errno = 0;
    const auto backUp = [&] {
        if (previous)
            PACKAGE__Backup_Timeline_and_Movie_reference(&previous->parent, previous->url.get());
    };
    switch (timeline::Write_Timeline_Files(dictionary.get(), targetsOf(timeline, window), backUp)) {
    case timeline::TimelineWrite::written:
        markSaved(timeline);
        break;
    case timeline::TimelineWrite::tooLarge:
        tellTooLarge(timeline);
        return;
    case timeline::TimelineWrite::contentInvalid:
        tellSaveFailed(timeline, "its content could not be written out");
        return;
    case timeline::TimelineWrite::failed:
        tellSaveFailed(timeline, errno ? std::strerror(errno) : "its file could not be written");
        break;
    }
    logStep(window, " - file saved");
}

void saveTimeline(Time_Line__& timeline, NSWindow* window, WindowRef windowRef, long saveAs)
{
    logStep(window, " - start saving backup and movie reference");
    const std::optional<PreviousFile> previous = fileToBackUp(timeline);

    refreshReferences(timeline);
    if (saveAs == 0 && timeline.opened_in_part() && targetKnown(timeline) && !mayReplacePartlyReadFile(timeline))
        saveAs = 1;
    logStep(window, " - start prepare to show save panel if necessary");
    const bool proceed = (saveAs == 0 && targetKnown(timeline)) || runSavePanel(timeline, windowRef);
    logStep(window, " - done with save panel if it was used");

    if (proceed) {
        writeTimeline(timeline, window, previous);
    } else {
        timeline.file_spec().vRefNum = 0;
        g_Done_so_QUIT = 0;
    }
    updateTitle(timeline, windowRef);
}

}  // namespace

SInt32 TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(NSWindow* window, WindowRef windowRef, long saveAs, bool)
{
    if (g_SKIP_WHEN_COMBINING_TIMELINES && !g_SKIP_the_SKIP)
        return 0;
    if (!(window && NSWindow::isLive(window)) && !Exists(windowRef))
        return -1;
    if (!window || !NSWindow::isLive(window))
        window = NSWindow::fromWindowRef(windowRef);
    if (!windowRef)
        windowRef = window->windowRef_();

    if (windowType_FB(window) == SOURCE_MOVIE_WINDOW) {
        const auto* source = static_cast<const Source_Movie_Class__*>(Object_Ptr(window, SOURCE_MOVIE_WINDOW));
        if (!source || !Exists(source->timeline_window))
            return -1;
        windowRef = source->timeline_window;
        window = NSWindow::fromWindowRef(windowRef);
    }
    logStep(window, " - begin");
    const SInt32 type = window ? windowType_FB(window) : windowType_F(windowRef);
    if (type != TIMELINE_WINDOW) {
        Msg(PSTR("Not a timeline window."));
        return 0;
    }
    auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, windowRef, TIMELINE_WINDOW));
    if (!timeline)
        return -1;
    if (timeline->save_in_progress())
        return 0;
    timeline->set_save_in_progress(1);
    saveTimeline(*timeline, window, windowRef, saveAs);
    logStep(window, " - COMPLETED");
    timeline->set_save_in_progress(0);
    return 0;
}

SInt32 TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(NSWindow* window, WindowRef windowRef, long saveAs)
{
    return TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, windowRef, saveAs, false);
}

SInt32 Nav_Serv__Save_As_Dialog_TIMELINE(WindowRef windowRef, long saveAs)
{
    return TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, windowRef, saveAs, false);
}

SInt32 KQSaveTimelineInPlistFormat(WindowRef windowRef)
{
    return Nav_Serv__Save_As_Dialog_TIMELINE(windowRef, 0);
}

SInt32 Nav_Serv__Save_As_Dialog_TIMELINE(long saveAs)
{
    const WindowRef front = Front_Window_Of_Type(TIMELINE_WINDOW);
    return front ? Nav_Serv__Save_As_Dialog_TIMELINE(front, saveAs) : -1;
}

SInt32 TIMELINE__Save_timeline_to_FILE_Multiple_Writes__pre_2011_04_12(WindowRef)
{
    Msg(PSTR("Only saving the timeline in the XML format is supported."));
    return 0;
}

namespace timeline {

TimelineWrite Write_Timeline_Files(CFDictionaryRef dictionary, const std::vector<std::string>& targets,
                                   const std::function<void()>& beforeCommit)
{
    const auto largest = static_cast<std::size_t>(sLargestFile > 0 ? sLargestFile : platform::propertyListMaxBytes());
    std::deque<ReplacementFile> files;
    std::vector<ReplacementFile*> written;
    for (const std::string& target : targets)
        written.push_back(&files.emplace_back(target));
    std::size_t size = 0;
    bool failed = false;
    const bool complete = platform::writePropertyListXML(dictionary, [&](std::string_view block) {
        size += block.size();
        if (size > largest)
            return false;
        failed = !std::all_of(written.begin(), written.end(), [&](ReplacementFile* file) { return sWriter(*file, block); });
        return !failed;
    }, nullptr);
    // Rows written straight from a timeline are counted as they are written: the bounds are
    // known only now, before anything is put in place.
    if (size > largest || !Dictionary_Within_Bounds(dictionary))
        return TimelineWrite::tooLarge;
    if (!complete)
        return failed ? TimelineWrite::failed : TimelineWrite::contentInvalid;
    if (beforeCommit)
        beforeCommit();
    return platform::saving::commitTogether(written) ? TimelineWrite::written : TimelineWrite::failed;
}

void setFileWriter(FileWriter writer)
{
    sWriter = writer ? writer : plainWrite;
}

void setLargestTimelineFile(CFIndex bytes)
{
    sLargestFile = std::max<CFIndex>(bytes, 0);
}

}  // namespace timeline

SInt32 Reset_File_Creator_and_Type(const FSRef* file, OSType, OSType type)
{
    FILE__Set_Creator(file);
    FILE__Set_Type(file, type);
    return 0;
}
