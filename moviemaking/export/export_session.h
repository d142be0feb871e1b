// Export sessions: one source (a movie laid out at one angle, a movie file, several files joined
// end to end, or a movie model handed over) written as one movie file by the export pump on a
// worker thread. The session builds what the pump reads: the source itself, or a composition of
// the pieces of its tracks on one time line (video shown piece by piece, the earlier piece on top
// where two overlap; sound pieces on as few sound tracks as hold them without overlap), scaled to
// the settings' size. While it writes it can burn into every frame the overlay text of the movie
// window it comes from and the drawings of the source movie's chapters. It reports progress,
// pauses, cancels and ends with one call of its completion handler on the main thread. Sessions of
// one export run one after another in a session list. Created and driven on the main thread.
#pragma once

#include "track_ranges.h"
#include "platform/appkit/geometry.h"
#include "platform/media/movie.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/qttime.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KQDrawingSnapshotter;
class KQMovieOverlayText;
class NSWindow;
class QTMovie;

namespace platform::media {
class StillFrame;
}

// Errors of the media layer: the code is its OSErr.
inline constexpr const char* KQMediaErrorDomain = "KQMediaErrorDomain";

struct KQExportError {
    std::string domain;
    SInt64 code = 0;
    std::string description;
    std::string failureReason;
    std::string recoverySuggestion;
    std::shared_ptr<KQExportError> underlying;
    // The failure reason when there is one, else the description.
    std::string message() const { return failureReason.empty() ? description : failureReason; }
};

struct KQVideoCompression {
    int width = 0;             // 0 with height 0: no size given
    int height = 0;
    std::string profile;       // H.264 profile, "main"
    std::string level;         // "4.1"; empty: automatic
    int keyFrameInterval = 0;
    int bitRate = 0;
    int pixelAspectHorizontalSpacing = 0;   // the pixel aspect ratio written; 0: square pixels
    int pixelAspectVerticalSpacing = 0;
};

struct KQAudioCompression {
    int bitRate = 128000;
    int sampleRate = 44100;
    int channels = 2;
};

// Output settings and shared asset utilities.
struct AVAsset_KQExport {
    static KQVideoCompression compression720HDVideoSettings();
    static KQVideoCompression compression1080HDVideoSettings();
    static KQAudioCompression compressionAAC128kbStereoAudioSettings();
    // The re-encoding of the export for the owner's video service: 720p H.264 Main at an automatic
    // level, a key frame at least every 60 frames, 3 Mbit/s; AAC stereo at 128 kbit/s.
    static KQVideoCompression compressionFenwyVideoSettings();
    static KQAudioCompression compressionFenwyAudioSettings();
    // "Export error" / "Unable to export movie".
    static KQExportError errorExportUnknown();
    // "Export error" / "Quillmatch is unable to convert this format.".
    static KQExportError errorCannotConvert();
    // A movie of the file (every stream it plays), or none with the unknown-export error.
    static Movie loadAssetFromURL(const std::string& path, KQExportError* error);
};

// The pump: writes a movie model to a file on its own thread. Handlers are called on that thread.
class KQFastExportManager : public std::enable_shared_from_this<KQFastExportManager> {
public:
    // Takes the movie; it is disposed of when the pump ends.
    explicit KQFastExportManager(Movie asset);
    ~KQFastExportManager();
    std::function<bool()> cancelHandler;
    std::function<bool()> pauseHandler;
    std::function<void(OSErr)> errorHandler;   // the media layer's error
    std::function<void(double)> progressHandler;
    // Set: every picture is encoded again and handed to it first, with its time in the written movie.
    platform::media::PictureDrawing frameHandler;
    // Without settings the streams are copied where they can be. completion follows a written or
    // cancelled export, the error handler a failure.
    void exportURL(const std::string& outputPath, const std::optional<platform::media::ExportSettings>& settings,
                   std::function<void()> completion);

private:
    Movie asset_;
};

class KQExportSession;

struct KQExportSessionDelegate {
    virtual ~KQExportSessionDelegate() = default;
    virtual void exportSession_progress(KQExportSession*, float) {}
    virtual void exportSession_error(KQExportSession*, const KQExportError&) {}
};

class KQExportSession {
public:
    using Completion = std::function<void(bool success)>;

    // The movie's layout at exportAngle (0: the zoomed angle, else 1); frame duration zero time.
    static std::shared_ptr<KQExportSession> initWithMovie(QTMovie* movie);
    static std::shared_ptr<KQExportSession> initWithURL(const std::string& path);
    static std::shared_ptr<KQExportSession> initWithURLs(const std::vector<std::string>& paths);
    // Takes the movie.
    static std::shared_ptr<KQExportSession> initWithAsset(Movie asset);
    ~KQExportSession();

    // Starts and returns at once; the block is called once on the main thread: true when the
    // movie was written. A session runs once; a session cancelled before it starts ends at once.
    void exportAsynchronouslyWithCompletionHandler(Completion block);
    // Nothing once progress reached 1 or after a cancel; otherwise the handler is called with false now.
    void cancelExport();

    // Burns the overlay text that the movie window shows into every frame.
    void addOverlayTextUsingSourceWindow(NSWindow* window);
    bool allowOverlayText() const { return allowOverlayText_; }
    // The overlay text of the source movie and the window at the settings' size (the movie's largest
    // source size without one); none, and overlay text turned off, when it cannot be made.
    std::shared_ptr<KQMovieOverlayText> makeOverlayText();
    // The same made on the main thread, waiting for it from any other.
    std::shared_ptr<KQMovieOverlayText> makeOverlayTextOnMainThread();
    // Draws into the frame the overlay text of the presentation time, then, with allowDrawings, the
    // drawing of the source movie's chapter two time units later over the whole frame. The
    // snapshotter is made once per chapter: the chapter and the snapshotter are the export's own,
    // passed from frame to frame (-1 and none at first). Main thread.
    void processFrame(platform::media::StillFrame& frame, QTTime presentationTime, KQMovieOverlayText* overlay,
                      NSInteger* snapshotterChapter,
                      std::unique_ptr<KQDrawingSnapshotter>* drawingSnapshotter) const;

    std::string outputURL;
    std::optional<KQVideoCompression> videoCompression;
    std::optional<KQAudioCompression> audioCompression;
    QTTime frameDuration{0, 0, 0};   // scale 0: invalid
    UInt32 exportAngle = 0;
    // Burn the drawings of the source movie's chapters into the frames.
    bool allowDrawings = false;
    // Every picture turned by quarter turns clockwise (0 to 3), after mirroring it left to right.
    int quarterTurns = 0;
    bool mirrored = false;
    Completion completionHandler;
    KQExportSessionDelegate* delegate = nullptr;
    // Prepared by the caller; made when the export starts otherwise.
    std::shared_ptr<KQMovieOverlayText> overlayText;

    float progress() const { return progress_; }
    bool isCancelled() const { return cancel_; }
    bool isPaused() const { return pause_; }
    void setPause(bool pause) { pause_ = pause; }
    bool isFinished() const { return finished_; }
    bool isExporting() const { return exporting_; }
    bool containsTSMovie() const { return containsTSMovie_; }
    const std::optional<KQExportError>& error() const { return error_; }

    // Builds the composition of the items (pieces of tracks, or items whose asset holds the piece
    // from its own time 0) and hands it to the pump.
    void exportTrackRangesContainingAssets(std::vector<KQTrackRangeItem> items, const std::vector<Movie>& assets);
    // Joins the source files into one movie, each after the one before; none with the error.
    Movie combineMovies(KQExportError* error);
    void processError(const KQExportError& error);
    void unknownError(const std::string& reason);
    // Whether an asset goes to the pump unchanged.
    bool needsComposition(Movie asset) const;
    static SInt32 currentExportCount();

private:
    KQExportSession() = default;
    void exportQTMovie();
    void exportURLs();
    void exportAsset();
    void exportAssetToPump(Movie asset);
    void drawChapterDrawing(platform::media::StillFrame& frame, QTTime presentationTime, NSInteger* snapshotterChapter,
                            std::unique_ptr<KQDrawingSnapshotter>* drawingSnapshotter) const;
    platform::media::ExportSettings pumpSettings(Movie asset) const;
    void finish(bool success);

    QTMovie* movie_ = nullptr;
    Movie asset_ = nullptr;
    std::vector<std::string> urls_;
    float progress_ = 0;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> pause_{false};
    bool finished_ = false;
    bool exporting_ = false;
    bool containsTSMovie_ = false;
    bool allowOverlayText_ = false;
    // The size a composition is rendered at without video settings: its first video piece's
    // displayed size.
    std::optional<std::pair<int, int>> renderSize_;
    CFRef<NSWindow*> overlayTextWindow_;
    std::optional<KQExportError> error_;
    std::weak_ptr<KQExportSession> self_;
    std::shared_ptr<KQExportSession> running_;   // kept alive while exporting
};

// True when the lower-cased extension ends in "ts" (ts, mts, m2ts).
bool KQIsTSMovie(const std::string& path);

class KQExportSessionList;

struct KQExportSessionListDelegate {
    virtual ~KQExportSessionListDelegate() = default;
    virtual void exportSessionList_progress(KQExportSessionList*, float) {}
    virtual void exportSessionList_error(KQExportSessionList*, const KQExportError&) {}
    virtual void exportSessionList_exportAdded(KQExportSessionList*, KQExportSession*) {}
    virtual void exportSessionListFinished(KQExportSessionList*) {}
    virtual void exportSessionListCancelled(KQExportSessionList*) {}
};

// Sessions run one after another; the list's completion gets true when every one was written.
// Made with std::make_shared: a running session keeps its list alive.
class KQExportSessionList : public std::enable_shared_from_this<KQExportSessionList> {
public:
    explicit KQExportSessionList(std::shared_ptr<KQExportSession> session);
    ~KQExportSessionList();
    void addExportSession(std::shared_ptr<KQExportSession> session);
    std::size_t exportSessionsCount() const { return sessions_.size(); }
    void cancelExports();
    void pauseExports(bool pause);
    void startExports();
    float progress() const;

    std::optional<KQVideoCompression> videoCompression;
    std::optional<KQAudioCompression> audioCompression;
    std::function<void(bool)> completionHandler;
    KQExportSessionListDelegate* delegate = nullptr;

private:
    struct Relay;
    void startSession(std::size_t index);
    void sessionEnded(std::size_t index, bool success);

    std::vector<std::shared_ptr<KQExportSession>> sessions_;
    std::vector<KQExportSession::Completion> handlers_;
    std::unique_ptr<Relay> relay_;
    bool cancelled_ = false;
    bool ended_ = false;
};
