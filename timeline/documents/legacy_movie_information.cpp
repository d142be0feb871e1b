// The linked movie of a legacy timeline text, read from the file alone.
#include "timeline/documents/legacy_movie_information.h"

#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/text/text_file_primitives.h"
#include "movie/movie_box.h"
#include "movie/movie_info.h"
#include "platform/appkit/cursor.h"
#include "platform/media/movie_files.h"
#include "timeline/documents/legacy_timeline_text.h"
#include "ui/dialogs/messages.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr SInt32 kInfoRead = 0;
constexpr SInt32 kInfoNotRead = 1;
constexpr SInt32 kInfoNoMovie = 2;
// The first version with the information block before the row count.
constexpr double kFirstVersionWithInformationBlock = 9;
// The row count, the window title, the window rectangle and the window line.
constexpr int kFieldsBeforeMovieLine = 10;
// The movie window's title and rectangle.
constexpr int kFieldsBeforeMovieName = 5;

std::optional<std::string> legacyFilePath(const FSSpec& file)
{
    FSRef ref{};
    if (FSpMakeFSRef(&file, &ref) != noErr)
        return std::nullopt;
    return core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(&ref)));
}

void tellTimelineUnopened(const FSSpec& file, OSErr error)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(nullptr, file.name, kCFStringEncodingMacRoman));
    const auto number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(error)));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, name.get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, number.get());
    Msg(PSTR("Cannot open file '**1**'.  Error: **2**."));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, nullptr);
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, nullptr);
}

bool skipLegacyFields(FSIORefNum file, int count)
{
    std::string field;
    for (int i = 0; i < count; ++i)
        if (FS_Read_Field(field, file) != noErr)
            return false;
    return true;
}

// The source movie line's file name, when the timeline has a movie; kInfoRead with an empty name
// when it has none.
SInt32 readLegacyMovieName(FSIORefNum file, std::string& name)
{
    std::string header;
    if (FS_Read_Field(header, file) != noErr)
        return kInfoNotRead;
    if (!Is_Legacy_Timeline_Header(header)) {
        Msg(PSTR("This is not a valid file."));
        return kInfoNotRead;
    }
    double version = 0;
    if (FS_Read_Num(version, file) != noErr || !std::isfinite(version))
        return kInfoNotRead;
    if (version > kLegacyTimelineVersion) {
        Msg(PSTR("This file cannot be opened because it was saved with a more recent software version.  "
                 "Please update to a new version to open this file."));
        return kInfoNotRead;
    }
    if (version >= kFirstVersionWithInformationBlock && FS_Read_Until_pStr_found(PSTR("</version5.4>"), file) != noErr)
        return kInfoNotRead;
    long linked = 0;
    if (!skipLegacyFields(file, kFieldsBeforeMovieLine) || FS_Read_Num(linked, file) != noErr)
        return kInfoNotRead;
    if (linked == 0)
        return kInfoRead;
    long volume = 0, folder = 0;
    if (!skipLegacyFields(file, kFieldsBeforeMovieName) || FS_Read_Field(name, file) != noErr ||
        FS_Read_Num(volume, file) != noErr || FS_Read_Num(folder, file) != noErr)
        return kInfoNotRead;
    return kInfoRead;
}

// The movie file of that name beside the timeline file, when it is a regular file there.
std::optional<FSSpec> legacyMovieBeside(const FSSpec& timeline, const std::string& name)
{
    if (name.empty() || name.size() > 63 || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    Str255 pascal;
    pascal[0] = static_cast<unsigned char>(name.size());
    name.copy(reinterpret_cast<char*>(pascal + 1), name.size());
    FSSpec movie{};
    if (FSMakeFSSpec(timeline.vRefNum, timeline.parID, pascal, &movie) != noErr)
        return std::nullopt;
    const std::optional<std::string> path = legacyFilePath(movie);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(std::filesystem::symlink_status(*path, error)))
        return std::nullopt;
    return movie;
}

SInt32 describeLegacyMovie(const FSSpec& movieFile, Rect* box, double* seconds)
{
    SInt16 movieRef = 0;
    if (OpenMovieFile(&movieFile, &movieRef, fsRdPerm) != noErr) {
        Msg(PSTR("Cannot open movie linked to TimeLine codes."));
        return kInfoNoMovie;
    }
    Movie movie = nullptr;
    const OSErr made = NewMovieFromFile(&movie, movieRef, nullptr, nullptr, 0, nullptr);
    const OSErr closed = CloseMovieFile(movieRef);
    if (made != noErr || !movie) {
        Msg(PSTR("Could not make movie from file."));
        return kInfoNoMovie;
    }
    if (closed != noErr) {
        DisposeMovie(movie);
        Msg(PSTR("Could not close movie file."));
        return kInfoNoMovie;
    }
    if (box)
        GetMovieBox_(movie, box);
    if (seconds)
        *seconds = GetMovieDuration_Seconds(movie);
    DisposeMovie(movie);
    return kInfoRead;
}

}  // namespace

SInt32 Get_Info_about_Movie_in_Time_Line_Window_data(const FSSpec* timelineFile, SInt32* hasMovie, FSSpec* movieFile,
                                                     Rect* box, double* seconds)
{
    if (box)
        *box = Rect{};
    if (hasMovie)
        *hasMovie = 0;
    if (!timelineFile || timelineFile->vRefNum == 0)
        return kInfoNotRead;
    const std::optional<std::string> path = legacyFilePath(*timelineFile);
    FSIORefNum file = 0;
    if (const OSErr error = path ? FS_Open_File(path->c_str(), false, file) : fnfErr; error != noErr) {
        tellTimelineUnopened(*timelineFile, error);
        return kInfoNotRead;
    }
    std::string name;
    SInt32 result = readLegacyMovieName(file, name);
    if (result == kInfoRead && !name.empty()) {
        if (const std::optional<FSSpec> movie = legacyMovieBeside(*timelineFile, name)) {
            result = describeLegacyMovie(*movie, box, seconds);
            if (result == kInfoRead) {
                if (movieFile)
                    *movieFile = *movie;
                if (hasMovie)
                    *hasMovie = 1;
                NSCursor::arrowCursor()->set();
            }
        } else {
            Msg(PSTR("Cannot find the movie for the database.  Try opening the database using the Open... dialog box "
                     "which will allow you to relink a movie."));
            result = kInfoNoMovie;
        }
    }
    if (FS_Close_File(file) != noErr && result == kInfoRead)
        result = kInfoNotRead;
    return result;
}
