// Live transcription of flagged instances: one window per flag press, its text written to every
// flaggable of the press when it closes; the front movie pauses while any of them is open.
#include "objects/live_transcription_window.h"
#include "core/cocoa_support.h"
#include "movie/movie_control.h"
#include "movie/movie_controller_additions.h"
#include "objects/flags.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/media/qtmovie.h"

#include <memory>
#include <string>

namespace {

class FlagTranscriber {
public:
    static FlagTranscriber& shared()
    {
        static FlagTranscriber* transcriber = new FlagTranscriber;
        return *transcriber;
    }

    void open(const std::vector<CFRef<KQFlaggable*>>& flaggables, const KQFlag* flag)
    {
        const std::string location = "flagging." + CFStringToUTF8(flag->name());
        auto* window = new KQLiveTranscriptionWindow(
            CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(location)).get(), flag->name(), 0,
            [this, flaggables](KQLiveTranscriptionWindow* closing) { willClose(closing, flaggables); });
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(flaggables.back().get()->flaggingTranscription());
        window->textView()->setString(text.get());
        ++openWindows_;
        window->showSoon();
        pauseFrontMovie();
    }

    unsigned openWindows() const { return openWindows_; }

private:
    void willClose(KQLiveTranscriptionWindow* closing, const std::vector<CFRef<KQFlaggable*>>& flaggables)
    {
        const CFRef<CFStringRef> text = closing->liveTranscription();
        for (const auto& flaggable : flaggables)
            flaggable.get()->setFlaggingTranscription(text.get());
        dispatch_async_main([closing] { delete closing; });
        if (openWindows_ > 0)
            --openWindows_;
        if (openWindows_ == 0 && didPauseFrontMovie_) {
            didPauseFrontMovie_ = false;
            if (QTMovie* movie = frontMovie(); movie && movie->rate() == 0)
                QTMovie_KQMovieControllerAdditions::kq_play(movie);
        }
    }

    static QTMovie* frontMovie()
    {
        NSWindow* window = nullptr;
        QTMovie* movie = nullptr;
        WindowRef ref = nullptr;
        Movie plain = nullptr;
        QTMOVIE__Get_Front_Movie_Window_and_Movie(window, movie, ref, plain);
        return movie;
    }

    void pauseFrontMovie()
    {
        if (QTMovie* movie = frontMovie(); movie && movie->rate() != 0) {
            QTMovie_KQMovieControllerAdditions::kq_pause(movie);
            didPauseFrontMovie_ = true;
        }
    }

    unsigned openWindows_ = 0;
    bool didPauseFrontMovie_ = false;
};

}  // namespace

void KQLiveTranscribeFlaggables(const std::vector<CFRef<KQFlaggable*>>& flaggables, const KQFlag* flag)
{
    if (flaggables.empty()) {
        core::cocoa::assertionFailed("flaggables.count > 0");
        return;
    }
    FlagTranscriber::shared().open(flaggables, flag);
}

unsigned KQFlagTranscriptionWindowCount()
{
    return FlagTranscriber::shared().openWindows();
}
