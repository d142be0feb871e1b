// The row sorts of a timeline and their menu commands, each one undo step.
#include "platform/appkit/input_injection.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/timeline_commands.h"
#include "ui/undo_dispatcher.h"

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

}  // namespace

class RowOrder : public ShownTimelineTest {
protected:
    // Rows named in order, each with the number of instances given.
    void rowsNamed(const Names& names, const std::vector<int>& instances = {})
    {
        while (timeline_->Number_Code_Rows() < static_cast<SInt32>(names.size()))
            timeline_->Add_Row();
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row) {
            timeline_->Set_Row_Name_cf(row, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(names[row - 1])).get(), 1);
            for (int n = 0; n < (instances.empty() ? 0 : instances[row - 1]); ++n)
                timeline_->Add_Instance(row, n * 10.0, n * 10.0 + 5, 0, 0);
        }
        timeline_->set_changed_since_save(0);
    }
    Names names() const
    {
        Names result;
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            result.push_back(rowName(row));
        return result;
    }
    static constexpr UInt16 kOptionKeyCode = 58;
    testsupport::ScopedFakeClock clock_;
};

TEST_F(RowOrder, SortsByNameCountAndColourKeepingEqualsInOrder)
{
    rowsNamed({"beta", "alpha", "Éclair", "Echo", "Alpha"}, {1, 3, 0, 3, 2});
    timeline_->Sort_TiLi_Rows_by_Name();
    EXPECT_EQ(names(), (Names{"alpha", "Alpha", "beta", "Echo", "Éclair"})) << "case and accents folded";
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    timeline_->Sort_TiLi_Rows_by_Number_of_Instances();
    EXPECT_EQ(names(), (Names{"alpha", "Echo", "Alpha", "beta", "Éclair"}));
    timeline_->Sort_TiLi_Rows_Reverse_Order();
    EXPECT_EQ(names(), (Names{"Éclair", "beta", "Alpha", "Echo", "alpha"}));

    const struct {
        const char* name;
        double red, green, blue;
    } colours[] = {{"dark red", 0.45, 0, 0}, {"white", 1, 1, 1}, {"light red", 1, 0.75, 0.75}, {"grey", 0.5, 0.5, 0.5},
                   {"light blue", 0.75, 0.75, 1}};
    Names colourNames;
    for (const auto& c : colours)
        colourNames.push_back(c.name);
    rowsNamed(colourNames);
    for (SInt32 row = 1; row <= 5; ++row)
        timeline_->Set_Row_Colour_v2(row, colours[row - 1].red, colours[row - 1].green, colours[row - 1].blue);
    EXPECT_EQ(timeline_->Sort_TiLi_Rows_by_Color(), 1);
    // Boxes (column, grid row): white (1, 1), light blue (20, 2), light red (30, 2: red closes the
    // ring), grey (1, 10), dark red (30, 19).
    EXPECT_EQ(names(), (Names{"white", "light blue", "light red", "grey", "dark red"}))
        << "light bands first, within a band grey then the ring";
    EXPECT_EQ(timeline_->Sort_TiLi_Rows_by_Color(), 0) << "sorted already";
}

TEST_F(RowOrder, OneRowIsLeftAlone)
{
    while (timeline_->Number_Code_Rows() > 1)
        timeline_->Move_Row_To_Undo_Area(timeline_->Number_Code_Rows());
    timeline_->set_changed_since_save(0);
    timeline_->Sort_TiLi_Rows_by_Name();
    timeline_->Sort_TiLi_Rows_Reverse_Order();
    EXPECT_EQ(timeline_->Sort_TiLi_Rows_by_Color(), 0);
    EXPECT_EQ(timeline_->changed_since_save(), 0);
}

TEST_F(RowOrder, MenuCommandsReverseWithOptionAndAreOneUndoStepEach)
{
    const Names before{"beta", "alpha", "gamma"};
    const struct {
        void (*command)();
        bool option;
        Names after;
    } cases[] = {
        {DoMenu_Sort_TiLi_Rows_by_Name, false, {"alpha", "beta", "gamma"}},
        {DoMenu_Sort_TiLi_Rows_by_Name, true, {"gamma", "beta", "alpha"}},
        {DoMenu_Reverse_Sort_TiLi_Rows, false, {"gamma", "alpha", "beta"}},
        {DoMenu_Reverse_Sort_TiLi_Rows, true, {"beta", "alpha", "gamma"}},
        {DoMenu_Sort_TiLi_Rows_by_Number_Of_Instances, false, {"alpha", "gamma", "beta"}},
        {DoMenu_Sort_TiLi_Rows_by_NAME_and_then_by_COLOR, false, {"alpha", "beta", "gamma"}},
        {DoMenu_Sort_TiLi_Rows_by_Color, false, {"beta", "alpha", "gamma"}},
    };
    rowsNamed(before, {0, 2, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.after[0] << " option " << c.option);
        timeline_->set_changed_since_save(0);
        clock_.advance(1);
        if (c.option)
            ASSERT_TRUE(platform::injectKey(kOptionKeyCode, optionKey, true));
        c.command();
        platform::releaseAllInput();
        EXPECT_EQ(names(), c.after);
        EXPECT_EQ(timeline_->changed_since_save(), 1);
        if (c.after != before) {
            Undo_last_Thing();
            EXPECT_EQ(names(), before);
        }
    }
}

TEST_F(RowOrder, MenuCommandsLeaveATimelineBehindAnotherWindowAlone)
{
    rowsNamed({"beta", "alpha", "gamma"});
    const Rect bounds{600, 100, 700, 300};
    WindowRef sheet = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &sheet), noErr);
    ShowWindow(sheet);
    SelectWindow(sheet);
    DoMenu_Sort_TiLi_Rows_by_Name();
    DoMenu_Reverse_Sort_TiLi_Rows();
    EXPECT_EQ(names(), (Names{"beta", "alpha", "gamma"}));
    EXPECT_EQ(timeline_->changed_since_save(), 0);
    DisposeWindow(sheet);
}

TEST_F(RowOrder, XMLSortOrderPutsRowsWithoutAnOrderLastAndKeepsEqualsInOrder)
{
    struct Case {
        std::vector<double> orders;
        Names sorted;
    };
    const Case cases[] = {
        {{3, 0, 1}, {"c", "a", "b"}},
        {{2, 2, 1}, {"c", "a", "b"}},
        {{0, 0, 0}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        rowsNamed({"a", "b", "c"});
        for (SInt32 row = 1; row <= 3; ++row)
            timeline_->Sort_order_XML__set(row, c.orders[row - 1]);
        timeline_->Sort_TiLi_Rows_by__Sort_order_XML();
        EXPECT_EQ(names(), c.sorted);
        EXPECT_EQ(timeline_->changed_since_save(), 1);
        while (timeline_->Number_Code_Rows() > 0)
            timeline_->Dispose_Row(timeline_->Number_Code_Rows());
    }
}
