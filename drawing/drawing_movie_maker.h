// Making a movie of a drawing on a thread of its own. The maker copies the drawing on the main
// thread, creates an empty file without extension in the private temporary folder, and on its
// thread writes the picture of its copy (background and objects; painted on the main thread, the
// only one the drawing library paints on) at 0, 1/60 s, 2/60 s … as frames of
// 10 units at time scale 600, taking each next time from the length actually written, until the
// drawing's effective duration is reached. Frames use the codec of the settings movie's video
// ("jpeg" when there is none) at the highest quality; the movie appears in the file, whole, only
// when all frames are written. Progress (at most every 0.25 s) and the end reach the delegate on
// the main thread. After the end exactly one of movieURL and error is set: a cancel gives the
// user-cancelled error (Cocoa domain, code 3072); a codec that cannot compress "Cannot compress
// with codec '%@'."; a temporary file that cannot be made "Failed to create temporary file"; a
// movie that cannot be completed "Failed to update the movie file". A cancelled or failed maker
// removes its file.
#pragma once

#include "drawing/kq_drawing.h"
#include "platform/cf/error.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"

#include <atomic>
#include <string>

class KQDrawingMovieMakerThread;

class KQDrawingMovieMakerThreadDelegate {
public:
    virtual ~KQDrawingMovieMakerThreadDelegate() = default;
    // A fraction from 0 to 1.
    virtual void movieMakerThread_changedPercentComplete(KQDrawingMovieMakerThread* thread, double fraction) = 0;
    virtual void movieMakerThreadDidFinish(KQDrawingMovieMakerThread* thread) = 0;
};

// Frames last kDrawingMovieFrameDuration units of kDrawingMovieTimeScale.
inline constexpr SInt32 kDrawingMovieTimeScale = 600;
inline constexpr SInt32 kDrawingMovieFrameDuration = 10;
inline constexpr CFIndex kNSUserCancelledError = 3072;   // code in kCFErrorDomainCocoa

class KQDrawingMovieMakerThread : public NSObject {
public:
    // A maker (the caller releases it) of a copy of the drawing for the file name, with the codec of
    // the movie's video; null, reported, off the main thread or without drawing or name.
    static KQDrawingMovieMakerThread* initWithDrawing_fileName_takeMovieSettingsFrom(const KQDrawing* drawing,
                                                                                       CFStringRef fileName,
                                                                                       QTMovie* movie);
    // Not a valid way to make one: reported, and null.
    static KQDrawingMovieMakerThread* init();
    ~KQDrawingMovieMakerThread() override;

    // Starts the work; once.
    void start();
    // Asks the work to stop before its next frame.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    bool isFinished() const { return finished_; }

    // Not retained; told on the main thread.
    KQDrawingMovieMakerThreadDelegate* delegate() const { return delegate_; }
    void setDelegate(KQDrawingMovieMakerThreadDelegate* delegate) { delegate_ = delegate; }

    // The finished movie's file; null before the end (reported) or after a failure.
    CFURLRef movieURL() const;
    // The reason of a failure or cancel; null before the end (reported) or after success.
    CFErrorRef error() const;
    const std::string& codec() const { return codec_; }

    CFTypeID typeID() const override;

private:
    KQDrawingMovieMakerThread(const KQDrawing* drawing, QTMovie* movie);
    void makeTemporaryMovieNamed(CFStringRef name);
    void main();
    void populateMovie();
    void updatePercentComplete(double fraction);
    void fail(CFStringRef description);

    CFRef<KQDrawing*> drawing_;
    std::string path_;
    CFRef<CFErrorRef> error_;
    KQDrawingMovieMakerThreadDelegate* delegate_ = nullptr;
    double lastDelegateUpdate_ = 0;
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    bool started_ = false;
    std::string codec_;
    // Texts translated on the main thread for the worker's errors.
    CFRef<CFStringRef> codecErrorText_;
    CFRef<CFStringRef> updateErrorText_;
};
