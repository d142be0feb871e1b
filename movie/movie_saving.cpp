// Temporary, flattened and package reference movies, and movies built from several files.
#include "movie/movie_saving.h"

#include "core/cocoa_support.h"
#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/input_state.h"
#include "core/scripts_urls.h"
#include "core/files/well_known_folders.h"
#include "movie/movie_properties.h"
#include "movie/movie_reference_file.h"
#include "movie/qtmovie_files.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/number.h"
#include "ui/dialogs/ns_progress_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using String = CFRef<CFStringRef>;

constexpr double kShortestSelectionSeconds = 0.001;

// The whole part of a non-negative time value, where the arithmetic of fractions of the duration
// left it a hair below a whole number.
TimeValue truncated(double units)
{
    return static_cast<TimeValue>(std::floor(units + 1e-6));
}

bool isVideo(Track track)
{
    OSType type = GetTrackMediaType(track);
    return type == VideoMediaType || type == MPEGMediaType;
}

// Keeps the video and sound tracks of the movie.
void keepVideoAndSoundTracks(Movie movie)
{
    for (long index = GetMovieTrackCount(movie); index >= 1; --index) {
        Track track = GetMovieIndTrack(movie, index);
        if (!isVideo(track) && GetTrackMediaType(track) != SoundMediaType)
            std::ignore = RemoveMovieTrack(movie, track);
    }
}

// A new movie holding all of source.
Movie wholeCopy(Movie source)
{
    Movie copy = nullptr;
    std::ignore = NewMovieFromProperties_(&copy);
    std::ignore = InsertMovieSegment(source, copy, 0, GetMovieDuration(source), 0);
    return copy;
}

// The temporary folder and a movie name that no file in it has; false when there is no folder.
// Names made within one hundredth of a second under other prefixes can repeat an earlier one.
bool temporaryPlace(CFStringRef name, FSRef* folder, String* fileName)
{
    FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(folder);
    CFStringRef folderPath = FILE__Copy_FSRef_to_NSString(folder);
    std::error_code error;
    do {
        *fileName = String::adopt(Unique_Movie_file_Name_Date(name));
    } while (folderPath && std::filesystem::exists(std::filesystem::path(CFStringToUTF8(folderPath)) / CFStringToUTF8(*fileName), error));
    return FILE__Does_File_or_Folder_Exist_FSRef(folder) != 0;
}

// Keeps the progress window of a flattening up to date, lets events run, and stops the writing
// when Cancel was clicked.
class FlatteningProgress : public NSObject, public QTMovieDelegate {
public:
    CFTypeID typeID() const override { return 0x4B514650; }   // 'KQFP'

    FlatteningProgress()
    {
        if (NSWindow* shown = window_.window())
            shown->makeKeyAndOrderFront();
    }

    bool movie_shouldContinueOperation_atPercent(QTMovie*, double fraction) override
    {
        window_.Set_Progress_Indicator_value(fraction);
        platform::eventPump().processPendingEvents();
        return !cancelled();
    }

    void finished() { window_.Set_Progress_Indicator_value(1); }
    bool cancelled() const { return window_.controller()->has_cancel_button_been_clicked(); }

private:
    NS_Progress_Window__ window_;
};

// Writes the movie flattened to path with a progress window; the movie's delegate is set back after.
// The movie is held meanwhile: events run during the writing, and its window may close.
bool writeFlattened(QTMovie* movie, CFStringRef path, bool* cancelled)
{
    CFRef<QTMovie*> held = CFRef<QTMovie*>::retain(movie);
    FlatteningProgress progress;
    NSObject* previous = movie->delegate();
    movie->setDelegate(&progress);
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    bool written = movie->writeToFile_withAttributes(path, attributes);
    movie->setDelegate(previous);
    if (written)
        progress.finished();
    *cancelled = progress.cancelled();
    return written;
}

// A new empty, editable movie living in no file.
QTMovie* newEmptyMovie()
{
    auto* movie = new QTMovie(NewMovie(0), "");
    movie->setEditable(true);
    return movie;
}

void append(QTMovie* movie, const QTMovie* part)
{
    movie->insertSegmentOfMovie_timeRange_atTime(part, QTMakeTimeRange(QTZeroTime, part->duration()), movie->duration());
}

// The size of the movie's first video track that has a duration; false when there is none.
bool firstVideoSize(Movie movie, NSSize* size)
{
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (!isVideo(track) || GetTrackDuration(track) == 0)
            continue;
        Fixed width = 0, height = 0;
        GetTrackDimensions(track, &width, &height);
        *size = NSMakeSize(Fix2X(width), Fix2X(height));
        return true;
    }
    return false;
}

String indexedName(SInt32 index)
{
    char name[32];
    std::snprintf(name, sizeof name, "movie_reference_%d.mov", static_cast<int>(index));
    return String::adopt(CFStringCreateWithUTF8(name));
}

}  // namespace

SInt32 MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(QTMovie* movie, Movie quickTimeMovie, FSRef* out, SInt32 copy,
                                                         CFStringRef name)
{
    Zero_FSRef(out);
    if (!movie && !quickTimeMovie)
        return 0;
    FSRef folder{};
    String fileName;
    temporaryPlace(name, &folder, &fileName);
    Movie source = quickTimeMovie ? quickTimeMovie : movie->quickTimeMovie();
    if (movie) {
        CFRef<QTMovie*> copied;
        if (copy) {
            copied = CFRef<QTMovie*>::adopt(new QTMovie(wholeCopy(source), ""));
            keepVideoAndSoundTracks(copied->quickTimeMovie());
        }
        QTMOVIE__Save_as_Reference_Movie(copied ? copied.get() : movie, &folder, fileName, out);
        return 0;
    }
    Movie copied = copy ? wholeCopy(source) : nullptr;
    if (copied)
        keepVideoAndSoundTracks(copied);
    SInt32 result = Save_Movie_as_References__v5_y709(copied ? copied : source, &folder, fileName, g_APP_CREATOR, out);
    DisposeMovie(copied);
    return copy ? 0 : result;
}

SInt32 MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(QTMovie* movie, Movie quickTimeMovie, FSRef* out)
{
    return MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(movie, quickTimeMovie, out, 0, nullptr);
}

void MOVIE__Selection_span_of_cut_markers(double cutMarker1, double cutMarker2, double seconds, TimeScale scale,
                                          TimeValue* start, TimeValue* length)
{
    double first = std::clamp(std::min(cutMarker1, cutMarker2), 0.0, 1.0);
    double second = std::clamp(std::max(cutMarker1, cutMarker2), 0.0, 1.0);
    double spanSeconds = (second - first) * seconds;
    double startSeconds = first * seconds;
    if (spanSeconds < kShortestSelectionSeconds) {
        startSeconds = 0;
        spanSeconds = seconds;
    }
    *start = truncated(startSeconds * scale);
    *length = truncated(spanSeconds * scale);
}

SInt32 MOVIE__Create_FILE_in_TEMPORARY_directory_from_span(QTMovie* movie, TimeValue start, TimeValue length, FSRef* out,
                                                           CFStringRef name)
{
    Zero_FSRef(out);
    if (!movie)
        return 0;
    FSRef folder{};
    String fileName;
    temporaryPlace(name, &folder, &fileName);
    TimeScale scale = GetMovieTimeScale(movie->quickTimeMovie());
    CFRef<QTMovie*> span = CFRef<QTMovie*>::adopt(newEmptyMovie());
    span->insertSegmentOfMovie_timeRange_atTime(movie, QTMakeTimeRange(QTMakeTime(start, scale), QTMakeTime(length, scale)),
                                                QTZeroTime);
    QTMOVIE__Save_as_Reference_Movie(span, &folder, fileName, out);
    return 0;
}

QTMovie* QTMOVIE__Create_QTMovie_from_QuickTime_Movie_using_temp_file_on_disk(QTMovie* movie, Movie quickTimeMovie)
{
    if (!movie && !quickTimeMovie)
        return nullptr;
    FSRef file{};
    MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(movie, quickTimeMovie, &file);
    if (!FILE__Does_File_or_Folder_Exist_FSRef(&file))
        return nullptr;
    return QTMOVIE__Open_Movie_from_Disk(&file, 1);
}

SInt32 QTMOVIE__Save_flattened_movie_with_progress_bar(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out,
                                                       SInt32* cancelled)
{
    if (cancelled)
        *cancelled = 0;
    Zero_FSRef(out);
    if (!movie || !name || CFStringGetLength(name) == 0)
        return -1;
    String path = String::adopt(MOVIE__Copy_path_in_folder(folder, name));
    bool userCancelled = false;
    bool written = path && writeFlattened(movie, path, &userCancelled);
    if (written) {
        platform::eventPump().processPendingEvents();
        platform::eventPump().sleep(10.0 / 60);
        platform::eventPump().processPendingEvents();
    }
    FSRef file{};
    SInt32 found = FILE__Get_FSRef_using_Parent_and_file_Name(folder, name, &file);
    if (found != noErr)
        Bug(CFSTR("File does not exist:"));
    else if (out)
        *out = file;
    if (userCancelled) {
        Bug(CFSTR("Cancelled"));
        if (cancelled)
            *cancelled = 1;
    }
    return found == noErr && !written ? -1 : found;
}

SInt32 QTMOVIE__Save_flattened_movie_with_progress_bar_NSURL(QTMovie* movie, CFURLRef url, SInt32*)
{
    if (!movie) {
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
        return -1;
    }
    CFRef<QTMovie*> copy = CFRef<QTMovie*>::adopt(F19_Key() ? nullptr : movie->copy());
    if (!copy) {
        copy = CFRef<QTMovie*>::adopt(newEmptyMovie());
        append(copy, movie);
    }
    String path = String::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    bool userCancelled = false;
    bool written = path && writeFlattened(copy, path, &userCancelled);
    if (written)
        MakeWritableByAll_NSURL(url);
    return written ? 0 : -1;
}

QTMovie* QTMOVIE__Create_movie_reference_ON_DISK_with_indexed_name_in_PACKAGE_v3__1102(QTMovie* movie, FSRef* out,
                                                                                     const FSRef* package,
                                                                                     CFStringRef subfolder,
                                                                                     CFStringRef name)
{
    if (!subfolder || CFStringGetLength(subfolder) == 0)
        return nullptr;
    Zero_FSRef(out);
    if (!FILE__Does_File_or_Folder_Exist_FSRef(package)) {
        Bug(CFSTR("Parent folder does not exist:  "));
        return nullptr;
    }
    FSRef folder{};
    if (FILE__Get_or_Create_Folder_inside_Direcotry(package, subfolder, &folder) != 0)
        return nullptr;
    MakeWritableByAll_(&folder);
    MakeWritableByAll_(package);

    String fileName = name ? String::adopt(CFStringCreateCopy(nullptr, name)) : String();
    for (SInt32 index = kFirstMovieReferenceIndex; !fileName; ++index) {
        String candidate = indexedName(index);
        if (index == kLastMovieReferenceIndex || !FILE__Does_File_or_Folder_Exist(&folder, candidate))
            fileName = candidate;
    }
    CFRef<QTMovie*> empty = movie ? CFRef<QTMovie*>() : CFRef<QTMovie*>::adopt(newEmptyMovie());
    FSRef written{};
    QTMOVIE__Save_as_Reference_Movie(movie ? movie : empty.get(), &folder, fileName, &written);
    if (out)
        *out = written;
    if (!FILE__Does_File_or_Folder_Exist_FSRef(&written))
        return nullptr;
    QTMovie* opened = QTMOVIE__Open_Movie_from_Disk(&written, 1);
    if (opened)
        opened->retain();
    return opened;
}

QTMovie* QTMOVIE_Create_from_Array_of_URLs(CFArrayRef urls, NSSize* size)
{
    if (CFArrayGetCount(urls) == 0)
        return nullptr;
    if (size)
        *size = NSMakeSize(0, 0);
    QTMovie* movie = newEmptyMovie();
    for (CFIndex index = 0; index < CFArrayGetCount(urls); ++index) {
        QTMovie* part = QTMovie::movieWithURL(static_cast<CFURLRef>(CFArrayGetValueAtIndex(urls, index)));
        if (!part)
            continue;
        if (size && size->width == 0)
            firstVideoSize(part->quickTimeMovie(), size);
        if (part->duration().timeValue <= 0) {
            Bug(CFSTR("QTMOVIE_Create_from_Array_of_URLs - a part without duration"));
            continue;
        }
        append(movie, part);
    }
    return movie;
}

SInt32 Delete_All__files_in_TEMPORARY_application_Folder()
{
    FSRef folder{};
    FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(&folder);
    NSString* path = FILE__Does_File_or_Folder_Exist_FSRef(&folder) ? FILE__Copy_FSRef_to_NSString(&folder) : nullptr;
    if (!path)
        return -1;
    std::error_code error;
    std::filesystem::remove_all(CFStringToUTF8(static_cast<CFStringRef>(path)), error);
    return 0;
}
