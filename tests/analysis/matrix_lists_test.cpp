#include "codewindow/code_button.h"
#include "codewindow/document_data.h"
#include "matrix_fixture.h"

#include <map>

namespace matrixtest {
namespace {

using Lists = MatrixTest;

std::vector<std::string> fullNames(CFArrayRef list)
{
    std::vector<std::string> names;
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        auto name = CFRef<CFStringRef>::adopt(
            MATRIX__View::create_full_name_from_label(static_cast<CFArrayRef>(CFArrayGetValueAtIndex(list, i))));
        names.push_back(utf8(name.get()));
    }
    return names;
}

std::string describe(CFTypeRef value)
{
    if (CFGetTypeID(value) == CFStringGetTypeID())
        return utf8(static_cast<CFStringRef>(value));
    std::string text = "[";
    auto array = static_cast<CFArrayRef>(value);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        text += (i ? ", " : "") + describe(CFArrayGetValueAtIndex(array, i));
    return text + "]";
}

TEST(MatrixLists, LabelOrderIsSymmetricAndKeepsDeeperLabelsFirst)
{
    const std::pair<Path, Path> ordered[] = {
        {GO, {"Outcome"}},          // more groups first
        {{"Goal", "Open play"}, GP},
        {GO, GP},
        {{"Goal"}, {"Shot"}},
    };
    for (const auto& [a, b] : ordered) {
        EXPECT_EQ(MATRIX__View::compare_label_order(path(a).get(), path(b).get()), kCFCompareLessThan);
        EXPECT_EQ(MATRIX__View::compare_label_order(path(b).get(), path(a).get()), kCFCompareGreaterThan);
    }
    EXPECT_EQ(MATRIX__View::compare_label_order(path({"goal"}).get(), path({"Goal"}).get()), kCFCompareEqualTo);
}

TEST(MatrixLists, SortedInsertKeepsExactDuplicatesOut)
{
    MATRIX__View matrix;
    for (const Path& p : {Path{"Shot"}, Path{"Goal"}, Path{"goal"}, Path{"Goal"}, GO, Path{"Outcome"}})
        matrix.add_label_to_my_label_list_using_sort(path(p).get());
    const auto names = fullNames(matrix.label_list.get());
    EXPECT_EQ(names, (std::vector<std::string>{"Goal", "goal", "Outcome\u25B6Goal", "Outcome", "Shot"}));
}

TEST(MatrixLists, GroupedArrayNestsByGroup)
{
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const Path& p : {GO, MO, S})
        CFArrayAppendValue(list.get(), path(p).get());
    auto grouped = CFRef<CFArrayRef>::adopt(MATRIX__View::create_grouped_array_from_list(list.get()));
    EXPECT_EQ(describe(grouped.get()), "[[Outcome, Goal, Miss], Shot]");

    MATRIX__View matrix;
    matrix.add_labels_to_label_group_list(list.get());
    matrix.add_labels_to_label_group_list(list.get());
    EXPECT_EQ(describe(matrix.label_group_list.get()), "[Goal, Miss, Shot]");
}

TEST_F(Lists, ColumnsAndRowsFromTheTimeline)
{
    buildFixture();
    for (bool ignoreGroups : {false, true}) {
        preferences.ignore_groups.setBool(ignoreGroups);
        MATRIX__View matrix;
        matrix.timeline_number = timeline.window_unique_number();
        matrix.collect_all_labels_and_rows_from_timeline();
        std::vector<std::string> columns;
        for (SInt32 c = 0; c < matrix.num_raw_columns(); ++c)
            columns.push_back(utf8(MATRIX__View::get_Column_name(matrix.get_raw_Column(c))));
        const std::vector<std::string> expected = ignoreGroups
                                                      ? std::vector<std::string>{"Goal", "Shot", "Miss"}
                                                      : std::vector<std::string>{"Outcome\u25B6Goal", "Shot",
                                                                                 "Penalty\u25B6Goal", "Outcome\u25B6Miss"};
        EXPECT_EQ(columns, expected);
        EXPECT_EQ(matrix.num_raw_rows(), 3);   // every timeline row has its own id
    }
}

TEST_F(Lists, RebuiltListsAreSortedAndSnapshotTaken)
{
    buildFixture();
    MATRIX__View matrix;
    matrix.timeline_number = timeline.window_unique_number();
    matrix.update_label_list_and_row_list();
    EXPECT_EQ(fullNames(matrix.label_list.get()),
              (std::vector<std::string>{"Outcome\u25B6Goal", "Outcome\u25B6Miss", "Penalty\u25B6Goal", "Shot"}));
    EXPECT_EQ(describe(matrix.row_list.get()), "[Attack, Defence]");
    ASSERT_NE(matrix.timeline_cf(), nullptr);
}

TEST(MatrixLists, CodeWindowButtonsBecomeRowsAndColumns)
{
    auto document = CFRef<CWDocument*>::adopt(CWDocument::init());
    auto buttons = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const std::pair<const char*, CWButtonType> made[] = {
        {"Pass", CWButtonType_Code}, {"Good", CWButtonType_Label}, {"Next", CWButtonType_Action},
        {"Off", CWButtonType_Inactive}, {"Good", CWButtonType_Label}};
    for (const auto& [name, type] : made) {
        auto button = CFRef<CWButton*>::adopt(CWButton::init());
        button->setP_primaryName(text(name).get());
        button->setP_codeButtonType(type);
        CFArrayAppendValue(buttons.get(), button.get());
    }
    document->setButtons(buttons.get());
    MATRIX__View matrix;
    matrix.collect_all_buttons_from_code2(document.get());
    EXPECT_EQ(matrix.num_raw_rows(), 1);
    EXPECT_EQ(matrix.num_raw_columns(), 1);
    EXPECT_EQ(utf8(MATRIX__View::get_Column_name(matrix.get_raw_Column(0))), "Good");
}

// Grid (column, row) of a labels tree: group cells above and to the left of their labels.
TEST(MatrixLists, LabelsTreeCellsGiveLabelPaths)
{
    const std::map<std::pair<SInt32, SInt32>, const char*> cells{
        {{1, 1}, "Outcome"}, {{2, 1}, "Goal"}, {{2, 2}, "Miss"}, {{1, 3}, "Set piece"}, {{2, 4}, "Alone"},
        {{1, 5}, "Lonely"}};
    std::vector<CFRef<CFStringRef>> texts;
    MATRIX__View matrix;
    matrix.add_labels_tree_cells(5, 2, [&](SInt32 column, SInt32 row) -> CFStringRef {
        const auto found = cells.find({column, row});
        if (found == cells.end())
            return nullptr;
        texts.push_back(text(found->second));
        return texts.back().get();
    });
    EXPECT_EQ(fullNames(matrix.label_list.get()),
              (std::vector<std::string>{"Lonely", "Outcome\u25B6Goal", "Outcome\u25B6Miss", "Set piece\u25B6Alone"}));
}

}  // namespace
}  // namespace matrixtest
