// Dragging instances out of a timeline window: the drag window's size, the picture and its count,
// and the drop on a movie organiser.
#include "timeline/window/instance_drag.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/input_injection.h"
#include "tests/timeline/scripted_drag.h"
#include "tests/timeline/shown_timeline_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace {

class InstanceDrag : public ShownTimelineTest {
protected:
    // One second per pixel: time t lies at x 143.5 + t.
    static SInt16 rowY(SInt32 r) { return static_cast<SInt16>(52 + 18 * (r - 1) + 9); }
    static SInt16 timeX(double t) { return static_cast<SInt16>(143.5 + t); }
    Point global(SInt16 v, SInt16 h) const
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        return Point{static_cast<SInt16>(content.top + v), static_cast<SInt16>(content.left + h)};
    }
    void select(SInt32 row, SInt32 instance) { timeline_->Set_Instance_Selection(row, instance, 1); }

    // What the view draws in a bitmap of its size.
    struct Drawn {
        std::vector<std::uint8_t> pixels;
        std::size_t width = 0;
        std::size_t height = 0;
        // Red, green and blue at a point of the view (y up).
        std::array<int, 4> at(std::size_t x, std::size_t y) const
        {
            const std::size_t row = height - 1 - y;
            const std::uint8_t* p = &pixels[(row * width + x) * 4];
            return {p[0], p[1], p[2], p[3]};
        }
        bool anyRedIn(std::size_t left, std::size_t bottom, std::size_t right, std::size_t top) const
        {
            for (std::size_t y = bottom; y < top && y < height; ++y)
                for (std::size_t x = left; x < right && x < width; ++x) {
                    const auto c = at(x, y);
                    if (c[0] > 200 && c[1] < 80 && c[2] < 80)
                        return true;
                }
            return false;
        }
    };
    Drawn draw(KQDragInstanceView& view) const
    {
        Drawn drawn;
        drawn.width = static_cast<std::size_t>(view.frame().size.width);
        drawn.height = static_cast<std::size_t>(view.frame().size.height);
        CGContextRef context = CGBitmapContextCreate(drawn.width, drawn.height);
        view.draw_instance_being_dragged(context);
        CGImageRef image = CGBitmapContextCreateImage(context);
        CFDataRef bytes = platform::newPremultipliedRGBAOfImage(image);
        drawn.pixels.assign(CFDataGetBytePtr(bytes), CFDataGetBytePtr(bytes) + CFDataGetLength(bytes));
        CFRelease(bytes);
        CGImageRelease(image);
        CGContextRelease(context);
        return drawn;
    }
};

TEST_F(InstanceDrag, TheDragWindowFitsTheLimitedInstanceWithRoomForItsDetails)
{
    struct Case {
        double start;
        double end;
        CGFloat width;    // of the drag window
    };
    for (const Case& c : {Case{100, 150, 71}, Case{100, 104, 30}, Case{0, 2000, 1520}}) {
        const SInt32 n = timeline_->Add_Instance(3, c.start, c.end, 0, 0);
        const KQDragInstances drag(host_, 3, n);
        const NSRect r = drag.get_window_rect();
        EXPECT_EQ(r.size.width, c.width) << c.start << "-" << c.end;   // the instance's pixels + 20
        const Rect box = drag.instanceRect();
        EXPECT_EQ(r.size.height, box.bottom - box.top + 20 + 50);
        timeline_->Delete_Instance(3, n, 0);
    }
    const KQDragInstances none(nullptr, 1, 1);
    EXPECT_EQ(none.get_window_rect().size.width, 100);
    EXPECT_EQ(none.get_window_rect().size.height, 100);

    const Rect limited = KQDragInstances::limit_instance_Rect(Rect{-5, -40, 4000, 3001});
    EXPECT_EQ(limited.top, 0);
    EXPECT_EQ(limited.left, 0);
    EXPECT_EQ(limited.bottom, 3000);
    EXPECT_EQ(limited.right, 3000);
}

TEST_F(InstanceDrag, ThePictureShowsTheInstanceWithTheCountOfTheOthersSelected)
{
    for (SInt32 i = 0; i < 4; ++i)
        timeline_->Add_Instance(1, 100 + 60 * i, 150 + 60 * i, 0, 0);
    KQDragInstances drag(host_, 1, 1);
    KQDragInstanceView view(NSMakeRect(0, 0, 120, 88));
    view.remember_parent_NSObject(&drag);
    EXPECT_EQ(view.get_KQDragInstances_obj(), &drag);
    const NSRect box = view.get_rect_to_draw_instance();
    EXPECT_EQ(box.origin.x, 10);
    EXPECT_EQ(box.size.width, drag.instanceRect().right - drag.instanceRect().left);
    EXPECT_EQ(box.origin.y, 88 - 10 - box.size.height);

    select(1, 1);
    Drawn one = draw(view);
    const auto inside = one.at(12, static_cast<std::size_t>(box.origin.y + box.size.height / 2));
    EXPECT_GT(inside[3], 200) << "the picture is drawn";
    EXPECT_EQ(one.at(5, 5)[3], 0) << "the rest stays clear";
    EXPECT_FALSE(one.anyRedIn(0, 0, 120, 88)) << "one instance: no count";

    for (SInt32 i = 2; i <= 4; ++i)
        select(1, i);
    Drawn four = draw(view);
    // "+ 3" stands in the room below the picture, from the picture's left.
    EXPECT_TRUE(four.anyRedIn(10, 0, 40, static_cast<std::size_t>(box.origin.y)));
    EXPECT_FALSE(four.anyRedIn(0, static_cast<std::size_t>(box.origin.y), 120, 88));
}

TEST_F(InstanceDrag, AnInstanceWiderThanTheViewIsClippedToItAndFinishingHappensOnce)
{
    timeline_->Add_Instance(1, 0, 600, 0, 0);
    KQDragInstances drag(host_, 1, 1);
    const CFRef<NSView*> content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, 80)));
    auto* view = new KQDragInstanceView(NSMakeRect(0, 0, 200, 80));
    view->remember_parent_NSObject(&drag);
    EXPECT_EQ(view->get_rect_to_draw_instance().size.width, 180);

    content->addSubview(view);
    const CFRef<NSView*> kept = CFRef<NSView*>::adopt(view);   // the test's own reference
    view->Finish_Up_class();
    EXPECT_TRUE(content->subviews().empty());
    EXPECT_EQ(view->get_KQDragInstances_obj(), nullptr);
    view->retain();   // a second release would take the test's reference
    view->Finish_Up_class();
    view->release();
    EXPECT_TRUE(view->isFinished());
}

// The pointer stays inside the picture however far the window would have to go to follow it.
TEST_F(InstanceDrag, ThePointerStaysInsideThePicture)
{
    timeline_->Add_Instance(1, 100, 150, 0, 0);
    KQDragInstances drag(host_, 1, 1);
    drag.set_up();
    const NSRect picture = drag.displayView()->get_rect_to_draw_instance();
    for (const NSPoint pointer : {NSMakePoint(500, 500), NSMakePoint(0, 0), NSMakePoint(1400, 20)}) {
        const NSPoint origin = drag.originFor(pointer);
        EXPECT_GE(pointer.x, origin.x + picture.origin.x);
        EXPECT_LE(pointer.x, origin.x + picture.origin.x + picture.size.width);
        EXPECT_GE(pointer.y, origin.y + picture.origin.y);
        EXPECT_LE(pointer.y, origin.y + picture.origin.y + picture.size.height);
    }
    drag.Finish_Up_class();
    EXPECT_EQ(drag.dragWindow(), nullptr);
}

class InstanceDragToOrganiser : public InstanceDrag {
protected:
    InstanceDragToOrganiser()
    {
        timeline_->Add_Instance(1, 100, 150, 0, 0);
        timeline_->Add_Instance(1, 200, 250, 0, 0);
        timeline_->Add_Instance(2, 300, 350, 0, 0);
        NSWindow* movieHost = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow_, movieHost);
        Source_Movie_Class__* movie = nullptr;
        Get_Window_Object_Ptr(movieWindow_, &movie);
        movie->movie_file_name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("match.mov"));
        timeline_->set_source_movie_window(movieWindow_);
        timeline_->set_linked_movie_path(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("file:///films/match.mov")));
        organiser_ = Create_new_Movie_Organiser({100, 1000, 500, 1400}, 1);
        SelectWindow(window_);
    }
    ~InstanceDragToOrganiser() override
    {
        if (IsValidWindowPtr(organiser_)) {
            Movie_Organiser_of_Window(organiser_)->c_needs_saving = 0;
            WINDOW__Close_Dispose_Window(organiser_);
        }
        timeline_->set_source_movie_window(nullptr);
        WINDOW__Close_Dispose_Window(movieWindow_);
    }
    // Presses on the first instance and moves to the point, then releases.
    void dragTo(Point to)
    {
        const Point from = global(rowY(1), timeX(125));
        ScriptedDrag script({Point{static_cast<SInt16>(from.v + 3), static_cast<SInt16>(from.h + 3)}, to, to});
        platform::injectMouseClick(from, cmdKey);
    }
    SInt32 organiserRows() const { return Movie_Organiser_of_Window(organiser_)->Nu_Rows(); }

    WindowRef movieWindow_ = nullptr;
    WindowRef organiser_ = nullptr;
};

TEST_F(InstanceDragToOrganiser, EachRowWithSelectedInstancesBecomesAnOrganiserRowOnlyOverItsContent)
{
    select(1, 2);
    select(2, 1);
    dragTo(Point{600, 1000});   // the desktop
    EXPECT_EQ(organiserRows(), 0);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(organiser_, kWindowContentRgn, &content), noErr);
    dragTo(Point{static_cast<SInt16>(content.top - 5), static_cast<SInt16>(content.left + 50)});   // its title bar
    EXPECT_EQ(organiserRows(), 0);

    dragTo(Point{static_cast<SInt16>(content.top + 100), static_cast<SInt16>(content.left + 100)});
    EXPECT_EQ(organiserRows(), 2) << "rows 1 and 2, in row order";
    EXPECT_EQ(Movie_Organiser_of_Window(organiser_)->Get_Row(1)->Nu_Instances(), 2);
    EXPECT_EQ(Movie_Organiser_of_Window(organiser_)->Get_Row(2)->Nu_Instances(), 1);
}

}  // namespace
