#include "objects/sorter_instance.h"

#include "spreadsheet/spread_sheet.h"
#include "core/cocoa_support.h"
#include "core/window_services.h"

#include <cstdlib>

using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kSorterInstanceTypeID = 0x534F494E;   // 'SOIN'

}  // namespace

SorterInstance_XB::SorterInstance_XB(WindowRef window, KQPersistentSpreadsheetCell* firstCell, SInt32 rowNum)
    : window_(window), persistentCell_(CFRef<KQPersistentSpreadsheetCell*>::adopt(firstCell)), lastRowNum_(rowNum)
{
}

SorterInstance_XB* SorterInstance_XB::initWithSpreadsheetRow(const KQSpreadsheetRowWrapper* row)
{
    KQSpreadsheetCellWrapper* first = row && row->rowNum() > 0 ? row->cellAtColumnIndex(0) : nullptr;
    return new SorterInstance_XB(row ? row->spreadsheet()->window_ref : nullptr,
                                 first ? KQPersistentSpreadsheetCell::initWithCell(first) : nullptr,
                                 row ? row->rowNum() : 0);
}

KQSpreadsheetRowWrapper* SorterInstance_XB::spreadsheetRow() const
{
    if (!persistentCell_ || !Window_Exists(window_))
        return nullptr;
    // Most reads find the row where it was last time; only after an edit moved it is the sheet walked.
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window_);
    const SPREADSHEET_CELL_class__* there = sheet ? sheet->Get_CELL_Ptr(1, lastRowNum_) : nullptr;
    if (there && there->Has_Unique_ID(CFStringToUTF8(persistentCell_->cellUniqueId())))
        return KQSpreadsheetRowWrapper::bindToRowNum_ofSpreadsheet(lastRowNum_, sheet);
    KQSpreadsheetCellWrapper* cell = persistentCell_->getCell();
    if (!cell)
        return nullptr;
    lastRowNum_ = cell->rowNum();
    return cell->rowWrapper();
}

KQSpreadsheetRowWrapper* SorterInstance_XB::row() const
{
    KQSpreadsheetRowWrapper* found = spreadsheetRow();
    if (!found)
        assertionFailed("row");
    return found;
}

UInt32 SorterInstance_XB::p_rowIndex() const
{
    KQSpreadsheetRowWrapper* found = spreadsheetRow();
    return found ? static_cast<UInt32>(found->rowNum() - 1) : 0;
}

bool SorterInstance_XB::p_isInSheet() const
{
    return spreadsheetRow() != nullptr;
}

KQSpreadsheetCellWrapper* SorterInstance_XB::cellOfColumnType(SInt32 type) const
{
    KQSpreadsheetRowWrapper* found = row();
    return found ? found->cellAtFirstColumnOfType(type) : nullptr;
}

bool SorterInstance_XB::p_selected() const
{
    KQSpreadsheetRowWrapper* found = row();
    return found && found->containsSelectedCell();
}

void SorterInstance_XB::setP_selected(bool selected)
{
    if (KQSpreadsheetRowWrapper* found = row())
        found->setSelectedForAllCells(selected);
}

NSString* SorterInstance_XB::p_code() const
{
    KQSpreadsheetCellWrapper* cell = cellOfColumnType(kColumnCode);
    return cell ? const_cast<NSString*>(cell->text()) : nullptr;
}

void SorterInstance_XB::setP_code(CFStringRef code)
{
    if (KQSpreadsheetCellWrapper* cell = cellOfColumnType(kColumnCode))
        cell->setText(code);
}

NSString* SorterInstance_XB::p_instanceNote() const
{
    KQSpreadsheetCellWrapper* cell = cellOfColumnType(kColumnTranscription);
    return cell ? const_cast<NSString*>(cell->text()) : nullptr;
}

void SorterInstance_XB::setP_instanceNote(CFStringRef note)
{
    if (KQSpreadsheetCellWrapper* cell = cellOfColumnType(kColumnTranscription))
        cell->setText(note);
}

double SorterInstance_XB::p_startTime() const
{
    KQSpreadsheetCellWrapper* cell = cellOfColumnType(kColumnTimeReference);
    return cell ? cell->movieStartTime() : 0;
}

double SorterInstance_XB::p_endTime() const
{
    KQSpreadsheetCellWrapper* cell = cellOfColumnType(kColumnTimeReference);
    return cell ? cell->movieEndTime() : 0;
}

UInt32 SorterInstance_XB::p_instanceNumber() const
{
    KQSpreadsheetCellWrapper* cell = cellOfColumnType(kColumnInstanceNumber);
    const long number = cell ? std::strtol(CFStringToUTF8(cell->text()).c_str(), nullptr, 10) : 0;
    return number > 0 ? static_cast<UInt32>(number) : 0;
}

CFArrayRef SorterInstance_XB::labels() const
{
    KQSpreadsheetRowWrapper* found = row();
    return found ? found->instanceLabels() : nullptr;
}

UInt32 SorterInstance_XB::p_numLabels() const
{
    CFArrayRef all = labels();
    return all ? static_cast<UInt32>(CFArrayGetCount(all)) : 0;
}

KQInstanceLabel* SorterInstance_XB::f_labelAtIndex(NSUInteger index) const
{
    CFArrayRef all = labels();
    if (!all)
        return nullptr;
    if (index >= static_cast<NSUInteger>(CFArrayGetCount(all))) {
        assertionFailed("idx < [allLabels count]");
        return nullptr;
    }
    return static_cast<KQInstanceLabel*>(const_cast<void*>(CFArrayGetValueAtIndex(all, static_cast<CFIndex>(index))));
}

NSUInteger SorterInstance_XB::f_addLabel(const KQInstanceLabel* label)
{
    MutableInstance_XB::f_addLabel(label);
    return 0;
}

CFTypeID SorterInstance_XB::typeID() const
{
    return kSorterInstanceTypeID;
}
