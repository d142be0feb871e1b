// The host window of the older document windows: nested drawing contexts share the outermost one,
// which alone ends the drawing, and the content is drawn through the kind of the hosted type only.
#include "ui/carbon_host_window.h"

#include "core/drawing_host.h"
#include "fake_windows.h"
#include "ui/port_accessors.h"
#include "ui/window_kind.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using CarbonHostWindow = FakeWindows;

NSWindow_Carbon_replacement_YL* makeHost()
{
    const WindowRef window = WINDOW__Create_Carbon_Host_Window(Rect{100, 100, 300, 400}, NSWindowStyleMaskTitled);
    return NSWindow_Carbon_replacement_YL::of(window);
}

RGBColor pixel(WindowRef window, SInt16 h, SInt16 v)
{
    SetPortWindowPort(window);
    RGBColor colour{};
    GetCPixel(h, v, &colour);
    return colour;
}

TEST_F(CarbonHostWindow, NestedCoreGraphicsContextsShareTheOuterOneWhichAloneEndsTheDrawing)
{
    NSWindow_Carbon_replacement_YL* host = makeHost();
    ASSERT_TRUE(host);
    EXPECT_NE(host->carbonClass(), 0u) << "its Carbon face is a document window";

    bool outer = false;
    bool inner = false;
    CGContextRef context = host->get_cached_cgContext(outer);
    ASSERT_TRUE(context);
    EXPECT_TRUE(outer);
    EXPECT_EQ(host->get_cached_cgContext(inner), context);
    EXPECT_FALSE(inner);
    EXPECT_EQ(host->p_context_balance_check, 1);

    // Port coordinates drawn through the context reach the port (y up from the content's bottom).
    const Rect port = Port_Rect(host->windowRef_());
    QDX_RGBForeColor(RGBColor{65535, 0, 0}, context);
    QDX_PaintRect(Rect{10, 10, 20, 20}, context, port.bottom - port.top);
    host->finish_cgContext(inner);
    EXPECT_EQ(host->p_context_balance_check, 1) << "a nested finish does nothing";
    host->finish_cgContext(outer);
    EXPECT_EQ(host->p_context_balance_check, 0);
    EXPECT_GT(pixel(host->windowRef_(), 15, 15).red, 60000);
    EXPECT_LT(pixel(host->windowRef_(), 15, 15).green, 5000);

    EXPECT_TRUE(host->get_cached_cgContext(outer));
    EXPECT_TRUE(outer) << "after the outer finish a new drawing makes its context again";
    host->finish_cgContext(outer);
    host->finish_cgContext(true);
    EXPECT_EQ(host->p_context_balance_check, -1) << "a finish without a context still counts down";
}

TEST_F(CarbonHostWindow, CocoaContextsAreCurrentWhileLentAndTheFormerOneComesBack)
{
    NSWindow_Carbon_replacement_YL* host = makeHost();
    NSGraphicsContext* before = NSGraphicsContext::currentContext();
    bool outer = false;
    bool inner = false;
    NSGraphicsContext* context = host->get_cached_NSGraphicsContext(outer);
    ASSERT_TRUE(context);
    EXPECT_TRUE(outer);
    EXPECT_EQ(NSGraphicsContext::currentContext(), context);
    EXPECT_EQ(host->get_cached_NSGraphicsContext(inner), context);
    EXPECT_FALSE(inner);
    host->finish_cached_NSGraphicsContext(inner);
    EXPECT_EQ(NSGraphicsContext::currentContext(), context) << "still lent to the outer drawing";
    host->finish_cached_NSGraphicsContext(outer);
    EXPECT_EQ(NSGraphicsContext::currentContext(), before);
    EXPECT_EQ(host->p_context_balance_check, 0);

    NSGraphicsContext* first = host->get_new_NSGraphicsContext();
    NSGraphicsContext* second = host->get_new_NSGraphicsContext();
    EXPECT_NE(first, second) << "a new context every time";
    EXPECT_EQ(host->p_new_context_balance_check, 2);
    host->finish_new_NSGraphicsContext(second);
    host->finish_new_NSGraphicsContext(first);
    EXPECT_EQ(host->p_new_context_balance_check, 0);
    EXPECT_EQ(NSGraphicsContext::currentContext(), before);

    EXPECT_EQ(NS_CONTEXT_START_new_local(nullptr), nullptr);
    EXPECT_EQ(NS_CONTEXT_end_local(nullptr, nullptr), 0);
}

class CountingKind : public WindowKind {
public:
    explicit CountingKind(SInt32& updates) : updates_(updates) {}
    void updateWindow(WindowRef) override { ++updates_; }

private:
    SInt32& updates_;
};

TEST_F(CarbonHostWindow, TheContentIsDrawnThroughTheKindOfAHostedTypeOnly)
{
    const struct {
        long type;
        SInt32 updates;
    } cases[] = {{TIMELINE_WINDOW, 1}, {MOVIE_DISPLAY_WINDOW, 1}, {CODE_INPUT_WINDOW, 1}, {SEARCH_WINDOW, 0}, {0, 0}};
    for (const auto& c : cases) {
        SInt32 updates = 0;
        auto previous = WINDOW__Register_Kind(static_cast<SInt32>(c.type), std::make_unique<CountingKind>(updates));
        NSWindow_Carbon_replacement_YL* host = makeHost();
        if (c.type)
            WINDOW_LIST_PRV__Add_Window(host->windowRef_(), c.type == CODE_INPUT_WINDOW ? BASE_CLASS_WINDOW : c.type,
                                        nullptr, c.type);
        EXPECT_EQ(host->draw_Content(), 0);
        EXPECT_EQ(updates, c.updates) << "type " << c.type;
        DisposeWindow(host->windowRef_());
        WINDOW__Register_Kind(static_cast<SInt32>(c.type), std::move(previous));
    }
}

}  // namespace
