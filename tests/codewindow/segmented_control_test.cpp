// The segmented control: selection by tracking mode, the order of the delegate's messages,
// pressing and releasing, disabled segments, image names and drawing.
#include "codewindow/segmented_control.h"

#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/accessibility.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "ui/accessibility_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder : public KQSegmentedControlDelegate {
public:
    void segmentedControl_didSelectSegment(KQSegmentedControl*, KQSegment* s) override { add("select", s); }
    void segmentedControl_didDeselectSegment(KQSegmentedControl*, KQSegment* s) override { add("deselect", s); }
    void segmentedControl_segmentClicked(KQSegmentedControl*, KQSegment* s) override { add("click", s); }
    std::vector<std::string> events;

private:
    void add(const char* what, KQSegment* s) { events.push_back(std::string(what) + " " + std::to_string(s->tag())); }
};

class SegmentedControl : public testing::Test {
protected:
    void make(unsigned mode, int count = 4)
    {
        std::vector<KQSegment*> segments;
        for (int i = 0; i < count; ++i)
            segments.push_back(KQSegment::segmentWithTag_icon_iconSelected_tooltip(
                10 + i, NSImage::imageNamed(CFSTR("switch-icon-code")),
                NSImage::imageNamed(CFSTR("switch-icon-code-active")), CFSTR("tip")));
        control = CFRef<KQSegmentedControl*>::adopt(KQSegmentedControl::initWithSegments_trackingMode(segments, mode));
        ASSERT_TRUE(control);
        control->setDelegate(&recorder);
        recorder.events.clear();
    }
    // The centre of segment i, in the control (the control has no superview: window base = own).
    NSPoint centre(int i) const
    {
        const CGFloat width = control->frame().size.width / CGFloat(control->segments().size());
        return NSMakePoint(width * i + width / 2, control->frame().size.height / 2);
    }
    static const NSEvent* mouse(NSEventType type, NSPoint where)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, where, 0, 0, 0, nullptr, 0, 1, 1);
    }
    void click(int i)
    {
        control->mouseDown(mouse(NSEventTypeLeftMouseDown, centre(i)));
        control->mouseUp(mouse(NSEventTypeLeftMouseUp, centre(i)));
    }
    std::vector<NSUInteger> selected() const { return {control->selectedIndexes().begin(), control->selectedIndexes().end()}; }

    Recorder recorder;
    CFRef<KQSegmentedControl*> control;
};

TEST_F(SegmentedControl, FewerThanTwoSegmentsGiveNoControl)
{
    const std::vector<KQSegment*> one{KQSegment::segmentWithTag_icon_iconSelected_tooltip(1, nullptr, nullptr, nullptr)};
    EXPECT_EQ(KQSegmentedControl::initWithSegments_trackingMode(one, 0), nullptr);
}

TEST_F(SegmentedControl, ClicksActByTrackingMode)
{
    make(KQSegmentedControl::SelectOne);
    click(3);
    recorder.events.clear();
    click(3);
    EXPECT_TRUE(recorder.events.empty()) << "clicking the selected segment again sends nothing";
    click(1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"select 11", "deselect 13"}));
    EXPECT_EQ(selected(), std::vector<NSUInteger>{1});

    make(KQSegmentedControl::SelectAny);
    click(0);
    click(2);
    click(0);
    EXPECT_EQ(selected(), std::vector<NSUInteger>{2});

    make(KQSegmentedControl::Momentary);
    click(2);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"click 12"});
    EXPECT_TRUE(selected().empty());
}

TEST_F(SegmentedControl, OnlyAReleaseOverThePressedSegmentToggles)
{
    make(KQSegmentedControl::SelectOne);
    control->mouseDown(mouse(NSEventTypeLeftMouseDown, centre(0)));
    EXPECT_EQ(control->heldSegmentIdx(), 0u);
    control->mouseDragged(mouse(NSEventTypeLeftMouseDragged, centre(1)));
    EXPECT_EQ(control->heldSegmentIdx(), KQSegmentedControl::NotFound);
    control->mouseUp(mouse(NSEventTypeLeftMouseUp, centre(1)));
    EXPECT_TRUE(selected().empty()) << "released over another segment";

    control->mouseDown(mouse(NSEventTypeLeftMouseDown, centre(2)));
    control->mouseDragged(mouse(NSEventTypeLeftMouseDragged, centre(3)));
    control->mouseDragged(mouse(NSEventTypeLeftMouseDragged, centre(2)));
    control->mouseUp(mouse(NSEventTypeLeftMouseUp, centre(2)));
    EXPECT_EQ(selected(), std::vector<NSUInteger>{2});
    EXPECT_EQ(control->heldSegmentIdx(), KQSegmentedControl::NotFound);
}

TEST_F(SegmentedControl, ADisabledSegmentCannotBeSelected)
{
    make(KQSegmentedControl::SelectOne);
    control->setEnabled_forSegment(false, control->segmentWithTag(11));
    click(1);
    control->selectSegmentWithTag(11);
    EXPECT_TRUE(selected().empty());
    control->setEnabled_forSegment(true, control->segmentWithTag(11));
    control->selectSegmentWithTag(11);
    EXPECT_EQ(selected(), std::vector<NSUInteger>{1});
}

TEST_F(SegmentedControl, ReplacedSegmentKeepsItsPlaceAndStates)
{
    make(KQSegmentedControl::SelectOne);
    control->selectSegmentIdx(2);
    KQSegment* replacement = KQSegment::segmentWithTag_icon_iconSelected_tooltip(99, nullptr, nullptr, CFSTR("new"));
    control->replaceSegment_withSegment(control->segmentWithTag(12), replacement);
    EXPECT_EQ(control->segments()[2].get(), replacement);
    EXPECT_EQ(selected(), std::vector<NSUInteger>{2});
    bool wrap = true;
    EXPECT_EQ(std::string(CFStringToUTF8(control->toolTipAtPoint_wrapText(centre(2), &wrap))), "new");
}

TEST_F(SegmentedControl, BackgroundNamesFollowPositionStateAndSuffix)
{
    make(KQSegmentedControl::SelectOne);
    control->setCustomDownImageSuffix(CFSTR("codewindow"));
    control->selectSegmentIdx(1);
    const std::vector<std::string> names{"segment-bg-left-up", "segment-bg-middle-down-codewindow",
                                         "segment-bg-middle-up", "segment-bg-right-up"};
    for (NSUInteger i = 0; i < names.size(); ++i) {
        EXPECT_EQ(CFStringToUTF8(control->backgroundNameForSegmentIdx(i).get()), names[i]);
        EXPECT_NE(control->imagesForSegmentIdx(i).background, nullptr) << names[i];
    }
    control->setCustomDownImageSuffix(nullptr);
    EXPECT_EQ(CFStringToUTF8(control->backgroundNameForSegmentIdx(1).get()), "segment-bg-middle-down");
}

// Drawn into a bitmap: the separator shows between unselected segments only, and a disabled icon
// is fainter than an enabled one.
TEST_F(SegmentedControl, DrawsSeparatorsAndFaintDisabledIcons)
{
    make(KQSegmentedControl::SelectOne, 3);
    const int width = int(control->frame().size.width);
    const int height = int(control->frame().size.height);
    const auto draw = [&] {
        CGContextRef bitmap = CGBitmapContextCreate(width, height);
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
        control->drawRect(control->bounds());
        NSGraphicsContext::restoreGraphicsState();
        const auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
        CGContextRelease(bitmap);
        return CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image.get()));
    };
    const auto at = [&](const CFRef<CFDataRef>& pixels, int x, int y) {
        const UInt8* p = CFDataGetBytePtr(pixels.get()) + (y * width + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const int segment = width / 3;
    const int joinX = segment - 1;
    const int middleY = height / 2;
    const auto plain = draw();
    EXPECT_NE(at(plain, joinX, middleY), at(plain, joinX - 3, middleY)) << "separator drawn";

    control->selectSegmentIdx(0);
    const auto selectedFirst = draw();
    EXPECT_EQ(at(selectedFirst, joinX, middleY), at(selectedFirst, joinX - 3, middleY)) << "no separator by a selected segment";

    // The code icon's stroke runs across the middle of the icon.
    const NSSize icon = NSImage::imageNamed(CFSTR("switch-icon-code"))->size();
    const int iconX = 2 * segment + int((segment - icon.width) / 2) + 8;
    const int iconY = height - 1 - int((height - icon.height) / 2) - 8;
    const auto enabled = draw();
    control->setEnabled_forSegment(false, control->segments()[2].get());
    const auto disabled = draw();
    EXPECT_GT(at(disabled, iconX, iconY)[0], at(enabled, iconX, iconY)[0]) << "the dark stroke fades on a light ground";
}

// With the automation default on, the control shows itself and its segments to assistive tools.
class SegmentedControlAccessibility : public SegmentedControl {
protected:
    SegmentedControlAccessibility() { NSUserDefaults::standardUserDefaults()->setBool_forKey(true, kTestingKey); }
    ~SegmentedControlAccessibility() override
    {
        NSUserDefaults::standardUserDefaults()->setBool_forKey(false, kTestingKey);
        control = {};
        window_->close();
    }
    // The window's elements by title, with the children's titles and frames of the segment group.
    static NSAccessibilityElement* titled(NSWindow* window, CFStringRef title)
    {
        for (NSAccessibilityElement* element : NSWindow_accessibilityElements(window))
            if (CFEqual(element->title(), title))
                return element;
        return nullptr;
    }
    void placeInWindow()
    {
        auto* content = new NSView(NSMakeRect(0, 0, 400, 300));
        NSWindow_setContentView(window_, content);
        content->release();
        control->setFrameOrigin(NSMakePoint(30, 40));
        content->addSubview(control.get());
    }
    const CFStringRef kTestingKey = CFSTR("KQUserDefaultAllowAutomateTestingKey");
    NSWindow* window_ = new NSWindow(NSMakeRect(100, 200, 400, 300), NSWindowStyleMaskTitled);
};

TEST_F(SegmentedControlAccessibility, TheSegmentsBecomeButtonsOfTheSegmentGroupAfterHalfASecond)
{
    make(KQSegmentedControl::SelectOne, 3);
    placeInWindow();
    control->setControlTitle(CFSTR("Modes"));
    EXPECT_EQ(control->accessibilityElement(), nullptr) << "not before the delay";
    ASSERT_TRUE(testsupport::runUntil([&] { return control->accessibilityElement() != nullptr; }));

    NSAccessibilityElement* element = titled(window_, CFSTR("Modes"));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->role(), NSAccessibilityRole::radioButton);
    NSAccessibilityElement* group = titled(window_, CFSTR("Segment Group"));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children().size(), 3u);
    const NSRect w = window_->frame();
    const NSRect c = control->frame();
    const CGFloat width = c.size.width / 3;
    for (std::size_t i = 0; i < 3; ++i) {
        NSAccessibilityElement* node = group->children()[i].get();
        EXPECT_EQ(node->role(), NSAccessibilityRole::button);
        EXPECT_TRUE(CFEqual(node->title(), CFSTR("tip")));
        const NSRect f = node->frame();
        EXPECT_DOUBLE_EQ(f.origin.x, CGFloat(i) * width + 30 + w.origin.x + 5) << i;
        EXPECT_DOUBLE_EQ(f.origin.y, 40 + w.origin.y - 20) << i;
        EXPECT_DOUBLE_EQ(f.size.width, width);
        EXPECT_DOUBLE_EQ(f.size.height, c.size.height);
    }

    window_->setFrameOrigin(NSMakePoint(w.origin.x + 50, w.origin.y));
    NSWindow_accessibilityElements(window_);
    EXPECT_DOUBLE_EQ(group->children()[0]->frame().origin.x, w.origin.x + 50 + 30 + 5) << "read again, the frames follow the window";

    control->removeFromSuperview();
    control = {};
    EXPECT_EQ(titled(window_, CFSTR("Modes")), nullptr) << "a gone control leaves no elements";
    EXPECT_EQ(titled(window_, CFSTR("Segment Group")), nullptr);
}

TEST_F(SegmentedControlAccessibility, AnUntitledControlIsNamedAsUnknownAndNothingWithoutTheDefault)
{
    make(KQSegmentedControl::Momentary, 2);
    placeInWindow();
    ASSERT_TRUE(testsupport::runUntil([&] { return control->accessibilityElement() != nullptr; }));
    EXPECT_TRUE(titled(window_, CFSTR("Unknown SegmentedControl")));

    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, kTestingKey);
    make(KQSegmentedControl::Momentary, 2);
    placeInWindow();
    testsupport::runUntil([] { return false; }, 0.8);
    EXPECT_EQ(control->accessibilityElement(), nullptr);
}

}  // namespace
