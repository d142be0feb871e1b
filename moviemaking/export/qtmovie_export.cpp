#include "qtmovie_export.h"

#include "core/error_log.h"
#include "core/event_pump.h"
#include "export_list.h"
#include "export_options.h"
#include "export_queue.h"
#include "movie_file_export.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/reference_movie.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;

enum WorkerStatus : int { kRunning = 0, kWritten = 1, kFailed = 2 };
constexpr double kEventWaitSeconds = 0.01;

void logExportLine(const std::string& text)
{
    Bug(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

// Any thread: the movie is read only.
bool write(Movie movie, const std::string& path, bool flatten)
{
    return (flatten ? platform::media::ExportMovieToPath(movie, path, {}) : platform::media::WriteReferenceMovie(movie, path)) ==
           noErr;
}

// Writes the worker write, and once more here when the worker failed.
bool writeWithRetry(QTMovie* movie, const std::string& path, bool flatten)
{
    if (QTMovie_WX::writeToFileOnWorkerThread(movie, path, flatten) || write(movie->quickTimeMovie(), path, flatten))
        return true;
    logExportLine("q_writeToFile: Movie does not have a URL and could not save it as " + path);
    return false;
}

// The options file of an export in a new temporary folder; empty when it cannot be written.
std::string writeOptions(SInt32 type, const KQExportSettings& settings)
{
    ExportOptions options;
    options.movie_type = static_cast<UInt32>(type);
    options.movie_extension = "mov";
    options.movie_settings = settings;
    const std::string path = KQNewTemporaryExportPath("options.plist");
    if (!path.empty() && writeExportOptionsFile(options, path))
        return path;
    logExportLine("q_writeToFile: unable to save temp file " + path);
    KQRemoveTemporaryExportPath(path);
    return {};
}

}  // namespace

std::string KQMovieFilePath(QTMovie* movie)
{
    auto path = movie ? static_cast<CFStringRef>(movie->attributeForKey(QTMovieFileNameAttribute)) : nullptr;
    return path && CFGetTypeID(path) == CFStringGetTypeID() ? CFStringToUTF8(path) : std::string();
}

std::string KQNewTemporaryExportPath(const char* name)
{
    std::string pattern = (fs::temp_directory_path() / "quillmatch-movie-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern + "/" + name : std::string();
}

void KQRemoveTemporaryExportPath(const std::string& path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(fs::path(path).parent_path(), ignored);
}

void KQRemoveTemporaryExportPathsWhenOver(UInt32 exportId, std::vector<std::string> paths)
{
    EXPORT__When_Over(NSWindowController_mutliple_progress_WX::sharedManager(), exportId,
                      [paths = std::move(paths)](const ExportListRow&) {
                          for (const std::string& path : paths)
                              KQRemoveTemporaryExportPath(path);
                      });
}

UInt32 QTMovie_WX::q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
    SInt32 type, const KQExportSettings& settings, const std::string& exportPath, const std::string& sourcePath,
    bool deletePath, bool showWindow)
{
    const std::string options = writeOptions(type, settings);
    if (options.empty())
        return 0;
    const UInt32 id = NSWindowController_mutliple_progress_WX::sharedManager()
                          ->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
                              exportPath, sourcePath, options, deletePath, showWindow);
    KQRemoveTemporaryExportPathsWhenOver(id, {options});
    return id;
}

bool QTMovie_WX::writeToFileOnWorkerThread(QTMovie* movie, const std::string& path, bool flatten)
{
    if (!movie || path.empty())
        return false;
    // The window may close while events are handled: the movie stays until the end.
    const CFRef<QTMovie*> keep = CFRef<QTMovie*>::retain(movie);
    const CFRef<QTMovie*> copy = CFRef<QTMovie*>::adopt(movie->copy());
    const bool idling = movie->idling();
    movie->setIdling(false);
    auto status = std::make_shared<std::atomic<int>>(kRunning);
    std::thread worker([detached = copy->quickTimeMovie(), path, flatten, status] {
        status->store(write(detached, path, flatten) ? kWritten : kFailed);
    });
    while (status->load() == kRunning)
        core::handleNextEvent(kEventWaitSeconds);
    worker.join();
    movie->setIdling(idling);
    if (status->load() != kWritten)
        logExportLine("doExportOnThread: Movie does not have a URL and could not save it as " + path);
    return status->load() == kWritten;
}

bool QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
    QTMovie* movie, const std::string& exportPath, SInt32 type, const KQExportSettings& settings, UInt32 exportId,
    std::function<void()> block)
{
    if (!movie || exportPath.empty())
        return false;
    if (type == KQWriteExportAsReferenceMovie) {
        const bool madeId = exportId == 0;
        if (madeId)
            exportId = q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
                type, settings, exportPath, "", false, true);
        if (!writeWithRetry(movie, exportPath, false))
            return false;
        if (madeId && exportId != 0)
            q_export_finished_with_export_id(exportId);
        if (block)
            block();
        return true;
    }
    std::string working = KQNewTemporaryExportPath("movie.mov");
    if (working.empty() || !write(movie->quickTimeMovie(), working, false)) {
        KQRemoveTemporaryExportPath(working);
        working = KQNewTemporaryExportPath("movie.mov");
        if (working.empty() || !writeWithRetry(movie, working, true)) {
            KQRemoveTemporaryExportPath(working);
            return false;
        }
    }
    clipwright_controller_WX* queue = clipwright_controller_WX::sharedManager();
    if (exportId != 0) {
        const std::string options = writeOptions(type, settings);
        if (options.empty()) {
            KQRemoveTemporaryExportPath(working);
            return false;
        }
        KQRemoveTemporaryExportPathsWhenOver(exportId, {working, options});
        if (block)
            queue->clipwright_to_path_export_id_options_path_finishBlock(working, exportPath, exportId, options, std::move(block));
        else
            queue->clipwright_to_path_export_id_options_path(working, exportPath, exportId, options);
        return true;
    }
    exportId = q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
        type, settings, exportPath, working, false, true);
    if (exportId == 0) {
        KQRemoveTemporaryExportPath(working);
        return false;
    }
    KQRemoveTemporaryExportPathsWhenOver(exportId, {working});
    if (block)
        queue->exportMovie_toPath_exportID_finishBlock(working, exportPath, exportId, std::move(block));
    else
        queue->clipwright_to_path_export_id(working, exportPath, exportId);
    queue->end_export_with_export_id(exportId);
    return true;
}

bool QTMovie_WX::q_writeToFile_with_id_finishBlock(QTMovie* movie, const std::string& exportPath, UInt32 exportId,
                                                   std::function<void()> block)
{
    if (exportPath.empty()) {
        logExportLine("q_writeToFile: export_path is invalid");
        return false;
    }
    if (!movie)
        return false;
    std::string source = KQMovieFilePath(movie);
    if (source.empty()) {
        source = KQNewTemporaryExportPath("movie.mov");
        if (source.empty() || !write(movie->quickTimeMovie(), source, false)) {
            logExportLine("q_writeToFile: Movie does not have a URL and could not save it as " + source);
            KQRemoveTemporaryExportPath(source);
            return false;
        }
        KQRemoveTemporaryExportPathsWhenOver(exportId, {source});
    }
    clipwright_controller_WX* queue = clipwright_controller_WX::sharedManager();
    if (block)
        queue->exportMovie_toPath_exportID_finishBlock(source, exportPath, exportId, std::move(block));
    else
        queue->clipwright_to_path_export_id(source, exportPath, exportId);
    return true;
}

void QTMovie_WX::q_writeToFile_withAttributes_finish(QTMovie* movie, const std::string& path, CFDictionaryRef attributes,
                                                     std::function<void(const std::string& movieFile)> finished)
{
    if (!attributes || !movie)
        return;
    movie->setIdling(false);
    // Held, and let go, on the main thread only; the worker reads the copy and the attributes.
    struct Job {
        CFRef<QTMovie*> movie;
        CFRef<QTMovie*> copy;
        CFRef<CFStringRef> path;
        CFRef<CFDictionaryRef> attributes;
        std::function<void(const std::string&)> finished;
        bool written = false;
    };
    auto job = std::make_shared<Job>(Job{CFRef<QTMovie*>::retain(movie), CFRef<QTMovie*>::adopt(movie->copy()),
                                         CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)),
                                         CFRef<CFDictionaryRef>::retain(attributes), std::move(finished)});
    std::thread([job = std::move(job)]() mutable {
        job->written = job->copy->writeToFile_withAttributes(job->path.get(), job->attributes.get());
        dispatch_async_main([job = std::move(job)] {
            if (!job->written) {
                logExportLine("doExportOnThread_v2: could not write " + CFStringToUTF8(job->path.get()) + "; trying again");
                if (!job->movie->writeToFile_withAttributes(job->path.get(), job->attributes.get()))
                    logExportLine("writeToFile_main: could not write " + CFStringToUTF8(job->path.get()));
            }
            if (job->finished)
                job->finished(KQMovieFilePath(job->movie.get()));
        });
    }).detach();
}

void QTMovie_WX::q_export_finished_with_export_id(UInt32 exportId)
{
    clipwright_controller_WX::sharedManager()->end_export_with_export_id(exportId);
}
