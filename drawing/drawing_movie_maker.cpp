#include "drawing/drawing_movie_maker.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "drawing/drawing_snapshotter.h"
#include "movie/qtmovie_tracks.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/media/export/frame_movie_writer.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

namespace {

constexpr CFTypeID kMovieMakerTypeID = 0x4B514D4D;   // 'KQMM'
constexpr double kProgressInterval = 0.25;
constexpr int kHighestQuality = 1023;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CFErrorRef createError(CFStringRef domain, CFIndex code, CFStringRef description)
{
    if (!description)
        return CFErrorCreate(kCFAllocatorDefault, domain, code, nullptr);
    NSError* error = kq_errorWithDescription(description);
    error->retain();
    return error;
}

}  // namespace

KQDrawingMovieMakerThread* KQDrawingMovieMakerThread::initWithDrawing_fileName_takeMovieSettingsFrom(
    const KQDrawing* drawing, CFStringRef fileName, QTMovie* movie)
{
    if (!drawing) {
        core::cocoa::assertionFailed("drawing");
        return nullptr;
    }
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return nullptr;
    }
    if (!fileName) {
        core::cocoa::assertionFailed("fileName");
        return nullptr;
    }
    auto* thread = new KQDrawingMovieMakerThread(drawing, movie);
    thread->makeTemporaryMovieNamed(fileName);
    return thread;
}

KQDrawingMovieMakerThread* KQDrawingMovieMakerThread::init()
{
    core::cocoa::assertionFailed("Invalid initializer method called");
    return nullptr;
}

KQDrawingMovieMakerThread::KQDrawingMovieMakerThread(const KQDrawing* drawing, QTMovie* movie)
    : drawing_(CFRef<KQDrawing*>::adopt(drawing->copy())), lastDelegateUpdate_(now())
{
    const std::string settings = movie ? codecTypeString(movie) : std::string();
    codec_ = settings.empty() ? "jpeg" : settings;
    const auto codec = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(codec_));
    codecErrorText_ = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
        kCFAllocatorDefault, nullptr,
        KQTranslate(CFSTR("Cannot compress with codec '%@'."), CFSTR("error when making movie from drawing")),
        codec.get()));
    updateErrorText_ = CFRef<CFStringRef>::retain(
        KQTranslate(CFSTR("Failed to update the movie file"), CFSTR("error when creating a movie from a drawing")));
}

KQDrawingMovieMakerThread::~KQDrawingMovieMakerThread() = default;

CFTypeID KQDrawingMovieMakerThread::typeID() const { return kMovieMakerTypeID; }

void KQDrawingMovieMakerThread::makeTemporaryMovieNamed(CFStringRef name)
{
    error_ = {};
    path_ = KQTemporaryFilePath(name, nullptr);
    if (path_.empty())
        fail(KQTranslate(CFSTR("Failed to create temporary file"), CFSTR("drawing window 'make movie' error")));
}

void KQDrawingMovieMakerThread::fail(CFStringRef description)
{
    error_ = CFRef<CFErrorRef>::adopt(createError(KQErrorDomain, 0, description));
}

CFURLRef KQDrawingMovieMakerThread::movieURL() const
{
    if (!finished_) {
        core::cocoa::assertionFailed("_isFinished");
        return nullptr;
    }
    if (error_)
        return nullptr;
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path_));
    return core::cocoa::autoreleased(
        CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path.get(), kCFURLPOSIXPathStyle, false));
}

CFErrorRef KQDrawingMovieMakerThread::error() const
{
    if (!finished_) {
        core::cocoa::assertionFailed("_isFinished");
        return nullptr;
    }
    return error_.get();
}

void KQDrawingMovieMakerThread::start()
{
    if (started_)
        return;
    started_ = true;
    retain();   // kept alive until the delegate was told of the end
    std::thread([this] { main(); }).detach();
}

void KQDrawingMovieMakerThread::main()
{
    NSAutoreleasePool pool;
    if (!error_) {
        if (cancelled_)
            error_ = CFRef<CFErrorRef>::adopt(createError(kCFErrorDomainCocoa, kNSUserCancelledError, nullptr));
        else
            populateMovie();
    }
    if (error_ && !path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    finished_ = true;
    dispatch_async_main([this] {
        if (delegate_)
            delegate_->movieMakerThreadDidFinish(this);
        release();
    });
}

void KQDrawingMovieMakerThread::populateMovie()
{
    // The drawing library paints on the main thread only: pictures are made there, frames encoded
    // here, the next picture painted while this one is encoded.
    std::unique_ptr<KQDrawingSnapshotter> snapshotter;
    dispatch_sync_main([&] {
        snapshotter = KQDrawingSnapshotter::initWithDrawing_includeBackground_includeForeground(drawing_.get(), true, true);
    });
    const auto paint = [&](double time) {
        auto painted = std::make_shared<std::promise<CFRef<CGImageRef>>>();
        dispatch_async_main([&snapshotter, painted, time] {
            NSAutoreleasePool framePool;
            painted->set_value(CFRef<CGImageRef>::adopt(snapshotter ? snapshotter->createImageAtTime(time) : nullptr));
        });
        return painted->get_future();
    };
    std::future<CFRef<CGImageRef>> next;
    const auto release = [&] {
        if (next.valid())
            next.wait();
        dispatch_sync_main([&] { snapshotter.reset(); });
    };
    const double total = drawing_->effectiveDuration();
    platform::media::FrameMovieWriter writer(path_, static_cast<int>(std::lround(drawing_->size().width)),
                                             static_cast<int>(std::lround(drawing_->size().height)), kDrawingMovieTimeScale, codec_,
                                             kHighestQuality);
    double time = 0;
    if (time < total)
        next = paint(time);
    while (time < total) {
        if (cancelled_) {
            error_ = CFRef<CFErrorRef>::adopt(createError(kCFErrorDomainCocoa, kNSUserCancelledError, nullptr));
            release();
            return;
        }
        const SInt64 before = writer.duration();
        const CFRef<CGImageRef> image = next.get();
        const double following = static_cast<double>(before + kDrawingMovieFrameDuration) / kDrawingMovieTimeScale;
        if (following < total)
            next = paint(following);
        writer.addImage(image.get(), kDrawingMovieFrameDuration);
        updatePercentComplete(time / total);
        if (writer.duration() <= before) {
            fail(codecErrorText_.get());
            release();
            return;
        }
        time = static_cast<double>(writer.duration()) / kDrawingMovieTimeScale;
    }
    release();
    if (!writer.finish())
        fail(updateErrorText_.get());
}

void KQDrawingMovieMakerThread::updatePercentComplete(double fraction)
{
    const double time = now();
    if (time - lastDelegateUpdate_ <= kProgressInterval)
        return;
    lastDelegateUpdate_ = time;
    retain();
    dispatch_async_main([this, fraction] {
        if (delegate_)
            delegate_->movieMakerThread_changedPercentComplete(this, fraction);
        release();
    });
}
