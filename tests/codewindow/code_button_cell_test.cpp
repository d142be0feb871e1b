// The cell of a code button: its pixels in an offscreen bitmap, hit tests by frame and by the
// rendered image's opacity, and activation, lag and flash times under a fake clock.
#include "codewindow/code_button.h"
#include "codewindow/code_button_cell.h"
#include "codewindow/code_link.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/cf.h"
#include "platform/cf/date.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

class FlippedView : public NSView {
public:
    FlippedView() : NSView(NSMakeRect(0, 0, 200, 120)) {}
    bool isFlipped() const override { return true; }
};

struct Pixel {
    int r, g, b, a;
};

// What the cell draws into a 200 × 120 bitmap whose user space is that of the flipped view.
class Drawn {
public:
    // Printing: drawn as vectors, without the bitmap and its overlays.
    explicit Drawn(CodeButtonCell_XB* cell, bool printing = false)
    {
        CGContextRef bitmap = CGBitmapContextCreate(kWidth, kHeight);
        CGContextTranslateCTM(bitmap, 0, kHeight);
        CGContextScaleCTM(bitmap, 1, -1);
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(
            printing ? NSGraphicsContext::printingContextWithCGContext_flipped(bitmap, true)
                     : NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, true));
        cell->drawWithFrame_inView(NSZeroRect, cell->controlView());
        NSGraphicsContext::restoreGraphicsState();
        CGImageRef image = CGBitmapContextCreateImage(bitmap);
        pixels_ = adopt(platform::newPremultipliedRGBAOfImage(image));
        CGImageRelease(image);
        CGContextRelease(bitmap);
    }

    // At the point of the view (x right, y down).
    Pixel at(int x, int y) const
    {
        const UInt8* p = CFDataGetBytePtr(pixels_.get()) + (y * kWidth + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;
    CFRef<CFDataRef> pixels_;
};

// A button at (20, 20, 100, 40) with the default grey background and black border, without text
// or indicators.
CFRef<CWButton*> plainButton()
{
    auto button = adopt(CWButton::init());
    button->setP_frame(CGRectMake(20, 20, 100, 40));
    button->setP_showTitle(false);
    button->setP_showIdentifiers(false);
    return button;
}

// An image of w × h pixels, opaque blue on its right half and transparent on its left half.
CFRef<CGImageRef> halfOpaqueImage(int w, int h)
{
    std::vector<UInt8> bytes(std::size_t(w * h * 4), 0);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            UInt8* p = &bytes[std::size_t((y * w + x) * 4)];
            p[2] = 255;
            p[3] = 255;
        }
    auto data = adopt(CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size())));
    return adopt(platform::newImageWithPremultipliedRGBA(std::size_t(w), std::size_t(h), data.get()));
}

CFRef<CGImageRef> solidImage(UInt8 r, UInt8 g, UInt8 b)
{
    const UInt8 bytes[] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
    auto data = adopt(CFDataCreate(kCFAllocatorDefault, bytes, sizeof bytes));
    return adopt(platform::newImageWithPremultipliedRGBA(2, 2, data.get()));
}

class CodeButtonCellTest : public ::testing::Test {
protected:
    CFRef<CodeButtonCell_XB*> cellFor(CWButton* button)
    {
        return adopt(CodeButtonCell_XB::initWithObjectValue_controlView(button, &view));
    }

    FlippedView view;
};

TEST_F(CodeButtonCellTest, OnlyButtonsGetCells)
{
    auto notAButton = adopt(CWLink::init());
    EXPECT_EQ(CodeButtonCell_XB::initWithObjectValue_controlView(notAButton.get(), &view), nullptr);
    EXPECT_EQ(CodeButtonCell_XB::init(), nullptr);
    auto button = plainButton();
    auto cell = cellFor(button.get());
    ASSERT_TRUE(cell);
    auto other = plainButton();
    cell->setObjectValue(other.get());
    EXPECT_EQ(cell->objectValue(), button.get());
}

TEST_F(CodeButtonCellTest, PixelsOfTheDrawnButton)
{
    struct Case {
        const char* name;
        std::function<void(CWButton*, CodeButtonCell_XB*)> setUp;
        int x, y;   // view point looked at
        std::function<bool(Pixel)> expected;
    };
    const auto near = [](int value, int wanted) { return std::abs(value - wanted) <= 3; };
    const std::vector<Case> cases = {
        {"dark: the background colour", [](CWButton*, CodeButtonCell_XB*) {}, 110, 50,
         [&](Pixel p) { return near(p.r, 214) && near(p.g, 214) && p.a == 255; }},
        {"the border", [](CWButton*, CodeButtonCell_XB*) {}, 20, 40, [](Pixel p) { return p.r < 60 && p.a > 200; }},
        {"outside the frame: nothing", [](CWButton*, CodeButtonCell_XB*) {}, 10, 10, [](Pixel p) { return p.a == 0; }},
        {"a background colour of its own",
         [](CWButton* b, CodeButtonCell_XB*) { b->setP_backgroundCGColor(adopt(CGColorCreateGenericRGB(1, 0, 0, 1)).get()); },
         110, 50, [](Pixel p) { return p.r > 250 && p.g < 5 && p.b < 5; }},
        {"half opaque", [](CWButton* b, CodeButtonCell_XB*) { b->setP_opacity(0.5); }, 110, 50,
         [&](Pixel p) { return near(p.a, 128); }},
        {"locked: the padlock's body at the centre",
         [](CWButton*, CodeButtonCell_XB* c) { c->setP_displayLock(true); }, 70, 46, [](Pixel p) { return p.r < 100; }},
        {"after the fact: a red frame outside the button",
         [](CWButton*, CodeButtonCell_XB* c) { c->setP_displayAfterTheFactIndicator(true); }, 18, 40,
         [](Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }},
        {"after the fact but lit: no red frame",
         [](CWButton*, CodeButtonCell_XB* c) {
             c->setP_displayAfterTheFactIndicator(true);
             c->f_activateAtTime_playbackSpeedFactor(1, 1);
         },
         18, 40, [](Pixel p) { return p.a == 0; }},
        {"a script: a green top left corner",
         [](CWButton* b, CodeButtonCell_XB*) {
             b->setP_showIdentifiers(true);
             b->p_scriptData()->setScript_code(CFSTR("SHOW 1"));
         },
         22, 22, [](Pixel p) { return p.g > 120 && p.r < 40 && p.b < 40; }},
        {"no script: no green corner", [](CWButton* b, CodeButtonCell_XB*) { b->setP_showIdentifiers(true); }, 22, 22,
         [](Pixel p) { return !(p.g > 120 && p.r < 40); }},
        {"selected: tinted blue", [](CWButton*, CodeButtonCell_XB* c) { c->setHighlighted(true); }, 110, 50,
         [](Pixel p) { return p.b > p.r + 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = plainButton();
        auto cell = cellFor(button.get());
        c.setUp(button.get(), cell.get());
        const Pixel p = Drawn(cell.get()).at(c.x, c.y);
        EXPECT_TRUE(c.expected(p)) << p.r << "," << p.g << "," << p.b << "," << p.a;
    }
}

// The cell keeps its rendered image while a script run changes only the record's errors, and
// renders again when a script is added or removed.
TEST_F(CodeButtonCellTest, TheGreenCornerFollowsAScriptAddedOrRemovedAfterDrawing)
{
    const auto isGreen = [](Pixel p) { return p.g > 120 && p.r < 40 && p.b < 40; };
    auto button = plainButton();
    button->setP_showIdentifiers(true);
    auto cell = cellFor(button.get());
    EXPECT_FALSE(isGreen(Drawn(cell.get()).at(22, 22)));
    button->p_scriptData()->setScript_code(CFSTR("SHOW 1"));
    EXPECT_TRUE(isGreen(Drawn(cell.get()).at(22, 22)));
    button->p_scriptData()->setScript_errors({});
    EXPECT_TRUE(isGreen(Drawn(cell.get()).at(22, 22)));
    button->p_scriptData()->setScript_code(CFSTR(""));
    EXPECT_FALSE(isGreen(Drawn(cell.get()).at(22, 22)));
}

// Scripts added on a worker reach the drawing of every button once the main thread has run its
// events, however many cells changed before it did.
TEST_F(CodeButtonCellTest, ScriptsAddedOnAWorkerShowOnEveryButtonOnceTheMainThreadRuns)
{
    const auto isGreen = [](Pixel p) { return p.g > 120 && p.r < 40 && p.b < 40; };
    std::vector<CFRef<CWButton*>> buttons;
    std::vector<CFRef<CodeButtonCell_XB*>> cells;
    for (int k = 0; k < 12; ++k) {
        buttons.push_back(plainButton());
        buttons.back()->setP_showIdentifiers(true);
        cells.push_back(cellFor(buttons.back().get()));
        ASSERT_FALSE(isGreen(Drawn(cells.back().get()).at(22, 22)));
    }
    std::thread worker([&] {
        for (const auto& button : buttons)
            button->p_scriptData()->setScript_code(CFSTR("SHOW 1"));
    });
    worker.join();
    EXPECT_TRUE(testsupport::runUntil([&] {
        return std::all_of(cells.begin(), cells.end(), [&](const auto& cell) { return isGreen(Drawn(cell.get()).at(22, 22)); });
    }));
}

// A change of the script record asks for a paint only for a drawn button whose picture it
// changes: the steps of a script run do not repaint buttons not drawn yet or already waiting, and a
// script that starts or stops failing shows or drops its caution where the output shows.
TEST_F(CodeButtonCellTest, ScriptRecordChangesAskForAPaintOnlyWhenTheDrawingShowsThem)
{
    enum Change { noErrors, anError, aScript };
    const struct {
        const char* what;
        bool drawn;
        bool showOutput;
        bool failedBefore;
        Change change;
        bool paints;
    } cases[] = {
        {"errors of a drawn button", true, true, false, noErrors, false},
        {"a script added to a drawn button", true, true, false, aScript, true},
        {"errors of a button not drawn", false, true, false, noErrors, false},
        {"a script added to a button not drawn", false, true, false, aScript, false},
        {"a first error of a drawn button", true, true, false, anError, true},
        {"the errors of a drawn failing button gone", true, true, true, noErrors, true},
        {"a drawn failing button failing again", true, true, true, anError, false},
        {"a first error of a drawn button without output", true, false, false, anError, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto button = plainButton();
        button->setP_showOutput(c.showOutput);
        if (c.failedBefore)
            button->p_scriptData()->setScript_errors({KQScriptError{}});
        auto cell = cellFor(button.get());
        if (c.drawn)
            Drawn{cell.get()};
        view.setNeedsDisplay(false);
        if (c.change == aScript)
            button->p_scriptData()->setScript_code(CFSTR("SHOW 1"));
        else
            button->p_scriptData()->setScript_errors(c.change == anError ? std::vector{KQScriptError{}}
                                                                         : std::vector<KQScriptError>{});
        EXPECT_EQ(view.needsDisplay(), c.paints);
    }
}

TEST_F(CodeButtonCellTest, PrintingDrawsTheButtonWithoutOverlays)
{
    auto button = plainButton();
    button->setP_backgroundCGColor(adopt(CGColorCreateGenericRGB(0, 1, 0, 1)).get());
    button->setP_opacity(0.5);
    auto cell = cellFor(button.get());
    cell->setHighlighted(true);   // the selection tint is a screen overlay
    const Drawn printed(cell.get(), true);
    const Pixel inside = printed.at(110, 50);
    EXPECT_EQ(inside.r, 0);
    EXPECT_NEAR(inside.g, 128, 3);
    EXPECT_NEAR(inside.a, 128, 3);
    EXPECT_EQ(printed.at(10, 10).a, 0);
    EXPECT_GT(printed.at(20, 40).a, 100);   // the border, at the frame's edge
}

TEST_F(CodeButtonCellTest, NewBackgroundImageShowsWhileTheRenderedBackgroundIsKept)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool_forKey(true, CFSTR("codeWindowPerformance"));
    auto button = plainButton();
    button->setP_backgroundCGImage(halfOpaqueImage(50, 20).get());
    auto cell = cellFor(button.get());
    EXPECT_GT(Drawn(cell.get()).at(110, 50).b, 200);
    button->setP_backgroundCGImage(solidImage(255, 0, 0).get());
    EXPECT_GT(Drawn(cell.get()).at(110, 50).r, 200);
    defaults->removeObjectForKey(CFSTR("codeWindowPerformance"));
}

TEST_F(CodeButtonCellTest, ImageOfAButtonIsItsDrawingAtScaleOne)
{
    auto button = plainButton();
    CGImageRef image = CodeButtonCell_XB::f_imageForCodeButton(button.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(CGImageGetWidth(image), 100u);
    EXPECT_EQ(CGImageGetHeight(image), 40u);
    CGImageRelease(image);
    button->setP_frame(CGRectMake(0, 0, 0, 0));
    EXPECT_EQ(CodeButtonCell_XB::f_imageForCodeButton(button.get()), nullptr);
}

TEST_F(CodeButtonCellTest, LitButtonShowsItsPatternAndDarkensAgain)
{
    auto button = plainButton();
    auto cell = cellFor(button.get());
    const auto changedPixels = [&](const Drawn& a, const Drawn& b) {
        int changed = 0;
        for (int y = 22; y < 58; ++y)
            for (int x = 22; x < 118; ++x)
                changed += std::abs(a.at(x, y).r - b.at(x, y).r) > 20;
        return changed;
    };
    const Drawn dark(cell.get());
    cell->f_activateAtTime_playbackSpeedFactor(10, 1);
    const Drawn lit(cell.get());
    cell->f_deactivate();
    const Drawn darkAgain(cell.get());
    EXPECT_GT(changedPixels(dark, lit), 500);
    EXPECT_EQ(changedPixels(dark, darkAgain), 0);
}

TEST_F(CodeButtonCellTest, TinyButtonShowsNoPattern)
{
    auto button = plainButton();
    button->setP_frame(CGRectMake(20, 20, 14, 14));
    auto cell = cellFor(button.get());
    const Drawn dark(cell.get());
    cell->f_activateAtTime_playbackSpeedFactor(10, 1);
    const Drawn lit(cell.get());
    EXPECT_EQ(dark.at(27, 27).r, lit.at(27, 27).r);
}

TEST_F(CodeButtonCellTest, HitTests)
{
    struct Case {
        const char* name;
        bool backgroundImage;
        bool selected;
        CGPoint textOffset;
        NSRect probe;   // a zero size is a point
        bool hit;
    };
    const std::vector<Case> cases = {
        {"inside a plain button", false, false, {}, NSMakeRect(25, 25, 0, 0), true},
        {"outside the frame", false, false, {}, NSMakeRect(125, 25, 0, 0), false},
        {"on the right edge (outside)", false, false, {}, NSMakeRect(120, 30, 0, 0), false},
        {"image: opaque half", true, false, {}, NSMakeRect(100, 40, 0, 0), true},
        {"image: transparent half", true, false, {}, NSMakeRect(30, 40, 0, 0), false},
        {"image: transparent half of a selected button", true, true, {}, NSMakeRect(30, 40, 0, 0), true},
        {"image with text moved below: opaque half near the frame's bottom", true, false, {0, 40},
         NSMakeRect(115, 58, 0, 0), true},
        {"image with text moved below: transparent half", true, false, {0, 40}, NSMakeRect(30, 22, 0, 0), false},
        {"a rectangle meeting the frame", false, false, {}, NSMakeRect(0, 0, 25, 25), true},
        {"a rectangle meeting an image's transparent part", true, false, {}, NSMakeRect(0, 0, 25, 25), true},
        {"a rectangle beside the frame", false, false, {}, NSMakeRect(0, 0, 15, 15), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = plainButton();
        if (c.backgroundImage) {
            button->setP_backgroundCGImage(halfOpaqueImage(50, 20).get());
            button->setP_showTitle(true);
            button->setP_primaryName(CFSTR("Long name"));
            button->setP_textOffset(c.textOffset);
        }
        auto cell = cellFor(button.get());
        cell->setHighlighted(c.selected);
        Drawn{cell.get()};   // renders the cached image
        const bool hit = c.probe.size.width == 0 ? cell->f_hitTestAtPoint(c.probe.origin) : cell->f_hitTestWithRect(c.probe);
        EXPECT_EQ(hit, c.hit);
    }
}

TEST_F(CodeButtonCellTest, ImageButtonIsNotHitBeforeItIsRendered)
{
    auto button = plainButton();
    button->setP_backgroundCGImage(halfOpaqueImage(50, 20).get());
    auto cell = cellFor(button.get());
    EXPECT_FALSE(cell->f_hitTestAtPoint(NSMakePoint(100, 40)));
}

TEST_F(CodeButtonCellTest, DrawingRectGrowsForTheIndicatorAndText)
{
    auto button = plainButton();
    auto cell = cellFor(button.get());
    EXPECT_EQ(cell->p_drawingRect(), NSMakeRect(20, 20, 100, 40));
    cell->setP_displayAfterTheFactIndicator(true);
    EXPECT_EQ(cell->p_drawingRect(), NSMakeRect(16, 16, 108, 48));
    cell->setP_displayAfterTheFactIndicator(false);
    button->setP_showTitle(true);
    button->setP_primaryName(CFSTR("A name much wider than its small button"));
    const NSRect drawn = cell->p_drawingRect();
    EXPECT_LT(drawn.origin.x, 20);
    EXPECT_GT(drawn.origin.x + drawn.size.width, 120);
    EXPECT_EQ(drawn.origin.y, 20);
}

TEST_F(CodeButtonCellTest, TextLinesStackFromTheName)
{
    auto button = plainButton();
    button->setP_showTitle(true);
    button->setP_primaryName(CFSTR("Shot"));
    button->setP_showOutput(true);
    button->setP_output(CFSTR("Goal"));
    auto cell = cellFor(button.get());
    NSRect name{}, hotkey = NSMakeRect(1, 1, 1, 1), output{};
    cell->f_getRelativeTextRectsForName_hotkey_output(&name, &hotkey, &output);
    EXPECT_EQ(hotkey, NSZeroRect);   // no hotkey
    EXPECT_GT(name.size.width, 0);
    EXPECT_NEAR(output.origin.y + output.size.height, name.origin.y, 1);   // output right below the name (y up)
    EXPECT_NEAR(name.origin.x + name.size.width / 2, 50, 1);
    EXPECT_NEAR((output.origin.y + name.origin.y + name.size.height) / 2, 20, 1);

    button->setP_primaryName(CFSTR(""));   // no name: the output line is centred alone
    cell->f_getRelativeTextRectsForName_hotkey_output(&name, nullptr, &output);
    EXPECT_EQ(name, NSZeroRect);
    EXPECT_NEAR(output.origin.y + output.size.height / 2, 20, 1);

    button->setP_wrapText(true);   // wrapping ignores the x offset, not the y offset
    button->setP_textOffset(CGPointMake(30, 5));
    NSRect moved{};
    cell->f_getRelativeTextRectsForName_hotkey_output(nullptr, nullptr, &moved);
    EXPECT_NEAR(moved.origin.x + moved.size.width / 2, 50, 1);
    EXPECT_NEAR(moved.origin.y + moved.size.height / 2, 15, 1);
}

TEST_F(CodeButtonCellTest, AFailedScriptShowsACautionInPlaceOfTheOutput)
{
    auto button = plainButton();
    button->setP_showOutput(true);
    button->setP_output(CFSTR("42 goals in all"));
    button->p_scriptData()->setScript_code(CFSTR("SHOW 1"));
    auto cell = cellFor(button.get());
    const auto outputRect = [&] {
        NSRect output{};
        cell->f_getRelativeTextRectsForName_hotkey_output(nullptr, nullptr, &output);
        return output;
    };
    const NSRect shown = outputRect();
    button->p_scriptData()->setScript_errors({KQScriptError{}});
    const NSRect caution = outputRect();
    EXPECT_LT(caution.size.width, shown.size.width) << "the caution, not the text";
    EXPECT_GT(caution.size.width, 0);
    EXPECT_LE(caution.size.height, 20) << "as high as a line of text";
    button->p_scriptData()->setScript_errors({});
    EXPECT_EQ(outputRect(), shown);
}

TEST_F(CodeButtonCellTest, ActivationAndLagTimes)
{
    struct Case {
        const char* name;
        bool hasLag;
        double lag, factor;
        double expectedEnd;
        bool constantRedraw;
    };
    const std::vector<Case> cases = {
        {"without lag time", false, 4, 1, 0, false},
        {"lag 4 s at normal speed", true, 4, 1, 104, true},
        {"lag 4 s at double speed", true, 4, 2, 102, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = plainButton();
        button->setP_hasLagTime(c.hasLag);
        button->setP_lagTime(c.lag);
        auto cell = cellFor(button.get());
        cell->f_activateAtTime_playbackSpeedFactor(100, c.factor);
        EXPECT_TRUE(cell->p_isActivated());
        EXPECT_EQ(cell->lastActivationTime(), 100);
        EXPECT_DOUBLE_EQ(cell->futureDeactivationTime(), c.expectedEnd);
        EXPECT_EQ(cell->p_needsConstantRedraw(), c.constantRedraw);
        cell->f_deactivate();
        EXPECT_FALSE(cell->p_isActivated());
        EXPECT_FALSE(cell->p_needsConstantRedraw());
    }
}

TEST_F(CodeButtonCellTest, LagBandRisesFromTheBottom)
{
    struct Case {
        const char* name;
        bool textBelow;   // a name moved below the frame makes the drawing rectangle reach lower
    };
    for (const Case& c : {Case{"text inside", false}, Case{"text moved below the frame", true}}) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedFakeClock clock;
        auto button = plainButton();
        button->setP_hasLagTime(true);
        button->setP_lagTime(4);
        if (c.textBelow) {
            button->setP_showTitle(true);
            button->setP_primaryName(CFSTR("Name"));
            button->setP_textOffset(CGPointMake(0, 40));
        }
        auto cell = cellFor(button.get());
        cell->f_activateAtTime_playbackSpeedFactor(CFAbsoluteTimeGetCurrent(), 2);
        const Drawn start(cell.get());
        clock.advance(1);   // half of the 2 s the lag lasts at double speed
        const Drawn half(cell.get());
        // The band darkens the lower half of the button (view y 40 to 60) only.
        const auto darkened = [&](int y) { return start.at(110, y).r - half.at(110, y).r; };
        EXPECT_GT(darkened(57), 20);
        EXPECT_GT(darkened(43), 20);
        EXPECT_EQ(darkened(37), 0);
        EXPECT_EQ(darkened(25), 0);
    }
}

TEST_F(CodeButtonCellTest, FlashEndsByItself)
{
    auto button = plainButton();
    button->setP_hasLagTime(true);
    auto cell = cellFor(button.get());
    cell->f_quicklyFlashActivated();
    EXPECT_TRUE(cell->p_isLit());
    EXPECT_FALSE(cell->p_isActivated());
    EXPECT_EQ(cell->lastActivationTime(), 0);
    EXPECT_FALSE(cell->p_needsConstantRedraw());
    EXPECT_TRUE(testsupport::runUntil([&] { return !cell->p_isLit(); }, 2.0));
}

TEST_F(CodeButtonCellTest, HoverCursor)
{
    auto button = plainButton();
    auto cell = cellFor(button.get());
    EXPECT_EQ(cell->p_hoverCursor(), NSCursor::arrowCursor());
    cell->setHighlighted(true);
    EXPECT_EQ(cell->p_hoverCursor(), NSCursor::openHandCursor());
    button->setP_frameIsLocked(true);
    EXPECT_EQ(cell->p_hoverCursor(), NSCursor::arrowCursor());
}

TEST_F(CodeButtonCellTest, TypeIndicatorsAreSharedPerKind)
{
    auto code = plainButton();
    auto otherCode = plainButton();
    auto label = plainButton();
    label->setP_codeButtonType(CWButtonType_Label);
    CGImageRef codeIndicator = CodeButtonCell_XB::f_typeIndicatorForCodeButton(code.get());
    ASSERT_TRUE(codeIndicator);
    EXPECT_EQ(CGImageGetWidth(codeIndicator), 9u);
    EXPECT_EQ(CodeButtonCell_XB::f_typeIndicatorForCodeButton(otherCode.get()), codeIndicator);
    EXPECT_NE(CodeButtonCell_XB::f_typeIndicatorForCodeButton(label.get()), codeIndicator);
}

}  // namespace
