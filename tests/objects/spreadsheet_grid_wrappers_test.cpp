#include "analysis/spreadsheet_fixture.h"
#include "spreadsheet/spread_sheet.h"
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "objects/flags.h"
#include "objects/front_windows_report.h"
#include "objects/instance_label.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "platform/appkit/views/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string gridText(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

std::vector<std::string> strings(CFArrayRef array)
{
    std::vector<std::string> out;
    for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i)
        out.push_back(gridText(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
    return out;
}

// "name" or "name/group" for each label.
std::vector<std::string> labelTexts(CFArrayRef labels)
{
    std::vector<std::string> out;
    for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i) {
        const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i));
        out.push_back(gridText(label->name()) + (label->group() ? "/" + gridText(label->group()) : ""));
    }
    return out;
}

class SheetWrappers : public SheetTest {
protected:
    static KQSpreadsheetWrapper* sheetOfType(SInt32 type)
    {
        KQSpreadsheetWrapper* sheet = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(type, false);
        EXPECT_NE(sheet, nullptr);
        return sheet;
    }

    // An instance 12 s to 15.5 s of "Attack" with labels Goal and Pass in group Red, Shot without
    // group and the flag Good.
    static KQInstanceData* attack()
    {
        KQInstanceData* data = core::cocoa::autoreleased(KQInstanceData::init());
        data->setStartTime(12);
        data->setEndTime(15.5);
        data->setCode(CFSTR("Attack"));
        data->setInstanceNumber(7);
        data->setTranscription(CFSTR("Quick break"));
        data->setUniqueId(CFSTR("8765432101234"));
        data->setMovieURL(CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, CFSTR("file:///tmp/match.mov"), nullptr)).get());
        const auto labels = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(labels.get(), KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("Red")));
        CFArrayAppendValue(labels.get(), KQInstanceLabel::labelWithName(CFSTR("Shot")));
        CFArrayAppendValue(labels.get(), KQInstanceLabel::labelWithName(KQFlag::labelNameFromFlagName(CFSTR("Good")).get()));
        CFArrayAppendValue(labels.get(), KQInstanceLabel::labelWithName_group(CFSTR("Pass"), CFSTR("Red")));
        data->setLabels(labels.get());
        return data;
    }

    static std::string cellText(KQSpreadsheetRowWrapper* row, SInt32 columnType)
    {
        KQSpreadsheetCellWrapper* cell = row->cellAtFirstColumnOfType(columnType);
        return cell ? gridText(cell->text()) : "(no column)";
    }
};

TEST_F(SheetWrappers, ColumnsAreRefusedOrTitledAndSizedByTheirType)
{
    struct Case {
        SInt32 sheetType;
        SInt32 columnType;
        const char* title;   // null: refused
        SInt32 width;        // 0: the new column's own width
    };
    const Case cases[] = {
        {KQSpreadsheetType_Transcription, kColumnInstanceNumber, nullptr, 0},
        {KQSpreadsheetType_SorterTemplate, kColumnInstanceNumber, "Instance number", 0},
        {KQSpreadsheetType_Sorter, kColumnTranscription, "Instance note", 400},
        {KQSpreadsheetType_Sorter, kColumnInstanceFlag, "Flag", 60},
        {KQSpreadsheetType_Statistical, kColumnTimeReference, nullptr, 0},
        {KQSpreadsheetType_Transcription, kColumnCode, nullptr, 0},
        {KQSpreadsheetType_Sorter, kColumnSpeaker, nullptr, 0},
        {KQSpreadsheetType_Transcription, kColumnGroup, "Group", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sheetType) + " / " + std::to_string(c.columnType));
        KQSpreadsheetWrapper* sheet = sheetOfType(c.sheetType);
        const SInt32 defaultWidth = [&] {
            KQSpreadsheetWrapper* probe = sheetOfType(c.sheetType);
            return probe->spreadsheet()->Get_COLUMN_Ptr(probe->spreadsheet()->Add_Column(0))->c_Width;
        }();
        sheet->spreadsheet()->c_Dirty = 0;
        KQSpreadsheetColumnWrapper* column = sheet->appendColumnOfType(c.columnType);
        if (!c.title) {
            EXPECT_EQ(column, nullptr);
            EXPECT_EQ(sheet->spreadsheet()->c_nu_Columns, 0);
            continue;
        }
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->type(), c.columnType);
        EXPECT_EQ(gridText(CFRef<CFStringRef>::adopt(sheet->spreadsheet()->Get_Column_Title(column->columnNum())).get()), c.title);
        EXPECT_EQ(sheet->spreadsheet()->Get_COLUMN_Ptr(column->columnNum())->c_Width, c.width ? c.width : defaultWidth);
        EXPECT_EQ(sheet->spreadsheet()->c_Dirty, 1);
    }
}

TEST_F(SheetWrappers, AnInstanceBecomesASorterRowAndReadsBack)
{
    KQSpreadsheetWrapper* sorter = sheetOfType(KQSpreadsheetType_Sorter);
    KQSpreadsheetRowWrapper* row = sorter->appendRowWithInstanceData(attack());
    ASSERT_NE(row, nullptr);

    EXPECT_EQ(cellText(row, kColumnCode), "Attack");
    EXPECT_EQ(cellText(row, kColumnInstanceNumber), "7");
    EXPECT_EQ(cellText(row, kColumnTranscription), "Quick break");
    EXPECT_EQ(strings(row->cellAtFirstColumnOfType(kColumnLabel)->linesOfText()), std::vector<std::string>{"Shot"});
    EXPECT_EQ(strings(row->cellAtFirstColumnOfType(kColumnInstanceFlag)->linesOfText()), std::vector<std::string>{"Good"});
    KQSpreadsheetColumnWrapper* red = sorter->columnForLabelGroup(CFSTR("Red"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(strings(row->cellAtColumn(red)->linesOfText()), (std::vector<std::string>{"Goal", "Pass"}));
    const SPREADSHEET_CELL_class__* reference =
        sorter->spreadsheet()->Get_CELL_Ptr(sorter->spreadsheet()->Get_First_Column_of_Type(kColumnTimeReference), 1);
    EXPECT_EQ(reference->c_Movie_Reference, 1);
    EXPECT_EQ(reference->details().c_Linked_Instance_ID, "8765432101234");
    EXPECT_FALSE(reference->details().c_Linked_Sorter_ID.empty());

    KQInstanceData* back = row->instanceData();
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->startTime(), 12);
    EXPECT_DOUBLE_EQ(back->endTime(), 15.5);
    EXPECT_EQ(gridText(back->code()), "Attack");
    EXPECT_EQ(back->instanceNumber(), 7u);
    EXPECT_EQ(gridText(back->transcription()), "Quick break");
    EXPECT_EQ(gridText(back->uniqueId()), "8765432101234");
    EXPECT_EQ(gridText(CFURLGetString(back->movieURL())), "file:///tmp/match.mov");
    EXPECT_EQ(gridText(back->sourceWindowId()), sorter->spreadsheet()->c_Unique_ID);
    std::vector<std::string> labels = labelTexts(back->labels());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"<flag>Good", "Goal/Red", "Pass/Red", "Shot"}));

    // Empty lines of a label cell make no labels.
    row->cellAtFirstColumnOfType(kColumnLabel)->setText(CFSTR("Shot\n\nCross\n"));
    labels = labelTexts(row->instanceLabels());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"<flag>Good", "Cross", "Goal/Red", "Pass/Red", "Shot"}));

    // A second instance reuses the columns the first one made.
    const SInt32 columns = sorter->spreadsheet()->c_nu_Columns;
    sorter->appendRowWithInstanceData(attack());
    EXPECT_EQ(sorter->spreadsheet()->c_nu_Columns, columns);
    EXPECT_EQ(sorter->spreadsheet()->c_nu_Rows, 2);
}

TEST_F(SheetWrappers, RowsFromInstancesAreRefusedOrLeftWithoutTimeReference)
{
    EXPECT_EQ(sheetOfType(KQSpreadsheetType_Transcription)->appendRowWithInstanceData(attack()), nullptr);
    KQSpreadsheetWrapper* sorter = sheetOfType(KQSpreadsheetType_Sorter);
    EXPECT_EQ(sorter->appendRowWithInstanceData(nullptr), nullptr);
    EXPECT_EQ(sorter->spreadsheet()->c_nu_Rows, 0);

    KQInstanceData* atZero = attack();
    atZero->setStartTime(0);
    KQSpreadsheetRowWrapper* row = sorter->appendRowWithInstanceData(atZero);
    ASSERT_NE(row, nullptr);
    const SInt32 reference = sorter->spreadsheet()->Get_First_Column_of_Type(kColumnTimeReference);
    EXPECT_EQ(sorter->spreadsheet()->Get_CELL_Ptr(reference, 1)->c_Movie_Reference, 0);
    EXPECT_DOUBLE_EQ(row->instanceData()->startTime(), 0);
    EXPECT_DOUBLE_EQ(row->instanceData()->endTime(), 0);
}

TEST_F(SheetWrappers, LinesOfTextKeepEmptyLinesUnlessTheTextIsBlank)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"  \r\n \n", {}},
        {"one\n\nthree", {"one", "", "three"}},
        {" padded \rnext", {" padded ", "next"}},
    };
    KQSpreadsheetWrapper* sorter = sheetOfType(KQSpreadsheetType_Sorter);
    sorter->appendColumnOfType(kColumnDefault);
    KQSpreadsheetCellWrapper* cell = sorter->appendRow()->cellAtColumn(sorter->columnAtIndex(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cell->setText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text)).get());
        EXPECT_EQ(strings(cell->linesOfText()), c.lines);
    }
}

TEST_F(SheetWrappers, RowsAreCountedByTheRunsOfTheirColumnsOfAType)
{
    KQSpreadsheetWrapper* sorter = sheetOfType(KQSpreadsheetType_Sorter);
    sorter->appendColumnOfType(kColumnCode);
    sorter->appendColumnOfType(kColumnLabel);
    sorter->appendColumnOfType(kColumnLabel);
    for (const char* labels : {"Goal", "", ""}) {
        KQSpreadsheetRowWrapper* row = sorter->appendRow();
        row->cellAtColumn(sorter->columnAtIndex(0))->setText(CFSTR("Attack"));
        row->cellAtColumn(sorter->columnAtIndex(2))->setText(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(labels)).get());
    }
    sorter->rowAtIndex(1)->cellAtColumn(sorter->columnAtIndex(1))->setText(CFSTR("Shot"));
    const struct {
        SInt32 columnType;
        OSType dataType;
        SInt32 rows;
    } cases[] = {
        {kColumnCode, kCellTextRun, 3},
        {kColumnLabel, kCellTextRun, 2},   // either label column of a row counts it once
        {kColumnTranscription, kCellTextRun, 0},
        {kColumnCode, kCellPictureRun, 0},   // cells hold no pictures
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorter->numberOfRowsWithColumnsOfType_dataType(c.columnType, c.dataType), c.rows) << c.columnType;
}

TEST_F(SheetWrappers, APersistentCellFollowsItsRowAndLetsGoWhenTheWindowCloses)
{
    KQSpreadsheetWrapper* sorter = sheetOfType(KQSpreadsheetType_Sorter);
    KQInstanceData* first = attack();
    sorter->appendRowWithInstanceData(first);
    KQInstanceData* second = attack();
    second->setUniqueId(CFSTR("5555555555555"));
    second->setCode(CFSTR("Defence"));
    sorter->appendRowWithInstanceData(second);

    const CFRef<KQPersistentSpreadsheetCell*> persistent = CFRef<KQPersistentSpreadsheetCell*>::adopt(
        KQPersistentSpreadsheetCell::initWithCell(sorter->cellWithUniqueId(CFSTR("5555555555555"))));
    ASSERT_NE(persistent.get(), nullptr);
    sorter->spreadsheet()->Move_Row_to(2, 1);
    KQSpreadsheetCellWrapper* found = persistent.get()->getCell();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->rowNum(), 1);
    EXPECT_EQ(gridText(found->rowWrapper()->instanceData()->code()), "Defence");

    delete sorter->spreadsheet();
    EXPECT_EQ(persistent.get()->getCell(), nullptr);
}

TEST_F(SheetWrappers, WidthsChangeOnlyForNewNonNegativeValues)
{
    KQSpreadsheetWrapper* sorter = sheetOfType(KQSpreadsheetType_Sorter);
    KQSpreadsheetColumnWrapper* column = sorter->appendColumnOfType(kColumnTranscription);
    sorter->spreadsheet()->c_Dirty = 0;
    column->setWidth(400);
    column->setWidth(-1);
    EXPECT_EQ(sorter->spreadsheet()->c_Dirty, 0);
    EXPECT_EQ(sorter->spreadsheet()->Get_COLUMN_Ptr(column->columnNum())->c_Width, 400);
    column->setWidth(250);
    EXPECT_EQ(sorter->spreadsheet()->c_Dirty, 1);
    EXPECT_EQ(sorter->spreadsheet()->Get_COLUMN_Ptr(column->columnNum())->c_Width, 250);
}

TEST_F(SheetWrappers, TheFocusedCellIsTheOneWhoseTextHasTheFocus)
{
    KQSpreadsheetWrapper* sorter = sheetOfType(KQSpreadsheetType_Sorter);
    sorter->appendRowWithInstanceData(attack());
    sorter->appendRowWithInstanceData(attack());
    EXPECT_EQ(sorter->cellWithKeyboardFocus(), nullptr);

    sorter->spreadsheet()->Set_Focus(2, 2);
    KQSpreadsheetCellWrapper* focused = sorter->cellWithKeyboardFocus();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->rowNum(), 2);
    EXPECT_EQ(focused->columnNum(), 2);

    sorter->spreadsheet()->Set_Focus(2, 0);
    EXPECT_EQ(sorter->cellWithKeyboardFocus(), nullptr) << "a column title is no cell";
    sorter->spreadsheet()->Focus_Off();
    EXPECT_EQ(sorter->cellWithKeyboardFocus(), nullptr);
}

TEST_F(SheetWrappers, RowsSelectAndDeselectEveryCellWithoutMarkingTheSheetModified)
{
    KQSpreadsheetWrapper* sorter = sheetOfType(KQSpreadsheetType_Sorter);
    sorter->appendRowWithInstanceData(attack());
    sorter->appendRowWithInstanceData(attack());
    sorter->spreadsheet()->c_Dirty = 0;
    KQSpreadsheetRowWrapper* second = sorter->rowAtIndex(1);
    EXPECT_FALSE(second->containsSelectedCell());

    second->setSelectedForAllCells(true);
    sorter->eachCell([&](KQSpreadsheetCellWrapper* cell, bool&) { EXPECT_EQ(cell->isSelected(), cell->rowNum() == 2); });
    EXPECT_FALSE(sorter->rowAtIndex(0)->containsSelectedCell());
    sorter->rowAtIndex(0)->cellAtFirstColumnOfType(kColumnCode)->setIsSelected(true);
    EXPECT_TRUE(sorter->rowAtIndex(0)->containsSelectedCell());

    sorter->deselectAllCells();
    EXPECT_FALSE(sorter->rowAtIndex(0)->containsSelectedCell());
    EXPECT_FALSE(second->containsSelectedCell());
    EXPECT_EQ(sorter->spreadsheet()->c_Dirty, 0);
}

TEST_F(SheetWrappers, TheFrontVisibleSheetsAreFoundByType)
{
    EXPECT_EQ(KQSpreadsheetWrapper::frontVisibleSpreadsheet(), nullptr) << "hidden sheets are not offered";
    sheetOfType(KQSpreadsheetType_Sorter);
    KQSpreadsheetWrapper* sorterTemplate =
        KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_SorterTemplate, true);
    KQSpreadsheetWrapper* statistical =
        KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_Statistical, true);
    ASSERT_NE(sorterTemplate, nullptr);
    ASSERT_NE(statistical, nullptr);
    NSWindow::fromWindowRef(statistical->windowRef())->makeKeyAndOrderFront();

    EXPECT_EQ(KQSpreadsheetWrapper::frontVisibleSpreadsheet()->windowRef(), statistical->windowRef());
    EXPECT_EQ(KQSpreadsheetWrapper::frontVisibleSorterOrSorterTemplate()->windowRef(), sorterTemplate->windowRef());
    EXPECT_EQ(KQSpreadsheetWrapper::frontVisibleSpreadsheetOfType(KQSpreadsheetType_Sorter), nullptr);

    statistical->spreadsheet()->Add_Column(0);
    statistical->appendRow();
    statistical->appendRow();
    statistical->spreadsheet()->Set_Focus(1, 2);
    statistical->rowAtIndex(0)->setSelectedForAllCells(true);
    const std::string report = DEVELOPER__Front_Sheet_and_Organiser_Report();
    EXPECT_NE(report.find("\": type 0, 2 rows, 1 columns, 1 rows with selected cells, focused cell row 2 column 1"),
              std::string::npos)
        << report;
}

}  // namespace
