// Sorter rows as instances: what a row gives to a search, and the sorter source of the instance
// search (visible sorter sheets only, the walk ending when the sheet closes).
#include "analysis/search/instance_search.h"
#include "analysis/search/result_groups.h"
#include "analysis/search/sorter_instance.h"
#include "tests/analysis/spreadsheet_fixture.h"

#include <string>
#include <vector>

namespace sorterinstance {

class SorterRows : public SheetTest {
protected:
    // Columns: code, time reference, label ("No group"), group "Outcome". Rows: Attack (1 to 4 s,
    // labels "shot" and "Outcome ▸ goal"), Defence (no time, label "tackle").
    SPREAD_SHEET_class__& makeSorter(SInt32 variation = KQSpreadsheetType_Sorter)
    {
        SPREAD_SHEET_class__& sheet = make(variation, 0, 0, 1);
        const SInt32 code = sheet.Add_Column_of_Type(kColumnCode);
        const SInt32 time = sheet.Add_Column_of_Type(kColumnTimeReference);
        const SInt32 label = sheet.Add_Column_of_Type(kColumnLabel);
        const SInt32 group = sheet.Add_Column_of_Type(kColumnGroup);
        sheet.Set_Column_Title(group, CFSTR("Outcome"));
        while (sheet.c_nu_Rows < 2)
            sheet.Add_Row_to_ALL_columns(1);
        sheet.Set_Cell_To_CFString(code, 1, CFSTR("Attack"));
        sheet.Set_Cell_To_CFString(code, 2, CFSTR("Defence"));
        SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(time, 1);
        reference->c_Movie_Reference = 1;
        reference->c_Movie_Start = 1;
        reference->c_Movie_End = 4;
        sheet.Set_Cell_To_CFString(label, 1, CFSTR("shot"));
        sheet.Set_Cell_To_CFString(group, 1, CFSTR("goal"));
        sheet.Set_Cell_To_CFString(label, 2, CFSTR("tackle"));
        return sheet;
    }
    static std::vector<std::string> matchedCodes(InstanceSearch_XB* search)
    {
        std::vector<std::string> codes;
        search->f_rewind();
        bool matched = false;
        while (NSObject* object = search->f_nextObject(&matched))
            if (matched)
                codes.push_back(CFStringToUTF8(static_cast<Instance_XB*>(object)->p_code()));
        return codes;
    }
    static CFRef<NSPredicate*> labelContains(CFStringRef text)
    {
        auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_allLabels.name")));
        auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(text));
        return CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
            left.get(), right.get(), NSAnyPredicateModifier, NSContainsPredicateOperatorType, 0));
    }

    NSAutoreleasePool pool_;
};

TEST_F(SorterRows, ARowGivesItsCodeTimesAndLabels)
{
    SPREAD_SHEET_class__& sheet = makeSorter();
    auto first = CFRef<SorterInstance_XB*>::adopt(SorterInstance_XB::initWithSorterWindow_row(sheet.window_ref, 0));
    EXPECT_EQ(CFStringToUTF8(first->p_code()), "Attack");
    EXPECT_EQ(first->p_startTime(), 1);
    EXPECT_EQ(first->p_duration(), 3);
    ASSERT_EQ(first->p_numLabels(), 2u);
    EXPECT_EQ(CFStringToUTF8(first->f_labelAtIndex(0)->name()), "shot");
    EXPECT_EQ(first->f_labelAtIndex(0)->group(), nullptr);
    EXPECT_EQ(CFStringToUTF8(first->f_labelAtIndex(1)->name()), "goal");
    EXPECT_EQ(CFStringToUTF8(first->f_labelAtIndex(1)->group()), "Outcome");
    EXPECT_EQ(first->f_labelAtIndex(2), nullptr);
    EXPECT_EQ(first->p_instanceNote(), nullptr) << "no transcription column";

    auto second = CFRef<SorterInstance_XB*>::adopt(SorterInstance_XB::initWithSorterWindow_row(sheet.window_ref, 1));
    EXPECT_EQ(second->p_endTime(), 0) << "no time reference in the row";
    second->setP_selected(true);
    EXPECT_TRUE(sheet.Is_Row_Selected(2));
    EXPECT_FALSE(sheet.Is_Row_Selected(1));
    EXPECT_TRUE(p_searchResultIsSelected(second.get()));
    EXPECT_EQ(CFStringToUTF8(p_searchResultDisplayString(second.get())), "Defence # 0, tackle");

    auto beyond = CFRef<SorterInstance_XB*>::adopt(SorterInstance_XB::initWithSorterWindow_row(sheet.window_ref, 2));
    EXPECT_FALSE(beyond->p_isInSheet());
    EXPECT_EQ(beyond->p_code(), nullptr);
    EXPECT_EQ(beyond->p_numLabels(), 0u);
    EXPECT_FALSE(p_searchResultIsStillAvailable(beyond.get()));
}

TEST_F(SorterRows, TheWindowSourcesSearchVisibleSorterSheetsOnly)
{
    SPREAD_SHEET_class__& sorter = makeSorter();
    SPREAD_SHEET_class__& plain = makeSorter(KQSpreadsheetType_Statistical);
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceAllWindows);
    search->setP_filter(labelContains(CFSTR("goal")).get());
    EXPECT_TRUE(matchedCodes(search.get()).empty()) << "hidden sheets are not searched";

    ShowWindow(sorter.window_ref);
    ShowWindow(plain.window_ref);
    EXPECT_EQ(matchedCodes(search.get()), std::vector<std::string>{"Attack"}) << "nor sheets that are not sorters";
    search->setP_filter(labelContains(CFSTR("t")).get());
    EXPECT_EQ(matchedCodes(search.get()), (std::vector<std::string>{"Attack", "Defence"}));

    search->setP_searchSource(InstanceSearchSourceFrontWindow);
    search->f_rewind();
    bool matched = false;
    ASSERT_NE(search->f_nextObject(&matched), nullptr);
    delete &sorter;
    EXPECT_EQ(search->f_nextObject(&matched), nullptr) << "a closed sheet ends its walk";
}

}  // namespace sorterinstance
