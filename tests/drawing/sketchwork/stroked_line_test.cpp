#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/line_geometry.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Line = CFRef<ZBStrokedLine*>;

Line lineFrom(CGPoint origin, CGPoint destination, CFStringRef originId = nullptr, CFStringRef destinationId = nullptr)
{
    return Line::adopt(ZBStrokedLine::lineWithOriginPoint_destinationPoint_originLineEndingId_destinationLineEndingId(
        origin, destination, originId, destinationId));
}

// Counts the notifications of one name from one object while alive.
struct Counter {
    Counter(CFStringRef name, const void* object)
        : token(NSNotificationCenter::defaultCenter()->addObserver(name, object, [this](const NSNotification&) { ++count; }))
    {
    }
    ~Counter() { NSNotificationCenter::defaultCenter()->removeObserver(token); }
    int count = 0;
    NSNotificationCenter::Token token;
};

TEST(LineEndings, TheCatalogueAndItsIds)
{
    const auto& shapes = ZBLineEndingShape::lineEndingShapes();
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(&shapes, &ZBLineEnding::lineEndingShapes());
    EXPECT_EQ(ZBLineEndingShape::lineEndingTypes(),
              (std::vector<ZBLineEndingType>{ZBLineEndingTypePolyline, ZBLineEndingTypePolyline, ZBLineEndingTypePolyline,
                                             ZBLineEndingTypeCircle, ZBLineEndingTypePolyline}));
    const struct {
        CFStringRef id;
        std::size_t index;   // 5: none
    } ids[] = {{CFSTR("Simple Arrow"), 0}, {CFSTR("Filled Arrow"), 1}, {CFSTR("Romb"), 2}, {CFSTR("Club"), 3},
               {CFSTR("Termination"), 4}, {CFSTR("Arrow"), 5}, {CFSTR("simple arrow"), 5}, {nullptr, 5}};
    for (const auto& c : ids)
        EXPECT_EQ(ZBLineEndingShape::lineEndingShapeWithId(c.id), c.index < 5 ? shapes[c.index] : nullptr) << c.index;
    EXPECT_EQ(shapes[3]->points(), std::vector<CGPoint>{CGPointMake(2.3, 2.3)});
    EXPECT_EQ(shapes[1]->effectiveRadius(), 5);
    EXPECT_TRUE(shapes[1]->isClosed());
    EXPECT_EQ(ZBLineEndingRombShape().shape(), shapes[2]);
    EXPECT_EQ(ZBLineEnding::lineEndingWithId(nullptr), nullptr);
}

TEST(StrokedLine, FrameMovesAndAngles)
{
    Line line = lineFrom({10, 40}, {30, 20});
    EXPECT_EQ(line->frame(), CGRectMake(10, 20, 20, 20));
    line->setPosition({0, 0});
    EXPECT_EQ(line->originPoint(), CGPointMake(0, 20));
    EXPECT_EQ(line->destinationPoint(), CGPointMake(20, 0));
    EXPECT_FALSE(line->allowChangeWidth());
    EXPECT_FALSE(line->canHideStroke());
    line->setBounds(CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(line->frame(), CGRectMake(0, 0, 20, 20));

    Line beyond = lineFrom({-50, -10}, {-20, -30});   // not clamped into the field
    beyond->setFrameResizing(beyond->frame());
    EXPECT_EQ(beyond->position(), CGPointMake(-50, -30));

    Line flat = lineFrom({0, 0}, {10, 0});
    EXPECT_DOUBLE_EQ(flat->lineEndingOriginAngle(), std::numbers::pi);
    EXPECT_EQ(flat->lineEndingDestinationAngle(), 0);
    EXPECT_EQ(flat->angleRadians(), 0);
    EXPECT_DOUBLE_EQ(lineFrom({0, 10}, {0, 0})->angleRadians(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(lineFrom({0, 0}, {0, 10})->angleRadians(), -std::numbers::pi / 2);
}

TEST(StrokedLine, ChangingSettersNotifyOnlyForAMovedPoint)
{
    Line line = lineFrom({0, 0}, {10, 10});
    line->setFrameResizing(CGRectMake(1, 2, 3, 4));
    Counter changing(ZBFramedObjectPositionIsChangingNotification, line.get());
    line->setOriginChanging({0, 0});
    EXPECT_EQ(changing.count, 0);
    EXPECT_EQ(line->position(), CGPointMake(1, 2));
    line->setDestinationChanging({20, 5});
    EXPECT_EQ(changing.count, 1);
    EXPECT_EQ(line->position(), CGPointMake(0, 0));
    EXPECT_EQ(line->bounds(), CGRectMake(0, 0, 20, 5));
}

TEST(StrokedLine, KnobDragsAndMovesUndoInOneStep)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    Line line = lineFrom({10, 40}, {30, 20});
    line->setUndoManager(undo.get());

    undo->beginUndoGrouping();
    line->setUserPosition({0, 0});   // the stored frame still lags behind the made line
    undo->endUndoGrouping();
    EXPECT_EQ(line->originPoint(), CGPointMake(0, 20));
    undo->beginUndoGrouping();
    line->setUserDestination({50, 60});
    undo->endUndoGrouping();

    undo->undo();
    EXPECT_EQ(line->destinationPoint(), CGPointMake(20, 0));
    undo->undo();
    EXPECT_EQ(line->originPoint(), CGPointMake(10, 40));
    EXPECT_EQ(line->destinationPoint(), CGPointMake(30, 20));
    undo->redo();
    EXPECT_EQ(line->originPoint(), CGPointMake(0, 20));

    Counter moved(ZBFramedObjectPositionDidChangeNotification, line.get());
    undo->beginUndoGrouping();
    line->setUserOrigin_destination({1, 1}, {2, 2});
    undo->endUndoGrouping();
    undo->undo();
    EXPECT_EQ(line->originPoint(), CGPointMake(0, 20));
    EXPECT_EQ(moved.count, 2);
}

TEST(StrokedLine, EndingIdsUndoAndNotifyEveryTime)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    undo->setGroupsByEvent(false);
    Line line = lineFrom({0, 0}, {10, 0}, CFSTR("Club"), nullptr);
    line->setUndoManager(undo.get());
    Counter origin(ZBLineEndingOriginChangedNotification, line.get());
    Counter destination(ZBLineEndingDestinationChangedNotification, line.get());

    undo->beginUndoGrouping();
    line->setUserOriginLineEndingId(CFSTR("Club"));
    undo->endUndoGrouping();
    EXPECT_EQ(origin.count, 1);
    EXPECT_TRUE(undo->canUndo());

    undo->beginUndoGrouping();
    line->setUserDestinationLineEndingId(CFSTR("Romb"));
    undo->endUndoGrouping();
    EXPECT_TRUE(CFEqual(line->destinationLineEnding()->lineEndingId(), CFSTR("Romb")));
    undo->undo();
    EXPECT_EQ(line->destinationLineEnding(), nullptr);
    EXPECT_EQ(destination.count, 2);

    ZBLineEnding* club = line->originLineEnding();
    line->setOriginLineEndingId(CFSTR("Romb"));
    EXPECT_EQ(line->originLineEnding(), club);   // the id is written into the ending it has
    line->setOriginLineEndingId(nullptr);
    EXPECT_EQ(line->originLineEnding(), nullptr);
    line->setOriginLineEndingId(CFSTR("Club"));
    ASSERT_TRUE(line->originLineEnding());
    EXPECT_EQ(line->originLineEnding()->lineEndingShape(), ZBLineEndingShape::lineEndingShapeWithId(CFSTR("Club")));
}

TEST(StrokedLine, CopiesKeepEndingsOfTheirOwn)
{
    Line line = lineFrom({1, 2}, {3, 4}, CFSTR("Filled Arrow"), nullptr);
    Line copy = Line::adopt(static_cast<ZBStrokedLine*>(line->copyWithZone()));
    line->setOriginLineEndingId(CFSTR("Romb"));
    EXPECT_TRUE(CFEqual(copy->originLineEnding()->lineEndingId(), CFSTR("Filled Arrow")));
    EXPECT_EQ(copy->destinationLineEnding(), nullptr);
    EXPECT_EQ(copy->destinationPoint(), CGPointMake(3, 4));
    copy->setOriginLineEndingId(CFSTR("Club"));
    EXPECT_TRUE(CFEqual(line->originLineEnding()->lineEndingId(), CFSTR("Romb")));
    EXPECT_EQ(copy->queryInterface(ZBLineEndingsInterfaceRef()), copy.get());
    EXPECT_EQ(copy->queryInterface(ZBFillObjectInterfaceRef()), nullptr);
}

TEST(StrokedLine, ArchivesRoundTripByteForByte)
{
    Line line = lineFrom({0.1, 40}, {30, -2.5}, CFSTR("Simple Arrow"), nullptr);
    line->setStrokeWidth(3);
    line->setFrameResizing(line->frame());
    CFRef<CFDataRef> data = sketchworktest::archive(line.get());
    auto* read = static_cast<ZBStrokedLine*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kZBStrokedLineArchiveClass, &kZBStrokeArchiveClass, &kZBColorArchiveClass, &kZBLineEndingArchiveClass,
         &kZBPointArchiveClass},
        data, nullptr));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->originPoint(), CGPointMake(static_cast<double>(0.1f), 40));
    EXPECT_TRUE(CFEqual(read->originLineEnding()->lineEndingId(), CFSTR("Simple Arrow")));
    EXPECT_EQ(read->destinationLineEnding(), nullptr);
    EXPECT_EQ(read->strokeWidth(), 3);
    CFRef<CFDataRef> again = sketchworktest::archive(read);
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data, ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(again, ZBObjectHashCodingKey)));
    auto* bare = static_cast<ZBStrokedLine*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kZBStrokedLineArchiveClass}, sketchworktest::handWritten("ZBStrokedLine", {{ZBObjectVersionCodingKey, SInt64{5}}}),
        nullptr));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->originLineEnding(), nullptr);
    EXPECT_EQ(bare->destinationPoint(), CGPointMake(0, 0));
}

}  // namespace
