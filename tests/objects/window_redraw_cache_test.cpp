#include "core/drawing_host.h"
#include "moviemaking/organiser/organiser_model.h"
#include "objects/timeline_fixture.h"
#include "objects/window_redraw_cache.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "support/environment.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

class RedrawCache : public WrappedTimeline {
protected:
    RedrawCache()
    {
        Update_window(*timeline_);
        nextTurn();
    }

    // Runs the main queue until everything queued so far has run.
    static void nextTurn()
    {
        bool done = false;
        dispatch_async_main([&done] { done = true; });
        ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    }

    RGBColor pixel(Point where)
    {
        SetPortWindowPort(window_);
        RGBColor colour{};
        GetCPixel(where.h, where.v, &colour);
        return colour;
    }

    // The middle of where an instance of the row from 100 s to 200 s is drawn.
    Point instanceMiddle(SInt32 row = 1)
    {
        Rect box{};
        Rect_double exact{};
        Get_Instance_Rect_from_Times(*timeline_, row, 100, 200, box, exact);
        return Point{static_cast<SInt16>((box.top + box.bottom) / 2), static_cast<SInt16>((box.left + box.right) / 2)};
    }

    void paintOver(Point where, const RGBColor& colour)
    {
        SetPortWindowPort(window_);
        RGBForeColor(&colour);
        const Rect spot{where.v, where.h, static_cast<SInt16>(where.v + 1), static_cast<SInt16>(where.h + 1)};
        PaintRect(&spot);
    }

    static bool same(const RGBColor& a, const RGBColor& b)
    {
        return a.red / 257 == b.red / 257 && a.green / 257 == b.green / 257 && a.blue / 257 == b.blue / 257;
    }
};

TEST_F(RedrawCache, ManyEditsInOneTurnRedrawTheWindowOnceAtTheNextTurn)
{
    const Point where = instanceMiddle();
    const RGBColor empty = pixel(where);

    KQTimelineRowWrapper* goal = row(1);
    for (int i = 0; i < 100; ++i)
        goal->addInstanceWithStartTime_endTime_makeRoom(100, 200, false)->setTranscription(CFSTR("edit"));
    EXPECT_TRUE(same(pixel(where), empty)) << "drawn before the turn ended";

    nextTurn();
    const RGBColor drawn = pixel(where);
    EXPECT_FALSE(same(drawn, empty)) << "not redrawn at the next turn";

    // Nothing else is pending: a mark made on the window now stays.
    const RGBColor mark{65535, 0, 65535};
    paintOver(where, mark);
    nextTurn();
    nextTurn();
    EXPECT_TRUE(same(pixel(where), mark));
}

TEST_F(RedrawCache, EveryEditMarksTheTimelineModifiedAndRedrawsItButTimeSettersChangeTheRecordOnly)
{
    KQTimelineInstanceWrapper* instance = row(3)->addInstanceWithStartTime_endTime_makeRoom(300, 400, false);
    instance->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Header")));
    nextTurn();
    // Each edit redraws at least the row it changed; rows added or renamed, the whole row area.
    struct Case {
        const char* edit;
        std::function<void()> run;
        bool edits;
        SInt32 row;   // where the mark is painted
    };
    const Case cases[] = {
        {"appendRow", [&] { wrapper_->appendRow(); }, true, 1},
        {"setName", [&] { row(2)->setName(CFSTR("Pass")); }, true, 1},
        {"setColor", [&] { row(2)->setColor(nullptr); }, true, 2},
        {"addInstance", [&] { row(3)->addInstanceWithStartTime_endTime_makeRoom(500, 510, true); }, true, 3},
        {"setTranscription", [&] { instance->setTranscription(CFSTR("cross")); }, true, 3},
        {"appendLabel", [&] { instance->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Goal"))); }, true, 3},
        {"appendLabel_eventTime",
         [&] { instance->appendLabel_eventTime(KQInstanceLabel::labelWithName(CFSTR("Shot")), 3); }, true, 3},
        {"removeLabelWithIndex", [&] { instance->removeLabelWithIndex(0); }, true, 3},
        {"setStartTime", [&] { instance->setStartTime(310); }, false, 3},
        {"setEndTime", [&] { instance->setEndTime(390); }, false, 3},
        {"setEventTime", [&] { instance->setEventTime(7); }, false, 3},
        {"makeDeleted", [&] { instance->makeDeleted(); }, true, 3},
    };
    const RGBColor mark{65535, 0, 65535};
    for (const Case& c : cases) {
        const Point where = instanceMiddle(c.row);
        timeline_->set_changed_since_save(0);
        paintOver(where, mark);
        c.run();
        nextTurn();
        EXPECT_EQ(timeline_->changed_since_save(), c.edits ? 1 : 0) << c.edit;
        EXPECT_EQ(same(pixel(where), mark), !c.edits) << c.edit;
    }
}

TEST_F(RedrawCache, AWindowClosedBeforeTheTurnIsSkipped)
{
    row(1)->addInstanceWithStartTime_endTime_makeRoom(100, 200, false);
    closeWindow();
    nextTurn();
    SUCCEED();
}

TEST_F(RedrawCache, RequestsFromAnotherThreadChangeNothing)
{
    timeline_->Add_Instance(1, 100, 200, 0, 0);
    nextTurn();
    const Point where = instanceMiddle();
    const RGBColor mark{65535, 0, 65535};
    paintOver(where, mark);
    std::thread([this] { KQWindowRedrawCache::redraw(window_); }).join();
    nextTurn();
    EXPECT_TRUE(same(pixel(where), mark));
    KQWindowRedrawCache::redraw(window_);
    nextTurn();
    EXPECT_FALSE(same(pixel(where), mark));
}

TEST_F(RedrawCache, AMovieOrganiserLaysOutItsRowsAgain)
{
    const WindowRef window = Create_new_Movie_Organiser({60, 20, 460, 780}, 0);
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window);
    ASSERT_NE(organiser, nullptr);
    ROW_movie_organiser* row = organiser->Get_Row(organiser->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES));
    row->Get_Instance(row->Add_Instance())->Set_Instance_Times(5, 8);
    organiser->c_maximum_row_time = 0;

    KQWindowRedrawCache::redraw(window);
    nextTurn();
    EXPECT_DOUBLE_EQ(organiser->c_maximum_row_time, 3);
    NSWindow::fromWindowRef(window)->close();
}

}  // namespace
