// The jog/shuttle wheel: its geometry, the zones and rates of a press, holding a step strip,
// turning the wheel by mouse and by two fingers, and the rate that returns afterwards.
#include "moviewindow/jog_shuttle_view.h"

#include "platform/appkit/event.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

// A movie that only remembers what it was told.
class FakeMovie : public KQJogShuttleDelegate {
public:
    void jogShuttlePlay(KQJogShuttleView*) override { rate = 1; }
    void jogShuttlePause(KQJogShuttleView*) override { rate = 0; }
    bool jogShuttleisPlaying(KQJogShuttleView*) override { return rate != 0; }
    void jogShuttle_didSetMovieRate(KQJogShuttleView*, float r) override
    {
        rate = r;
        rates.push_back(r);
    }
    float jogShuttleCurrentMovieRate(KQJogShuttleView*) override { return rate; }
    void jogShuttleDidStepForward(KQJogShuttleView*) override { ++steps; }
    void jogShuttleDidStepBackward(KQJogShuttleView*) override { --steps; }
    void jogShuttleWheelDidBeginDragging(KQJogShuttleView*) override { ++dragNotices; }
    void jogShuttleWheelDidEndDragging(KQJogShuttleView*) override { ++dragNotices; }

    float rate = 0;
    std::vector<float> rates;
    int steps = 0;
    int dragNotices = 0;
};

NSEvent* mouse(NSEventType type, CGFloat x)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        type, NSMakePoint(x, 15), 0, 0, 0, nullptr, 0, 1, 1);
}

class JogShuttle : public ::testing::Test {
protected:
    JogShuttle() { wheel->setDelegate(&movie); }

    void press(CGFloat x) { wheel->mouseDown(mouse(NSEventTypeLeftMouseDown, x)); }
    void release(CGFloat x) { wheel->mouseUp(mouse(NSEventTypeLeftMouseUp, x)); }
    void drag(CGFloat from, CGFloat to)
    {
        press(from);
        wheel->mouseDragged(mouse(NSEventTypeLeftMouseDragged, from + (to - from) / 2));
        wheel->mouseDragged(mouse(NSEventTypeLeftMouseDragged, to));   // starts the drag if not yet
        wheel->mouseDragged(mouse(NSEventTypeLeftMouseDragged, to));
    }
    CGFloat buttonLeft() const { return wheel->playButtonArea().origin.x; }
    CGFloat buttonRight() const { return buttonLeft() + wheel->playButtonArea().size.width; }

    FakeMovie movie;
    CFRef<KQJogShuttleView*> wheel = CFRef<KQJogShuttleView*>::adopt(new KQJogShuttleView(NSMakeRect(0, 0, 200, 30)));
};

}  // namespace

TEST_F(JogShuttle, WheelGeometry)
{
    EXPECT_NEAR(wheel->degreesOnePixel(), 0.5209, 1e-4);
    const NSRect button = wheel->playButtonArea();
    EXPECT_NEAR(button.size.width, 20, 0.05);
    EXPECT_NEAR(button.origin.x + button.size.width / 2, 100, 1e-9);
    EXPECT_EQ(button.size.height, 30);
}

TEST_F(JogShuttle, ZonesAndRatesOfAPoint)
{
    struct Case {
        float playing;
        CGFloat x;
        int zone;
        float rate;
    };
    for (const Case& c : {Case{0, 100, KQJogShuttleView::playButton, 0}, Case{0, -1, KQJogShuttleView::stepBack, 0},
                          Case{0, 0, KQJogShuttleView::backwardShuttle, -8}, Case{0, 200, KQJogShuttleView::forwardShuttle, 8},
                          Case{1, 0, KQJogShuttleView::backwardShuttle, -8}}) {
        movie.rate = c.playing;
        const CGFloat x = c.x == -1 ? buttonLeft() - 5 : c.x;
        float rate = 99;
        EXPECT_EQ(wheel->selectionWithPoint_rate(NSMakePoint(x, 15), &rate), c.zone) << x;
        EXPECT_EQ(rate, c.rate) << x;
    }
    // Paused, 5 points right of the button steps; playing, there are no strips and the shuttle
    // next to the button asks for 2 (left: -2).
    movie.rate = 0;
    EXPECT_EQ(wheel->selectionWithPoint_rate(NSMakePoint(buttonRight() + 5, 15), nullptr), KQJogShuttleView::stepForward);
    movie.rate = 1;
    float rate = 0;
    EXPECT_EQ(wheel->selectionWithPoint_rate(NSMakePoint(buttonRight() + 1, 15), &rate), KQJogShuttleView::forwardShuttle);
    EXPECT_EQ(rate, 2);
    EXPECT_EQ(wheel->selectionWithPoint_rate(NSMakePoint(buttonLeft() - 1, 15), &rate), KQJogShuttleView::backwardShuttle);
    EXPECT_EQ(rate, -2);
}

TEST_F(JogShuttle, TurnForARate)
{
    for (const auto& [rate, turn] : {std::pair{-8.0f, -45.0f}, std::pair{-1.0f, -45.0f / 8}, std::pair{0.5f, 0.0f},
                                     std::pair{1.0f, 0.0f}, std::pair{8.0f, 45.0f}})
        EXPECT_FLOAT_EQ(KQJogShuttleView::rotatePositionForMovieRate(rate), turn) << rate;
}

TEST_F(JogShuttle, ShuttlingReturnsToTheFormerRate)
{
    movie.rate = 1;
    press(199);
    EXPECT_EQ(movie.rate, 8);
    EXPECT_FLOAT_EQ(wheel->rotate(), 45);
    release(199);
    EXPECT_EQ(movie.rate, 1);
    EXPECT_EQ(wheel->rotate(), 0);
    EXPECT_EQ(wheel->selection(), KQJogShuttleView::none);

    // The play button toggles.
    press(100);
    release(100);
    EXPECT_EQ(movie.rate, 0);
    press(100);
    release(100);
    EXPECT_EQ(movie.rate, 1);
}

TEST_F(JogShuttle, HoldingAStepStripKeepsSteppingUntilReleased)
{
    double delay = 0.1;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &delay));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), CFSTR("NSButtonDelay"));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), CFSTR("NSButtonPeriod"));

    press(buttonRight() + 5);
    EXPECT_EQ(movie.steps, 1) << "one step at the press";
    EXPECT_TRUE(testsupport::runUntil([&] { return movie.steps >= 3; }, 3));
    release(buttonRight() + 5);
    const int steps = movie.steps;
    testsupport::runUntilStopped(0.3);
    EXPECT_EQ(movie.steps, steps);
    EXPECT_TRUE(movie.rates.empty()) << "the release changed the rate";
    // A short press steps once; its release leaves the paused movie paused.
    press(buttonLeft() - 5);
    release(buttonLeft() - 5);
    EXPECT_EQ(movie.steps, steps - 1);
    EXPECT_EQ(movie.rate, 0);

    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("NSButtonDelay"));
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("NSButtonPeriod"));
}

TEST_F(JogShuttle, TurningTheWheelSetsTheRate)
{
    const CGFloat onePoint = 1;
    const CGFloat fortyFiveDegrees = 45 / wheel->degreesOnePixel();
    struct Case {
        CGFloat by;
        float rate;
    };
    for (const Case& c : {Case{fortyFiveDegrees + 10, 8}, Case{-4 * onePoint, -1}, Case{-fortyFiveDegrees, -8},
                          Case{10, 2}}) {
        movie.rate = 0.5f;
        drag(100, 100 + c.by);
        EXPECT_EQ(movie.rate, c.rate) << c.by;
        EXPECT_EQ(wheel->dragSelection(), c.by < 0 ? KQJogShuttleView::backwardShuttle : KQJogShuttleView::forwardShuttle);
        release(100 + c.by);
        EXPECT_EQ(movie.rate, 0.5f) << "former rate after " << c.by;
        EXPECT_EQ(wheel->rotate(), 0);
        EXPECT_EQ(wheel->dragSelection(), KQJogShuttleView::none);
    }
    EXPECT_EQ(movie.dragNotices, 8);
    EXPECT_EQ(movie.rate, 0.5f) << "the click after the drag toggled the movie";
}

TEST_F(JogShuttle, TwoFingersTurnTheWheelWithoutDragNotices)
{
    const auto touches = [](double x, NSTouchPhase phase) {
        std::vector<CFRef<NSTouch*>> list;
        list.push_back(CFRef<NSTouch*>::adopt(new NSTouch(1, phase, NSMakePoint(x, 0.5), NSMakeSize(100, 80))));
        list.push_back(CFRef<NSTouch*>::adopt(new NSTouch(2, phase, NSMakePoint(x + 0.2, 0.5), NSMakeSize(100, 80))));
        return CFRef<NSTouchEvent*>::adopt(new NSTouchEvent(NSMakePoint(100, 15), 0, std::move(list)));
    };
    movie.rate = 1;
    wheel->touchesBeganWithEvent(touches(0.3, NSTouchPhaseBegan).get());
    wheel->touchesMovedWithEvent(touches(0.32, NSTouchPhaseMoved).get());   // starts the gesture
    wheel->touchesMovedWithEvent(touches(0.5, NSTouchPhaseMoved).get());    // 20 points forward
    EXPECT_NEAR(wheel->rotate(), 20 * wheel->degreesOnePixel(), 1e-4);
    EXPECT_EQ(movie.rate, wheel->movieRateFromWheelPosition());
    EXPECT_EQ(movie.rate, 3);
    wheel->touchesEndedWithEvent(touches(0.5, NSTouchPhaseEnded).get());
    EXPECT_EQ(movie.rate, 1);
    EXPECT_EQ(wheel->rotate(), 0);
    EXPECT_EQ(movie.dragNotices, 0);
}
