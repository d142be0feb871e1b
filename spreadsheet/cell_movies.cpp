// The movie behind a movie-reference cell: finding its file (repointing the sheet's cells when it
// moved beside the sheet) and opening it, or the movie of the cell's timeline.
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/console.h"
#include "core/window_types.h"
#include "movie/movie_handles.h"
#include "movie/movie_link_search.h"
#include "movie/prep_items.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_registry.h"

#include <string>

namespace {

// The file URL string of the reference, or its path when like is a path; empty when it names nothing.
std::string storedFormOf(const FSRef* file, const std::string& like)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, file));
    if (!url)
        return {};
    if (!like.empty() && like.front() == '/') {
        const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
        return path ? CFStringToUTF8(path.get()) : std::string();
    }
    return CFStringToUTF8(CFURLGetString(url.get()));
}

bool existingFile(const FSRef* file)
{
    return FSGetCatalogInfo(file, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) == noErr;
}

// The reference of the file that the stored path names; false when it names none.
bool fileOfStoredPath(const std::string& stored, FSRef* file)
{
    const std::string path = SPREADSHEET__Local_Movie_Path(stored);
    if (path.empty())
        return false;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), kCFURLPOSIXPathStyle, false));
    return url && CFURLGetFSRef(url.get(), file);
}

}  // namespace

CFStringRef SPREADSHEET__Movie_Link_Document(WindowRef window)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet || sheet->c_File_Path.empty())
        return nullptr;
    return static_cast<CFStringRef>(CFAutorelease(CFStringCreateWithUTF8(sheet->c_File_Path)));
}

SInt32 SPREAD_SHEET_class__::FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(const char* oldPath,
                                                                                      const FSRef* found)
{
    if (!oldPath)
        return -1;
    if (!*oldPath)
        return -2;
    if (!found || !existingFile(found))
        return -3;
    const std::string newPath = storedFormOf(found, oldPath);
    const std::string old = oldPath;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
            SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            if (!cell || !cell->c_Movie_Reference || cell->details().c_Movie_Path != old)
                continue;
            cell->editDetails().c_Movie_Path = newPath;
            Show_cStr("Relinked movie of cell", 1);
            Show(column, 0);
            Show(row, 0);
        }
    return 0;
}

SInt32 SPREAD_SHEET_class__::FILE__Get_Movie_FSRef_for_playback_object_710(SInt32 column, SInt32 row, FSRef* found,
                                                                           SInt32)
{
    *found = FSRef{};
    SPREADSHEET_CELL_class__* cell = column >= 1 && column <= c_nu_Columns && row >= 1 && row <= c_nu_Rows
                                         ? Get_CELL_Ptr(column, row)
                                         : nullptr;
    if (!cell || g_STOP_Scanning__for_movie_links)
        return 0;
    g_SKIP_Scanning__current_volume = 0;
    if (cell->details().c_Movie_Path.empty())
        return -1;
    const std::string stored = cell->details().c_Movie_Path;
    const auto address = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(stored));
    SInt32 result =
        FILE__Get_MOVIE_FSRef__by_searching_for_Movie_Data_in_the_same_directory_level_as_the_source_instance_file(
            address.get(), found, window_ref);
    if (result != 0)
        result = fileOfStoredPath(stored, found) ? 0 : -1;
    if (result != 0 || !existingFile(found)) {
        *found = FSRef{};
        return -1;
    }
    if (storedFormOf(found, stored) != stored)
        c_Dirty = 1;
    FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(stored.c_str(), found);
    return result;
}

Movie SPREAD_SHEET_class__::Get_Movie_for_Cell(SInt32 column, SInt32 row, SInt32& opened)
{
    opened = 0;
    SPREADSHEET_CELL_class__* cell = column >= 1 && column <= c_nu_Columns && row >= 1 && row <= c_nu_Rows
                                         ? Get_CELL_Ptr(column, row)
                                         : nullptr;
    if (!cell)
        return nullptr;
    if (WindowRef window = SPREADSHEET__Timeline_Window_from_ID(cell->details().c_Linked_Timeline_ID)) {
        Time_Line__* timeline = Class_TiLi(window);
        if (!timeline)
            return nullptr;
        if (Movie movie = timeline->Get_Source_QuickTime_Movie())
            return movie;
    }
    FSRef file{};
    if (fileOfStoredPath(cell->details().c_Movie_Path, &file))
        if (Movie movie = Open_Movie_from_Disk(&file)) {
            opened = 1;
            return movie;
        }
    if (cell->details().c_Linked_Timeline_ID.empty())
        if (Time_Line__* timeline = Front_Timeline())
            if (Movie movie = timeline->Get_Source_QuickTime_Movie())
                return movie;
    Show_cStr("Get_Movie_for_Cell: no movie for the cell", 1);
    return nullptr;
}
