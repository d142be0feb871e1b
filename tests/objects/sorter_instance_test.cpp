// Sorter rows as instances: what a row gives to a search, and the sorter source of the instance
// search (visible sorter sheets only, the walk ending when the sheet closes).
#include "analysis/search/instance_search.h"
#include "analysis/search/result_groups.h"
#include "objects/sorter_instance.h"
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
        reference->editDetails().c_Movie_Start = 1;
        reference->editDetails().c_Movie_End = 4;
        sheet.Set_Cell_To_CFString(label, 1, CFSTR("shot"));
        sheet.Set_Cell_To_CFString(group, 1, CFSTR("goal"));
        sheet.Set_Cell_To_CFString(label, 2, CFSTR("tackle"));
        return sheet;
    }
    // A sorter instance over the row (from 0) of the sheet.
    static CFRef<SorterInstance_XB*> sorterRow(SPREAD_SHEET_class__& sheet, SInt32 row)
    {
        return CFRef<SorterInstance_XB*>::adopt(SorterInstance_XB::initWithSpreadsheetRow(
            KQSpreadsheetRowWrapper::bindToRowNum_ofSpreadsheet(row + 1, &sheet)));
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
    auto first = sorterRow(sheet, 0);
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

    auto second = sorterRow(sheet, 1);
    EXPECT_EQ(second->p_endTime(), 0) << "no time reference in the row";
    second->setP_selected(true);
    EXPECT_TRUE(sheet.Is_Row_Selected(2));
    EXPECT_FALSE(sheet.Is_Row_Selected(1));
    EXPECT_TRUE(p_searchResultIsSelected(second.get()));
    EXPECT_EQ(CFStringToUTF8(p_searchResultDisplayString(second.get())), "Defence # 0, tackle");

    auto beyond = sorterRow(sheet, 2);
    EXPECT_FALSE(beyond->p_isInSheet());
    EXPECT_EQ(beyond->p_code(), nullptr);
    EXPECT_EQ(beyond->p_numLabels(), 0u);
    EXPECT_FALSE(p_searchResultIsStillAvailable(beyond.get()));
}

TEST_F(SorterRows, ARowIsFollowedThroughSortingAndEdits)
{
    SPREAD_SHEET_class__& sheet = makeSorter();
    auto attack = sorterRow(sheet, 0);
    auto defence = sorterRow(sheet, 1);
    sheet.Bubble_sort_all_rows_alphabetically(sheet.Get_First_Column_of_Type(kColumnCode), 1, 0, 0);
    const auto codeAt = [&sheet](SInt32 row) {
        return CFStringToUTF8(CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(sheet.Get_First_Column_of_Type(kColumnCode), row)).get());
    };
    ASSERT_EQ(codeAt(1), "Defence");

    EXPECT_EQ(attack->p_rowIndex(), 1u);
    EXPECT_EQ(CFStringToUTF8(attack->p_code()), "Attack");
    EXPECT_EQ(attack->p_duration(), 3);
    EXPECT_EQ(defence->p_rowIndex(), 0u);
    EXPECT_EQ(CFStringToUTF8(defence->p_code()), "Defence");

    attack->setP_code(CFSTR("Counter"));
    EXPECT_EQ(codeAt(2), "Counter");
    EXPECT_EQ(attack->f_labelAtIndex(5), nullptr) << "out of range";
    EXPECT_EQ(attack->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("x"), nullptr)), 0u);
    EXPECT_EQ(attack->p_numLabels(), 2u) << "labels are not added through a sorter row";

    sheet.Delete_Row_PERMANENTLY(2);
    EXPECT_FALSE(attack->p_isInSheet()) << "its row has gone";
    EXPECT_EQ(attack->p_code(), nullptr);
    EXPECT_EQ(attack->p_startTime(), 0);
    EXPECT_EQ(CFStringToUTF8(defence->p_code()), "Defence");
}

TEST_F(SorterRows, AFoundRowStaysItsRowWhenTheSorterIsSorted)
{
    SPREAD_SHEET_class__& sheet = makeSorter();
    ShowWindow(sheet.window_ref);
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceAllWindows);
    search->setP_filter(labelContains(CFSTR("goal")).get());
    search->f_rewind();
    CFRef<NSObject*> found;
    bool matched = false;
    while (NSObject* object = search->f_nextObject(&matched))
        if (matched)
            found = CFRef<NSObject*>::retain(object);
    ASSERT_TRUE(found);

    sheet.Bubble_sort_all_rows_alphabetically(sheet.Get_First_Column_of_Type(kColumnCode), 1, 0, 0);
    EXPECT_TRUE(p_searchResultIsStillAvailable(found.get()));
    EXPECT_EQ(CFStringToUTF8(p_searchResultDisplayString(found.get())).rfind("Attack", 0), 0u);
    setP_searchResultIsSelected(found.get(), true);
    EXPECT_TRUE(sheet.Is_Row_Selected(2)) << "the Attack row, now second";
    EXPECT_FALSE(sheet.Is_Row_Selected(1));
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
