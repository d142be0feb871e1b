#include "timeline/window/timeline_window_state.h"
#include "core/pen_utilities.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/instance_drawing.h"
#include "tests/timeline/timeline_window_fixture.h"

#include "core/row_colours.h"

namespace {

const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{65535, 65535, 65535};

}  // namespace

// Row 1 light (selected instance), row 2 dark (unselected instance), one second per pixel.
class InstanceDrawing : public TimelineWindowTest {
protected:
    InstanceDrawing()
    {
        rows(3);
        pixelPerSecond();
        timeline.Set_Row_Colour_v2(1, 0.9, 0.8, 0.5);
        timeline.Set_Row_Colour_v2(2, 0.1, 0.1, 0.3);
        timeline.Add_Instance(1, 100, 400, 0, 0);   // x 243 .. 544, y 53 .. 68
        timeline.Add_Instance(2, 100, 400, 0, 0);   // y 71 .. 86
        timeline.Get_instance_struct_Handle(1, 1)->selected = 1;
        timeline.Get_instance_struct_Handle(1, 1)->selection_order = 7;
    }

    RGBColor rowColour(SInt32 row)
    {
        RGBColor colour{};
        timeline.Get_Row_Colour_v2(row, colour);
        return colour;
    }

    // The pixels of a row of the box between two x that differ from the colour.
    int differing(SInt16 v, SInt16 from, SInt16 to, const RGBColor& colour)
    {
        int count = 0;
        for (SInt16 h = from; h < to; ++h)
            count += near(pixel(h, v), colour) ? 0 : 1;
        return count;
    }
};

TEST_F(InstanceDrawing, BoxesTakeTheShadeOfTheirRowAndTheFrameThatStandsOut)
{
    Update_window(timeline);
    RGBColor selectedFill, plainFill;
    Get_RGB_Darker_Colour_by_fraction(0.4, rowColour(1), selectedFill);
    Get_RGB_Lighter_Colour_by_fraction(0.4, rowColour(2), plainFill);
    EXPECT_TRUE(near(pixel(400, 60), selectedFill));
    EXPECT_TRUE(near(pixel(243, 60), kBlack));    // light row: black frame
    EXPECT_TRUE(near(pixel(400, 78), plainFill));
    EXPECT_TRUE(near(pixel(243, 78), kWhite));    // dark row: white frame
    EXPECT_TRUE(near(pixel(200, 60), rowColour(1)));    // the row's background outside the box
    RGBColor below;
    Get_RGB_Darker_Colour_by_fraction(0.85, kWhite, below);
    EXPECT_TRUE(near(pixel(400, 200), below));    // below the last row
}

TEST_F(InstanceDrawing, TheSelectionOrderShowsOnlyWhenMoviesFollowIt)
{
    RGBColor fill;
    Get_RGB_Darker_Colour_by_fraction(0.4, rowColour(1), fill);
    timeline.set_movie_making_mode(1);
    Update_window(timeline);
    const int numberOnly = differing(58, 246, 290, fill) + differing(62, 246, 290, fill);
    timeline.set_movie_making_mode(4);
    Update_window(timeline);
    const int withOrder = differing(58, 246, 290, fill) + differing(62, 246, 290, fill);
    EXPECT_GT(numberOnly, 0);
    EXPECT_GT(withOrder, numberOnly);
}

TEST_F(InstanceDrawing, InstancesWithoutAMovieToPlayAreHatched)
{
    RGBColor fill;
    Get_RGB_Lighter_Colour_by_fraction(0.4, rowColour(2), fill);
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(0);
    Update_window(timeline);
    EXPECT_EQ(differing(78, 300, 540, fill), 0);
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(633);
    Update_window(timeline);
    EXPECT_GT(differing(78, 300, 540, fill), 20);
}

TEST_F(InstanceDrawing, InstancesWithADrawingAreMarkedInTheirTopLeftCorner)
{
    RGBColor selectedFill, plainFill;
    Get_RGB_Darker_Colour_by_fraction(0.4, rowColour(1), selectedFill);
    Get_RGB_Lighter_Colour_by_fraction(0.4, rowColour(2), plainFill);
    const auto corner = [&](SInt16 top, const RGBColor& fill) { return differing(top, 244, 247, fill) + differing(top + 1, 244, 247, fill); };
    const UInt8 bytes[] = {1};
    const auto drawing = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, 1));
    const auto empty = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, 0));
    timeline.Get_instance_struct_Handle(1, 1)->setDrawing(empty.get());
    Update_window(timeline);
    EXPECT_EQ(corner(54, selectedFill), 0);
    EXPECT_EQ(corner(72, plainFill), 0);
    timeline.Get_instance_struct_Handle(1, 1)->setDrawing(drawing.get());
    timeline.Get_instance_struct_Handle(2, 1)->setDrawing(drawing.get());
    Update_window(timeline);
    EXPECT_GT(corner(54, selectedFill), 0);
    EXPECT_GT(corner(72, plainFill), 0);
    // White strokes on the selected instance, black on the other.
    EXPECT_GT(pixel(244, 55).red, selectedFill.red);
    EXPECT_LT(pixel(244, 73).red, plainFill.red);
}

TEST_F(InstanceDrawing, AnInstanceBeingInsertedIsDrawnOverItsRow)
{
    timeline.window_state().c_insert_row = 3;
    timeline.window_state().c_insert_start_secs = 300;   // given backwards
    timeline.window_state().c_insert_end_secs = 200;
    Update_window(timeline);
    RGBColor grey;
    Get_RGB_Lighter_Colour_by_fraction(0.5, timeline.window_state().insertion_colour, grey);
    // 80 % of the lighter grey over the row's colour.
    const RGBColor row = rowColour(3);
    const auto over = [](UInt16 c, UInt16 under) { return static_cast<UInt16>(c * 0.8 + under * 0.2); };
    EXPECT_TRUE(near(pixel(400, 96), RGBColor{over(grey.red, row.red), over(grey.green, row.green),
                                              over(grey.blue, row.blue)}));
    EXPECT_TRUE(near(pixel(600, 96), row));
}

// Row 3: a light grey row with one unselected instance, x 243 .. 544, y 89 .. 104; its number "1"
// ends before x 262.
class InstanceTexts : public InstanceDrawing {
protected:
    InstanceTexts()
    {
        timeline.Set_Row_Colour_v2(3, 0.9, 0.9, 0.9);
        timeline.Add_Instance(3, 100, 400, 0, 0);
        Get_RGB_Lighter_Colour_by_fraction(0.4, rowColour(3), fill);
    }

    instance_STRUCT& record() { return *timeline.Get_instance_struct_Handle(3, 1); }

    void addLabel(CFStringRef name, CFStringRef group)
    {
        const void* path[] = {name, group};
        const auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
        timeline.XLABEL__Add_CF_Array(3, 1, nullptr, 1, 0, 0, array.get());
    }

    // Pixels after the number that differ from the fill, and those that are plainly blue.
    int inkAfterNumber()
    {
        int count = 0;
        for (SInt16 v = 91; v < 103; ++v)
            count += differing(v, 262, 540, fill);
        return count;
    }
    int bluePixels()
    {
        int count = 0;
        for (SInt16 v = 91; v < 103; ++v)
            for (SInt16 h = 262; h < 540; ++h) {
                const RGBColor c = pixel(h, v);
                count += c.blue > c.red + 20000 && c.blue > c.green + 20000 ? 1 : 0;
            }
        return count;
    }

    RGBColor fill{};
};

TEST_F(InstanceTexts, OnlyVisibleLabelsAreDrawnAfterTheNumber)
{
    Update_window(timeline);
    EXPECT_EQ(inkAfterNumber(), 0);
    addLabel(CFSTR("Player 7"), CFSTR("Home team"));
    Update_window(timeline);
    const int shown = inkAfterNumber();
    EXPECT_GT(shown, 40);
    record().labels.front()->visible = 0;
    Update_window(timeline);
    EXPECT_EQ(inkAfterNumber(), 0);
}

TEST_F(InstanceTexts, FreeTextFollowsTheNotePictureInBlue)
{
    record().free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("Good\npass")));
    Update_window(timeline);
    EXPECT_GT(bluePixels(), 10);
    // The note picture lies between the number and the text.
    EXPECT_GT(differing(96, 262, 272, fill), 5);
}

TEST_F(InstanceTexts, TextsStopAtTheBoxEdge)
{
    record().end_time = 130;   // x 243 .. 274
    addLabel(CFSTR("A rather long player name"), CFSTR("A rather long team name"));
    Update_window(timeline);
    EXPECT_EQ(differing(96, 276, 540, rowColour(3)), 0);
}

// The paint passes over the instances of a sorted row that end before the view or start after it,
// but draws one that started long before the view and reaches into it, and every instance of a
// row that an edit left out of order.
TEST_F(InstanceDrawing, CullingKeepsLongInstancesAndRowsOutOfOrder)
{
    timeline.set_view_start(1000);
    timeline.set_view_end(1633);
    for (int n = 0; n < 25; ++n)
        timeline.Add_Instance(3, 2.0 * n, 2.0 * n + 1, 0, 0);
    timeline.Add_Instance(3, 50, 1300, 0, 0);     // x .. 443
    timeline.Add_Instance(3, 1400, 1410, 0, 0);   // x 543 .. 553
    timeline.Add_Instance(3, 1700, 1710, 0, 0);   // after the view
    Update_window(timeline);
    EXPECT_FALSE(near(pixel(300, 96), rowColour(3)));
    EXPECT_FALSE(near(pixel(548, 96), rowColour(3)));
    EXPECT_TRUE(near(pixel(600, 96), rowColour(3)));

    timeline.Set_Instance_Times(3, 1, 1450, 1460, 0);   // x 593 .. 603, the row no longer sorted
    Update_window(timeline);
    EXPECT_FALSE(near(pixel(598, 96), rowColour(3)));
}

// One instance drawn on its own borrows the host window's cached Cocoa context, current while it
// draws; inside a drawing pass it shares the pass's context and leaves it open for the pass.
TEST_F(InstanceDrawing, OneInstanceDrawsThroughTheHostsCachedCocoaContext)
{
    NSWindow_Carbon_replacement_YL* host = NSWindow_Carbon_replacement_YL::of(timeline.window_ref());
    ASSERT_TRUE(host);
    NSGraphicsContext* before = NSGraphicsContext::currentContext();
    RGBColor fill;
    Get_RGB_Lighter_Colour_by_fraction(0.4, rowColour(2), fill);
    Draw_An_Instance_NS(timeline, 2, 1, 1);
    EXPECT_TRUE(near(pixel(400, 78), fill));
    EXPECT_EQ(host->p_context_balance_check, 0);
    EXPECT_EQ(NSGraphicsContext::currentContext(), before);

    bool made_context = false;
    CGContextRef pass = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    ASSERT_TRUE(pass);
    EXPECT_TRUE(made_context) << "the outer pass makes the host's cached context current";
    bool nested_made = true;
    EXPECT_EQ(NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, nested_made), pass);
    EXPECT_FALSE(nested_made);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, nested_made);
    bool created = true;
    NSGraphicsContext* lent = host->get_cached_NSGraphicsContext(created);
    EXPECT_FALSE(created) << "the pass holds the host's cached context";
    EXPECT_EQ(lent->CGContext(), pass);
    EXPECT_EQ(NSGraphicsContext::currentContext(), lent);
    Draw_An_Instance_NS(timeline, 1, 1, 1);
    EXPECT_EQ(host->p_context_balance_check, 1) << "the nested drawing leaves the pass's context open";
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
    EXPECT_EQ(host->p_context_balance_check, 0);
    EXPECT_EQ(NSGraphicsContext::currentContext(), before);
}
