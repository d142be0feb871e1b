// Matrix windows as objects of the replace search: rows by title, columns by their labels, the
// selection through swapped axes, and a closed window.
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/search/matrix_for_find.h"
#include "analysis/search/result_groups.h"
#include "tests/analysis/matrix_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace matrixtest;

class MatrixForFindTest : public MatrixTest {
protected:
    MatrixForFindTest() { reset_all_globals_to_defaults(); }
    ~MatrixForFindTest() override
    {
        for (WindowRef w : MATRIX__windows()) {
            if (MATRIX__View* m = MATRIX__matrix_of(w))
                m->change_count = 0;
            MATRIX__quit(w);
        }
        reset_all_globals_to_defaults();
    }

    // Rows Attack and Defence; columns Outcome▶Goal and Shot.
    MATRIX__View& open(bool swapped = false)
    {
        buildFixture();
        auto matrix = std::make_unique<MATRIX__View>();
        link(*matrix, {"Attack", "Defence"});
        matrix->add_column_with_label(path(GO).get());
        matrix->add_column_with_label(path(S).get());
        matrix->swap = swapped;
        matrix->select.swapped = swapped;
        MATRIX__View& m = *matrix;
        window = MATRIX__window(std::move(matrix), CFSTR("Counted"), nullptr, -1, -1, false);
        return m;
    }

    CFRef<ReplaceSearch_XB*> search(const char* text, const char* replacement, ReplaceSearchScope scope)
    {
        auto made = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
        made->setP_searchString(matrixtest::text(text).get());
        made->setP_replaceString(matrixtest::text(replacement).get());
        made->setP_scopeFlags(scope);
        return made;
    }

    WindowRef window = nullptr;
};

}  // namespace

TEST_F(MatrixForFindTest, RowsAndColumnsAreFoundAndRenamedWithinTheScope)
{
    MATRIX__View& m = open();
    auto matrix = CFRef<MatrixWindowForFind_XB*>::adopt(MatrixWindowForFind_XB::initWithMatrixWindow(window));
    ASSERT_TRUE(matrix);
    auto again = CFRef<MatrixWindowForFind_XB*>::adopt(MatrixWindowForFind_XB::initWithMatrixWindow(window));
    EXPECT_TRUE(matrix->isEqual(again.get()));
    EXPECT_EQ(matrix->hash(), again->hash());
    auto rows = matrix->p_allRows();
    auto columns = matrix->p_allColumns();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(utf8(rows[1]->p_title()), "Defence");
    ASSERT_EQ(columns[0]->p_numberOfLabels(), 1u);
    EXPECT_EQ(utf8(columns[0]->f_labelAtIndex(0)->group()), "Outcome");

    const ReplaceSearchScope all = ~ReplaceSearchScope(0);
    EXPECT_FALSE(columns[0]->f_meetsSearchCriteria(search("Goal", "Score", all & ~MatrixWindows_ReplaceSearchScope_XB).get()))
        << "the matrix windows are out of scope";
    const auto goal = search("Goal", "Score", all);
    ASSERT_TRUE(columns[0]->f_meetsSearchCriteria(goal.get()));
    EXPECT_FALSE(columns[1]->f_meetsSearchCriteria(goal.get()));
    EXPECT_TRUE(columns[0]->f_meetsSearchCriteria(search("Outcome", "Result", all).get())) << "groups are searched too";
    columns[0]->f_performReplaceForSearch(goal.get());
    EXPECT_EQ(utf8(columns[0]->f_labelAtIndex(0)->name()), "Score");
    EXPECT_NE(utf8(columns[0]->p_title()).find("Score"), std::string::npos) << "the title is made again from the labels";

    const auto attack = search("Attack", "Offence", all);
    ASSERT_TRUE(rows[0]->f_meetsSearchCriteria(attack.get()));
    rows[0]->f_performReplaceForSearch(attack.get());
    EXPECT_EQ(utf8(m.get_Row_name(0)), "Offence");

    EXPECT_EQ(utf8(p_searchResultDisplayString(rows[0].get())), "Row \"Offence\"");
    auto group = CFRef<SearchResultGroup_XB*>::adopt(p_searchResultGroup(columns[1].get()));
    auto otherGroup = CFRef<SearchResultGroup_XB*>::adopt(p_searchResultGroup(rows[1].get()));
    EXPECT_TRUE(group->isEqual(otherGroup.get())) << "one group per matrix window";
}

TEST_F(MatrixForFindTest, SelectionFollowsSwappedAxesAndAClosedWindowGivesNothing)
{
    MATRIX__View& m = open(true);
    auto matrix = CFRef<MatrixWindowForFind_XB*>::adopt(MatrixWindowForFind_XB::initWithMatrixWindow(window));
    auto rows = matrix->p_allRows();
    rows[1]->setP_isSelected(true);
    EXPECT_TRUE(m.select.is_column_selected(1)) << "a raw row shows as a column";
    EXPECT_FALSE(m.select.is_row_selected(1));
    EXPECT_TRUE(p_searchResultIsSelected(rows[1].get()));
    setP_searchResultIsSelected(rows[1].get(), false);
    EXPECT_FALSE(m.select.is_column_selected(1));

    m.change_count = 0;
    MATRIX__quit(window);
    EXPECT_EQ(matrix->p_numberOfRows(), 0u);
    EXPECT_TRUE(matrix->p_allRows().empty());
    EXPECT_EQ(utf8(rows[0]->p_title()), "");
    EXPECT_FALSE(p_searchResultIsStillAvailable(rows[0].get()));
    EXPECT_EQ(MatrixWindowForFind_XB::initWithMatrixWindow(nullptr), nullptr);
}

TEST_F(MatrixForFindTest, AReplaceWalkOffersTheColumnsThenTheRowsOfAShownMatrix)
{
    open();
    ShowWindow(window);
    const auto walk = search("Goal", "Score", ~ReplaceSearchScope(0));
    walk->setP_searchSource(kReplaceSearchSourceAllWindows);
    walk->f_rewind();
    bool matched = false;
    std::vector<std::string> found;
    while (NSObject* object = walk->f_nextObject(&matched))
        if (matched)
            found.push_back(utf8(p_searchResultDisplayString(object)));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rfind("Column ", 0), 0u);
}
