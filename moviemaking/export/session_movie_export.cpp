#include "session_movie_export.h"

#include "movie/angles.h"
#include "export_controller.h"
#include "platform/media/qtmovie.h"

#include <filesystem>

namespace {

std::shared_ptr<KQExportSession> sessionFor(QTMovie* movie, const std::string& outputPath, bool drawings,
                                            bool overlayText, NSWindow* window,
                                            const std::optional<KQVideoCompression>& videoSettings,
                                            const std::optional<KQAudioCompression>& audioSettings)
{
    auto session = KQExportSession::initWithMovie(movie);
    session->outputURL = outputPath;
    session->videoCompression = videoSettings;
    session->audioCompression = audioSettings;
    session->frameDuration = QTMakeTime(1001, 30000);
    session->allowDrawings = drawings;
    if (overlayText && window)
        session->addOverlayTextUsingSourceWindow(window);
    return session;
}

}  // namespace

bool QTMovie_KQExport::canExportAVF(QTMovie* movie)
{
    Movie model = movie ? movie->quickTimeMovie() : nullptr;
    if (!model)
        return false;
    bool video = false;
    for (long index = 1; index <= GetMovieTrackCount(model); ++index)
        video = video || GetTrackMediaType(GetMovieIndTrack(model, index)) == VideoMediaType;
    return video && KQNumVisibleAngles(movie) == 1;
}

UInt32 QTMovie_KQExport::exportAVFToURL(QTMovie* movie, const std::string& outputPath, bool drawings, bool overlayText,
                                        NSWindow* window,
                                        const std::optional<KQVideoCompression>& videoSettings,
                                        const std::optional<KQAudioCompression>& audioSettings,
                                        std::function<void(bool)> completionHandler)
{
    auto list = std::make_shared<KQExportSessionList>(
        sessionFor(movie, outputPath, drawings, overlayText, window, videoSettings, audioSettings));
    list->completionHandler = std::move(completionHandler);
    return KQExportController::defaultManager()->addExportSessionList_withDescription_exportURL_allowPause(
        list, std::filesystem::path(outputPath).stem().string(), outputPath, true);
}

UInt32 QTMovie_KQExport::exportAVFToURL_exportId(QTMovie* movie, const std::string& outputPath, UInt32 exportId,
                                                 bool drawings, bool overlayText, NSWindow* window,
                                                 const std::optional<KQVideoCompression>& videoSettings,
                                                 const std::optional<KQAudioCompression>& audioSettings,
                                                 std::function<void(bool)> completionHandler)
{
    if (exportId == 0)
        return exportAVFToURL(movie, outputPath, drawings, overlayText, window, videoSettings, audioSettings,
                              std::move(completionHandler));
    auto session = sessionFor(movie, outputPath, drawings, overlayText, window, videoSettings, audioSettings);
    session->completionHandler = std::move(completionHandler);
    KQExportController::defaultManager()->addExportSession_withExportId(session, exportId);
    return exportId;
}
