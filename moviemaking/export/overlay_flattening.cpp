#include "overlay_flattening.h"

#include "core/error_log.h"
#include "core/event_pump.h"
#include "drawing/movie_drawings.h"
#include "export_list.h"
#include "moviemaking/export/segment_insertion.h"
#include "movie/media_info.h"
#include "movie/movie_resize.h"
#include "movie/overlay_text.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/data.h"
#include "platform/cf/number.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie_model.h"
#include "platform/media/still_frame.h"
#include "platform/media/still_movie.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using platform::media::StillFrame;
using Overlay = std::unique_ptr<OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__>;

constexpr SInt32 kMissingSide = 100;
constexpr TimeScale kStepsPerSecond = 10;   // no flattened frame lasts longer than a tenth of a second
constexpr double kFlatteningShare = 0.5;     // of the export's progress
constexpr double kPausedWaitSeconds = 0.05;

void log(const std::string& text)
{
    Bug(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

// A side the writer takes: 100 when missing, else even.
SInt32 writableSide(double side)
{
    return side < 1 ? kMissingSide : (static_cast<SInt32>(side) + 1) & ~1;
}

// The format's size, else the largest source size of the video tracks.
void frameSize(Movie movie, NSSize chosen, SInt32& width, SInt32& height)
{
    if (chosen.width >= 1 && chosen.height >= 1) {
        width = writableSide(chosen.width);
        height = writableSide(chosen.height);
        return;
    }
    MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(movie, &width, &height);
    width = writableSide(width);
    height = writableSide(height);
}

// The writing attributes of an export of the type and settings.
CFRef<CFDictionaryRef> exportAttributes(SInt32 type, const KQExportSettings& settings)
{
    CFRef<CFMutableDictionaryRef> attributes = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const SInt64 code = static_cast<UInt32>(type);
    CFDictionarySetValue(attributes.get(), QTMovieExport, kCFBooleanTrue);
    CFDictionarySetValue(attributes.get(), QTMovieExportType,
                         CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &code)).get());
    if (settings)
        CFDictionarySetValue(attributes.get(), QTMovieExportSettings,
                             CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, settings->data(), static_cast<CFIndex>(settings->size()))).get());
    return CFRef<CFDictionaryRef>::retain(attributes.get());
}

// A movie of one red frame of the size lasting 1/600 s at path, owned by the caller; null when it
// cannot be written.
QTMovie* oneRedFrameMovie(const std::string& path, SInt32 width, SInt32 height)
{
    StillFrame red(width, height);
    red.fill({255, 0, 0});
    platform::media::StillMovieWriter writer(path, width, height, 600);
    Movie movie = nullptr;
    if (!writer.add(red, 1) || !writer.finish() || NewMovieFromPath(path, &movie) != noErr || !movie)
        return nullptr;
    return new QTMovie(movie, path);
}

// The drawing of the chapter being flattened: its chapter and snapshotter.
struct ChapterDrawing {
    NSInteger chapter = -1;
    std::unique_ptr<KQDrawingSnapshotter> snapshotter;
};

// The overlay text of the overlay's chapter at the time, drawn over the frame.
void drawOverlayText(StillFrame& frame, Movie movie, TimeValue time, const Overlay& overlay)
{
    const double scale = GetMovieTimeScale(movie);
    const long chapter = OVERLAY__TEXT_and_DRAWING__Get_movie_Segment_from_current_Movie_Time__702(
        time / scale, GetMovieDuration(movie) / scale, overlay.get());
    if (chapter < 0 || chapter >= overlay->count())
        return;
    CFStringRef text = overlay->items[static_cast<std::size_t>(chapter)].overlay_text.get();
    frame.drawWithGraphics([&](NSGraphicsContext* graphics) {
        OVERLAY_TEXT__Draw_Text_over_Picture(text, movie, NSMakeSize(frame.width(), frame.height()), 1, graphics);
    });
}

// The frame at the time with the overlay text (with an overlay) and then the chapter drawing (with
// a drawing state) drawn in; black when the movie shows no picture there.
StillFrame flattenedFrame(const QTMovie* source, TimeValue time, SInt32 width, SInt32 height, const Overlay& overlay,
                          ChapterDrawing* drawing)
{
    Movie movie = source->quickTimeMovie();
    StillFrame frame = platform::media::MoviePictureAtTime(movie, time, width, height);
    if (!frame.valid())
        frame = StillFrame(width, height);
    if (overlay)
        drawOverlayText(frame, movie, time, overlay);
    if (drawing) {
        frame.drawWithGraphics([&](NSGraphicsContext* graphics) {
            KQDrawChapterDrawing(source, QTMakeTime(time, GetMovieTimeScale(movie)), graphics->CGContext(),
                                 CGRectMake(0, 0, width, height), &drawing->chapter, &drawing->snapshotter);
        });
    }
    return frame;
}

enum class Turn { go, paused, cancelled };

// Lets one pending event run, then reads the row: paused or cancelled.
Turn turnOf(NSWindowController_mutliple_progress_WX* list, UInt32 exportId)
{
    core::handleNextEvent(0);
    const ExportListRow* row = list->row(exportId);
    if (!row || row->cancelling || row->complete)
        return Turn::cancelled;
    return row->paused ? Turn::paused : Turn::go;
}

// The stills file with the source's sound tracks, as a movie owned by the caller.
QTMovie* withSoundOf(Movie source, const std::string& stills, SInt32 width, SInt32 height)
{
    Movie flattened = nullptr;
    if (NewMovieFromPath(stills, &flattened) != noErr || !flattened)
        return nullptr;
    auto* movie = new QTMovie(flattened, stills);
    MOVIE_TRACKS__Copy_All_Tracks_from_Movie_A_to_Movie_B__707(movie, source, flattened, 1, SoundMediaType);
    movie->setCurrentSize(NSMakeSize(width, height));
    return movie;
}

}  // namespace

TimeValue nextFrameAfter(Movie movie, TimeValue time)
{
    const OSType video = VideoMediaType;
    TimeValue next = -1;
    GetMovieNextInterestingTime(movie, static_cast<short>(nextTimeMediaSample | nextTimeIgnoreActiveSegment), 1, &video,
                                time, fixed1, &next, nullptr);
    return next;
}

NSSize sizeWithExportType(QTMovie* movie, SInt32 type, const KQExportSettings& settings)
{
    if (type == 0 || !movie)
        return {};
    const NSSize natural = movie->naturalSize();
    const std::string oneFrame = KQNewTemporaryExportPath("one frame.mov");
    const std::string exported = KQNewTemporaryExportPath("exported.mov");
    NSSize size{};
    if (CFRef<QTMovie*> frame = CFRef<QTMovie*>::adopt(
            oneFrame.empty() ? nullptr : oneRedFrameMovie(oneFrame, writableSide(natural.width), writableSide(natural.height)))) {
        const CFRef<CFStringRef> target = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(exported));
        Movie result = nullptr;
        if (exported.empty() || !frame->writeToFile_withAttributes(target.get(), exportAttributes(type, settings).get()))
            log("sizeWithExportType failed to export movie: " + exported);
        else if (NewMovieFromPath(exported, &result) != noErr || !result)
            log("sizeWithExportType failed to load exported movie: " + exported);
        else
            size = CFRef<QTMovie*>::adopt(new QTMovie(result, exported))->currentSize();
    } else {
        log("sizeWithExportType failed to write one frame movie: " + oneFrame);
    }
    KQRemoveTemporaryExportPath(oneFrame);
    KQRemoveTemporaryExportPath(exported);
    return size;
}

std::optional<std::string> codecTypeString(Movie movie)
{
    OSType type = 0;
    if (!movie || GetMovie_Codec_Name_Number_Type(movie, nullptr, nullptr, &type, false) != 0 || type == 0)
        return std::nullopt;
    return std::string{static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                       static_cast<char>(type)};
}

namespace {

// The quantiser of the pictures written with drawings burnt in, as still pictures are written.
constexpr int kBurntInQuantiser = 3;

// The drawings of the movie's chapters burnt into its pictures of the size, encoded as the codec
// names (H.264 for "avc1", MPEG-4 for "mp4v", Motion JPEG for any other), its sound copied, as a
// movie file at stills; false when it cannot be written or the row is cancelled. Events are handled
// while it is written; the row's pause holds it.
bool burnInDrawings(QTMovie* source, const std::string& stills, const std::string& codec, SInt32 width, SInt32 height,
                    NSWindowController_mutliple_progress_WX* list, UInt32 exportId)
{
    const auto overlays = KQChapterDrawingOverlays::overlaysOfMovie(source, width, height);
    if (!overlays)
        return false;
    platform::media::ExportSettings settings;
    if (codec == "avc1") {
        settings.videoCodec = platform::media::VideoCodec::h264;
    } else if (codec == "mp4v") {
        settings.videoCodec = platform::media::VideoCodec::mpeg4;
        settings.quality = kBurntInQuantiser;
    } else {
        settings.videoCodec = platform::media::VideoCodec::motionJpeg;
        settings.quality = kBurntInQuantiser;
    }
    settings.width = width;
    settings.height = height;
    settings.overlayOnPictures = [overlays](double seconds) { return overlays->overlayAt(seconds); };
    // The writer reads the row's state through these, between its pictures.
    std::atomic<double> written{0};
    std::atomic<int> turn{static_cast<int>(Turn::go)};
    std::atomic<bool> done{false};
    OSErr result = noErr;
    // The writer reads a copy of the movie's edits, which the movie's window may change meanwhile.
    Movie movie = source->quickTimeMovie();
    Movie copy = NewMovie(0);
    if (!copy || InsertMovieSegment(movie, copy, 0, GetMovieDuration(movie), 0) != noErr) {
        DisposeMovie(copy);
        return false;
    }
    std::thread writer([&] {
        result = platform::media::ExportMovieToPath(copy, stills, settings, [&](double fraction) {
            written = fraction;
            while (turn == static_cast<int>(Turn::paused))
                std::this_thread::sleep_for(std::chrono::duration<double>(kPausedWaitSeconds));
            return turn != static_cast<int>(Turn::cancelled);
        });
        done = true;
    });
    while (!done) {
        const Turn now = turnOf(list, exportId);
        turn = static_cast<int>(now);
        if (now == Turn::paused)
            list->paused_export(exportId);
        else if (now == Turn::go)
            list->progress_export_percent(exportId, kFlatteningShare * written);
        core::handleNextEvent(kPausedWaitSeconds);
    }
    writer.join();
    DisposeMovie(copy);
    if (turn == static_cast<int>(Turn::cancelled)) {
        list->cancel_export(exportId);
        return false;
    }
    if (result != noErr)
        log("flattenOverlaysUsingCodec could not burn the drawings in: error " + std::to_string(result));
    return result == noErr;
}

}  // namespace

QTMovie* flattenOverlaysUsingCodec(QTMovie* source, UInt32 exportId, std::string* file, const KQFlatteningFormat& format,
                                   NSWindowController_mutliple_progress_WX* list)
{
    // The window may close while events are handled: the movie stays until the end.
    const CFRef<QTMovie*> keep = CFRef<QTMovie*>::retain(source);
    Movie movie = source ? source->quickTimeMovie() : nullptr;
    Overlay overlay(movie && format.overlayText ? OVERLAY_TEXT__Read_Overlay_Track(movie, true) : nullptr);
    if (overlay && overlay->count() == 0)
        overlay.reset();
    if (!movie || (!overlay && !format.includeDrawings))
        return nullptr;
    std::optional<ChapterDrawing> drawing;
    if (format.includeDrawings)
        drawing.emplace();
    if (format.codec.size() != 4 || !platform::media::StillCodecAvailable(platform::media::fourCharCodeOf(format.codec))) {
        log("flattenOverlaysUsingCodec cannot write the codec " + format.codec);
        return nullptr;
    }
    const std::string stills = KQNewTemporaryExportPath("flattened.mov");
    if (stills.empty()) {
        log("flattenOverlaysUsingCodec temp initToWritableFile: no temporary folder");
        return nullptr;
    }
    if (!list)
        list = NSWindowController_mutliple_progress_WX::sharedManager();
    if (exportId == 0)
        exportId = list->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
            stills, stills, "", true, true);
    list->add_export(exportId);
    SInt32 width = 0, height = 0;
    frameSize(movie, format.size, width, height);
    const TimeScale scale = GetMovieTimeScale(movie);
    const TimeValue duration = GetMovieDuration(movie);
    const TimeValue step = std::max<TimeValue>(1, scale / kStepsPerSecond);
    auto fail = [&stills] {
        KQRemoveTemporaryExportPath(stills);
        return nullptr;
    };
    if (!overlay) {
        // Only drawings: burnt into the movie's own pictures, its sound kept.
        Movie burnt = nullptr;
        if (!burnInDrawings(source, stills, format.codec, width, height, list, exportId) ||
            NewMovieFromPath(stills, &burnt) != noErr ||
            !burnt)
            return fail();
        auto* flattened = new QTMovie(burnt, stills);
        flattened->setCurrentSize(NSMakeSize(width, height));
        list->finished_export(exportId);
        *file = stills;
        return flattened;
    }
    if (scale < 1 || duration <= 0) {
        log("flattenOverlaysUsingCodec time interval duration fail");
        return fail();
    }
    platform::media::StillMovieWriter writer(stills, width, height, scale);
    TimeValue time = 0;
    TimeValue next = nextFrameAfter(movie, 0);
    while (time < duration) {
        const Turn turn = turnOf(list, exportId);
        if (turn == Turn::cancelled) {
            list->cancel_export(exportId);
            return fail();
        }
        if (turn == Turn::paused) {
            list->paused_export(exportId);
            core::handleNextEvent(kPausedWaitSeconds);
            continue;
        }
        list->progress_export_percent(exportId, kFlatteningShare * time / duration);
        TimeValue length = (next < 0 ? duration : next) - time;
        if (length > step) {
            length = step;
            next = time + step;
        }
        if (length <= 0) {
            log("flattenOverlaysUsingCodec No frame length?");
        } else if (!writer.add(flattenedFrame(source, time, width, height, overlay, drawing ? &*drawing : nullptr),
                               static_cast<SInt32>(length))) {
            log("flattenOverlaysUsingCodec could not add the frame at " + std::to_string(time));
            return fail();
        }
        if (next < 0 || length <= 0)
            break;
        time += length;
        next = nextFrameAfter(movie, time);
    }
    QTMovie* flattened = writer.finish() ? withSoundOf(movie, stills, width, height) : nullptr;
    if (!flattened)
        return fail();
    list->finished_export(exportId);
    *file = stills;
    return flattened;
}

bool q_writeToFile_withExportType_withExportSettings_exportID_overlayText_includeDrawings_window_finishBlock(
    QTMovie* movie, const std::string& exportPath, SInt32 type, const KQExportSettings& settings, UInt32 exportId,
    bool overlayText, bool includeDrawings, std::function<void()> block)
{
    if (!overlayText && !includeDrawings)
        return QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
            movie, exportPath, type, settings, exportId, std::move(block));
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    const bool madeId = exportId == 0;
    // A cancel removes only the program's own files, never one at the export path.
    if (madeId)
        exportId = list->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
            exportPath, exportPath, "", false, true);
    KQFlatteningFormat format;
    format.overlayText = overlayText;
    format.includeDrawings = includeDrawings;
    format.size = sizeWithExportType(movie, type, settings);
    if (type == 0)
        format.codec = codecTypeString(movie ? movie->quickTimeMovie() : nullptr).value_or("jpeg");
    else
        format.codec = "icod";
    std::string file;
    const CFRef<QTMovie*> flattened = CFRef<QTMovie*>::adopt(flattenOverlaysUsingCodec(movie, exportId, &file, format));
    if (!flattened) {
        if (madeId)
            list->errorExport(exportId, overlayText ? "The overlay text could not be burnt in."
                                                    : "The drawings could not be burnt in.");
        return false;
    }
    KQRemoveTemporaryExportPathsWhenOver(exportId, {file});
    if (!QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
            flattened.get(), exportPath, type, settings, exportId, std::move(block))) {
        if (madeId)
            list->errorExport(exportId, "The movie could not be written.");
        return false;
    }
    if (madeId)
        QTMovie_WX::q_export_finished_with_export_id(exportId);
    return true;
}
