#include "movie/full_screen_cover.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

namespace {

constexpr double kFadeStep = 0.15;
constexpr double kFadeEnd = 0.3;
constexpr double kFadeInterval = 0.01;

class KQFullScreenBlackCover : public NSView {
public:
    explicit KQFullScreenBlackCover(NSRect frame) : NSView(frame) {}

    NSView* hitTest(NSPoint) override { return nullptr; }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
        CGContextRef context = graphics ? graphics->CGContext() : nullptr;
        CGContextSetRGBFillColor(context, 0, 0, 0, opacity_);
        CGContextFillRect(context, bounds());
    }

    double opacity() const { return opacity_; }
    void setOpacity(double opacity)
    {
        opacity_ = opacity;
        setNeedsDisplay(true);
    }

private:
    double opacity_ = 1.0;
};

}  // namespace

void KQFadeInFullScreenPresentation(NSWindow* window)
{
    NSView* content = window ? NSWindow_contentView(window) : nullptr;
    if (!content)
        return;
    const CFRef<KQFullScreenBlackCover*> cover =
        CFRef<KQFullScreenBlackCover*>::adopt(new KQFullScreenBlackCover(content->bounds()));
    cover.get()->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(cover.get());
    NSTimer::scheduledTimerWithTimeInterval(kFadeInterval, true, [kept = cover](NSTimer* timer) {
        KQFullScreenBlackCover* shown = kept.get();
        if (!shown->superview()) {
            timer->invalidate();
            return;
        }
        shown->setOpacity(shown->opacity() - kFadeStep);
        if (shown->opacity() > kFadeEnd)
            return;
        timer->invalidate();
        shown->removeFromSuperview();
    });
}
