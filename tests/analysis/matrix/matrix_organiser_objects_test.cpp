// The object views of a code matrix organiser: rows and qualifiers by index, their names, types and
// selections, renaming (which the linked timeline follows), what a missing row or qualifier gives,
// and finding the organiser of a window.
#include "analysis/matrix/matrix_organiser_window.h"
#include "analysis/search/replace_search.h"
#include "analysis/search/replaceable_items.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "analysis/matrix/matrix_organiser_objects.h"
#include "tests/analysis/matrix_fixture.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace matrixtest;

namespace {

class MatrixOrganiserObjects : public MatrixTest {
protected:
    MatrixOrganiserObjects()
    {
        buildFixture();
        Code_Matrix_Organiser_V3_register_window_kind();
        // Rows: "Shot [AND] Pass", "Tir".
        organiser.Add_Row_With_Head_Label("Shot", 1);
        organiser.rows.back()->Insert_Qualifier(2, "AND", 1);
        organiser.rows.back()->Insert_Qualifier(3, "Pass", 0);
        organiser.Add_Row_With_Head_Label("Tir", 1);
        organiser.Link_Timeline(&timeline);
    }
    ~MatrixOrganiserObjects() override
    {
        while (WindowRef window = Front_Window_Of_Type(MATRIX_ORGANISER_V3_WINDOW))
            WINDOW__Close_Dispose_Window(window);
    }

    // Every qualifier as "name/type", row by row, read through the objects.
    static std::vector<std::string> walk(MatrixOrganiser_XB* view)
    {
        std::vector<std::string> out;
        for (MatrixOrganiserRow_XB* row : view->p_allRows())
            for (MatrixOrganiserQualifier_XB* qualifier : row->p_allQualifiers())
                out.push_back(CFStringToUTF8(qualifier->p_qualifierName()) + "/" +
                              std::to_string(qualifier->p_qualifierType()));
        return out;
    }

    NSAutoreleasePool pool_;
    Code_Matrix_Organiser_V3_class__ organiser;
};

TEST_F(MatrixOrganiserObjects, WalkRenameAndSelectWithoutAWindow)
{
    MatrixOrganiser_XB* view = MatrixOrganiser_XB::f_matrixOrganiserWithUnderlyingOrganiser(&organiser);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->p_window(), nullptr);
    EXPECT_EQ(walk(view), (std::vector<std::string>{"Shot/0", "AND/1", "Pass/0", "Tir/0"}));

    MatrixOrganiserQualifier_XB* pass = view->f_rowAtIndex(0)->f_qualifierAtIndex(2);
    EXPECT_EQ(pass->p_row()->p_rowIndex(), 0u);
    pass->setP_qualifierName(CFSTR("Cross"));
    EXPECT_EQ(organiser.rows[0]->qualifiers[2]->name, "Cross");
    EXPECT_EQ(organiser.modified, 1);
    ASSERT_NE(timeline.linked_organiser_rows(), nullptr);
    EXPECT_EQ(timeline.linked_organiser_rows()->at(0).at(2).name, "Cross") << "the timeline has the renamed rows";

    pass->setP_selected(true);
    view->f_rowAtIndex(1)->setP_selected(true);
    EXPECT_EQ(organiser.rows[0]->qualifiers[2]->selected, 1);
    EXPECT_TRUE(pass->p_selected());
    EXPECT_TRUE(view->f_rowAtIndex(1)->p_selected());
    EXPECT_FALSE(view->f_rowAtIndex(0)->p_selected());
}

TEST_F(MatrixOrganiserObjects, MissingRowsAndQualifiersChangeNothing)
{
    MatrixOrganiser_XB* view = MatrixOrganiser_XB::f_matrixOrganiserWithUnderlyingOrganiser(&organiser);
    struct Case {
        UInt32 row, qualifier;
        const char* what;
    };
    for (const Case& c : {Case{5, 0, "row out of range"}, Case{1, 4, "qualifier out of range"}}) {
        SCOPED_TRACE(c.what);
        organiser.modified = 0;
        MatrixOrganiserQualifier_XB* missing = view->f_rowAtIndex(c.row)->f_qualifierAtIndex(c.qualifier);
        EXPECT_EQ(missing->p_qualifierName(), nullptr);
        EXPECT_EQ(missing->p_qualifierType(), 0);
        EXPECT_FALSE(missing->p_selected());
        missing->setP_selected(true);
        missing->setP_qualifierName(CFSTR("Lost"));
        EXPECT_EQ(walk(view), (std::vector<std::string>{"Shot/0", "AND/1", "Pass/0", "Tir/0"}));
        EXPECT_EQ(organiser.modified, c.row < 2 ? 1 : 0) << "a missing qualifier of an existing row still marks";
    }
    EXPECT_EQ(view->f_rowAtIndex(5)->p_numQualifiers(), 0u);
    EXPECT_FALSE(view->f_rowAtIndex(5)->p_selected());
    EXPECT_EQ(MatrixOrganiser_XB::f_matrixOrganiserWithUnderlyingOrganiser(nullptr), nullptr);

    auto gone = std::make_unique<Code_Matrix_Organiser_V3_class__>();
    gone->Add_Row_With_Head_Label("Shot", 1);
    MatrixOrganiser_XB* stale = MatrixOrganiser_XB::f_matrixOrganiserWithUnderlyingOrganiser(gone.get());
    gone.reset();
    EXPECT_EQ(stale->p_underlyingOrganiser(), nullptr);
    EXPECT_EQ(stale->p_numRows(), 0u);
    EXPECT_EQ(stale->f_rowAtIndex(0)->f_qualifierAtIndex(0)->p_qualifierName(), nullptr);
}

TEST_F(MatrixOrganiserObjects, TheOrganiserOfAWindow)
{
    WindowRef window = Create_new_Code_Matrix_Organiser_V3();
    ASSERT_NE(window, nullptr);
    MatrixOrganiser_XB* view = MatrixOrganiser_XB::f_matrixOrganiserWithWindowRef(window);
    ASSERT_NE(view, nullptr);
    Code_Matrix_Organiser_V3_Window* shown = Code_Matrix_Organiser_V3_Window::of(window);
    EXPECT_EQ(view->p_underlyingOrganiser(), &shown->organiser);
    ASSERT_NE(view->p_window(), nullptr);
    EXPECT_EQ(view->p_window()->p_underlyingWindowRef(), window);
    EXPECT_TRUE(view->isEqual(MatrixOrganiser_XB::f_matrixOrganiserWithUnderlyingOrganiser(&shown->organiser)));
    EXPECT_FALSE(view->isEqual(MatrixOrganiser_XB::f_matrixOrganiserWithUnderlyingOrganiser(&organiser)));

    int redraws = 0;
    shown->organiser.on_change = [&redraws] { ++redraws; };
    view->f_rowAtIndex(0)->setP_selected(true);
    view->f_rowAtIndex(0)->f_qualifierAtIndex(0)->setP_selected(true);
    EXPECT_EQ(redraws, 2) << "selections redraw the window";
    EXPECT_EQ(MatrixOrganiser_XB::f_matrixOrganiserWithWindowRef(timeline.window_ref()), nullptr) << "a timeline window";
    WINDOW__Close_Dispose_Window(window);
    EXPECT_EQ(view->p_underlyingOrganiser(), nullptr) << "closing the window deletes its organiser";
}

TEST_F(MatrixOrganiserObjects, TheReplaceSearchWalksTheQualifiersOfAnOrganiserWindow)
{
    WindowRef window = Create_new_Code_Matrix_Organiser_V3();
    ASSERT_NE(window, nullptr);
    Code_Matrix_Organiser_V3_class__& shown = Code_Matrix_Organiser_V3_Window::of(window)->organiser;
    shown.Delete_Data_V3();
    shown.Add_Row_With_Head_Label("Pass", 1);
    shown.rows.back()->Insert_Qualifier(2, "OR", 1);
    shown.rows.back()->Insert_Qualifier(3, "Pass", 0);
    shown.Add_Row_With_Head_Label("Tir", 1);

    auto search = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
    search->setP_searchString(CFSTR("Pass"));
    search->setP_replaceString(CFSTR("Cross"));
    search->setP_matchWholeWord(true);
    const auto walk = [&] {
        auto replaceable = CFRef<ReplaceableWindow_XB*>::adopt(search->f_searchableWindowForWindowRef(window));
        std::vector<std::string> met;
        while (NSObject* item = replaceable->f_nextObject()) {
            auto* qualifier = dynamic_cast<MatrixOrganiserQualifierReplaceItem_XB*>(item);
            EXPECT_NE(qualifier, nullptr);
            if (qualifier && qualifier->f_meetsSearchCriteria(search.get())) {
                met.push_back(std::to_string(qualifier->p_qualifier()->p_rowIndex()) + "." +
                              std::to_string(qualifier->p_qualifier()->p_qualifierIndex()));
                qualifier->f_performReplaceForSearch(search.get());
            }
        }
        return met;
    };
    EXPECT_TRUE(walk().empty()) << "matrix organisers are out of the default scope";
    search->f_addScopeFlags(MatrixOrganiserQualifiers_ReplaceSearchScope);
    EXPECT_EQ(walk(), (std::vector<std::string>{"0.0", "0.2"}));
    EXPECT_EQ(shown.rows[0]->Head_Label(), "Cross");
    EXPECT_EQ(shown.rows[0]->qualifiers[2]->name, "Cross");
    EXPECT_EQ(shown.rows[1]->Head_Label(), "Tir");
    EXPECT_EQ(shown.modified, 1);
}

}  // namespace
