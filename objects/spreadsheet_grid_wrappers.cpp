#include "objects/spreadsheet_grid_wrappers.h"

#include "spreadsheet/movie_reference.h"
#include "spreadsheet/spread_sheet.h"
#include "core/text/styled_text_objects.h"
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "objects/flags.h"
#include "objects/instance_label.h"
#include "objects/window_redraw_cache.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kSheetWrapperTypeID = 0x4B515353;        // 'KQSS'
constexpr CFTypeID kColumnWrapperTypeID = 0x4B515343;       // 'KQSC'
constexpr CFTypeID kRowWrapperTypeID = 0x4B515352;          // 'KQSR'
constexpr CFTypeID kCellWrapperTypeID = 0x4B51534C;         // 'KQSL'
constexpr CFTypeID kPersistentCellTypeID = 0x4B515350;      // 'KQSP'

CFStringRef autoreleasedUTF8(const std::string& text)
{
    return autoreleased(CFStringCreateWithUTF8(text));
}

CFMutableArrayRef newArray()
{
    return CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
}

// A new id for an empty one, in the form the cells and timelines use.
std::string newUniqueId()
{
    Str255 id{};
    Unique_ID_if_0(id);
    return std::string(reinterpret_cast<const char*>(id + 1), id[0]);
}

// The failed expectation that refuses the column type in the sheet type; null when allowed.
const char* refusal(SInt32 sheetType, SInt32 columnType)
{
    const bool statistical = sheetType == KQSpreadsheetType_Statistical;
    const bool labelsList = sheetType == KQSpreadsheetType_LabelsList;
    const bool importPreferences = sheetType == KQSpreadsheetType_ImportPreferences;
    const bool transcription = sheetType == KQSpreadsheetType_Transcription;
    const bool sorter = sheetType == KQSpreadsheetType_Sorter || sheetType == KQSpreadsheetType_SorterTemplate;
    const auto named = [&](bool noStatistical, bool noImport, bool noLabels, bool noTranscription) -> const char* {
        if (noStatistical && statistical)
            return "ssType != KQSpreadsheetType_Statistical";
        if (noImport && importPreferences)
            return "ssType != KQSpreadsheetType_ImportPreferences";
        if (noLabels && labelsList)
            return "ssType != KQSpreadsheetType_LabelsList";
        if (noTranscription && transcription)
            return "ssType != KQSpreadsheetType_Transcription";
        return nullptr;
    };
    switch (columnType) {
    case kColumnDefault:
        return named(false, false, true, false);
    case kColumnTimeReference:
    case kColumnTranscription:
        return named(true, true, true, false);
    case kColumnSpeaker:
        return "ssType == KQSpreadsheetType_Sorter || ssType == KQSpreadsheetType_SorterTemplate";
    case kColumnLabel:
    case kColumnGroup:
        return named(true, true, false, false);
    case kColumnCode:
        return named(true, true, true, true);
    case kColumnInstanceNumber:
    case kColumnPicture:
    case kColumnInstanceFlag:
        return sorter ? nullptr : "ssType == KQSpreadsheetType_Sorter || ssType == KQSpreadsheetType_SorterTemplate";
    default:
        return nullptr;
    }
}

// Whether 1 <= number <= count; reports the expectation when not.
bool numberInside(SInt32 number, SInt32 count, const char* expectation)
{
    if (number > 0 && number <= count)
        return true;
    assertionFailed(expectation);
    return false;
}

struct ColumnLook {
    const char* title;
    SInt32 width;
};

ColumnLook lookOf(SInt32 columnType)
{
    switch (columnType) {
    case kColumnTimeReference: return {"Time reference", 200};
    case kColumnLabel: return {"No group", 80};
    case kColumnGroup: return {"Group", 200};
    case kColumnCode: return {"Row name", 0};
    case kColumnInstanceNumber: return {"Instance number", 0};
    case kColumnPicture: return {"Picture", 0};
    case kColumnInstanceFlag: return {"Flag", 60};
    case kColumnTranscription: return {"Instance note", 400};
    default: return {nullptr, 0};
    }
}

void appendLabels(CFMutableArrayRef labels, CFArrayRef lines, CFStringRef group, bool flags)
{
    for (CFIndex i = 0; lines && i < CFArrayGetCount(lines); ++i) {
        auto line = static_cast<CFStringRef>(CFArrayGetValueAtIndex(lines, i));
        if (CFStringGetLength(line) == 0)
            continue;
        if (flags)
            CFArrayAppendValue(labels, KQInstanceLabel::labelWithName(KQFlag::labelNameFromFlagName(line).get()));
        else
            CFArrayAppendValue(labels, KQInstanceLabel::labelWithName_group(line, group));
    }
}

}  // namespace

// ---- KQSpreadsheetWrapper ----

KQSpreadsheetWrapper* KQSpreadsheetWrapper::wrap(SPREAD_SHEET_class__* spreadsheet)
{
    if (!spreadsheet) {
        assertionFailed("spreadsheet");
        return nullptr;
    }
    return autoreleased(new KQSpreadsheetWrapper(spreadsheet));
}

KQSpreadsheetWrapper* KQSpreadsheetWrapper::wrapWindowRef(WindowRef window)
{
    if (!window) {
        assertionFailed("window");
        return nullptr;
    }
    if (windowType_F(window) != SPREAD_SHEET_WINDOW) {
        assertionFailed("windowType_F(window) == SPREAD_SHEET_WINDOW");
        return nullptr;
    }
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet) {
        assertionFailed("ss");
        return nullptr;
    }
    return wrap(sheet);
}

void KQSpreadsheetWrapper::eachVisibleSpreadsheet(const std::function<void(KQSpreadsheetWrapper*, bool&)>& block)
{
    bool stop = false;
    for (NSWindow* window : NSWindow::windows()) {
        if (!window->isVisible())
            continue;
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window->windowRef_())) {
            block(wrap(sheet), stop);
            if (stop)
                return;
        }
    }
}

KQSpreadsheetWrapper* KQSpreadsheetWrapper::frontVisibleSpreadsheet()
{
    KQSpreadsheetWrapper* found = nullptr;
    eachVisibleSpreadsheet([&](KQSpreadsheetWrapper* sheet, bool& stop) {
        found = sheet;
        stop = true;
    });
    return found;
}

KQSpreadsheetWrapper* KQSpreadsheetWrapper::frontVisibleSpreadsheetOfType(SInt32 type)
{
    KQSpreadsheetWrapper* found = nullptr;
    eachVisibleSpreadsheet([&](KQSpreadsheetWrapper* sheet, bool& stop) {
        if (sheet->type() == type) {
            found = sheet;
            stop = true;
        }
    });
    return found;
}

KQSpreadsheetWrapper* KQSpreadsheetWrapper::frontVisibleSorterOrSorterTemplate()
{
    KQSpreadsheetWrapper* found = nullptr;
    eachVisibleSpreadsheet([&](KQSpreadsheetWrapper* sheet, bool& stop) {
        if (sheet->type() == KQSpreadsheetType_Sorter || sheet->type() == KQSpreadsheetType_SorterTemplate) {
            found = sheet;
            stop = true;
        }
    });
    return found;
}

KQSpreadsheetWrapper* KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(SInt32 type, bool makeVisible)
{
    const WindowRef window = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, makeVisible ? 0 : 1,
                                                         makeVisible ? 1 : 0, type, 1);
    if (!window) {
        assertionFailed("windowRef");
        return nullptr;
    }
    return wrapWindowRef(window);
}

CFTypeID KQSpreadsheetWrapper::typeID() const
{
    return kSheetWrapperTypeID;
}

WindowRef KQSpreadsheetWrapper::windowRef() const
{
    return spreadsheet_->window_ref;
}

SInt32 KQSpreadsheetWrapper::type() const
{
    return spreadsheet_->c_Variation;
}

CFStringRef KQSpreadsheetWrapper::title() const
{
    CFStringRef whole = nullptr;
    std::ignore = CopyWindowTitleAsCFString(spreadsheet_->window_ref, &whole);
    const auto owned = CFRef<CFStringRef>::adopt(whole);
    return autoreleasedUTF8(std::filesystem::path(CFStringToUTF8(owned.get())).stem().string());
}

UInt32 KQSpreadsheetWrapper::rowCount() const
{
    return static_cast<UInt32>(spreadsheet_->c_nu_Rows);
}

UInt32 KQSpreadsheetWrapper::columnCount() const
{
    return static_cast<UInt32>(spreadsheet_->c_nu_Columns);
}

void KQSpreadsheetWrapper::noteChanged() const
{
    spreadsheet_->c_Dirty = 1;
    KQWindowRedrawCache::redraw(spreadsheet_->window_ref);
}

void KQSpreadsheetWrapper::eachCell(const std::function<void(KQSpreadsheetCellWrapper*, bool&)>& block) const
{
    bool stop = false;
    for (SInt32 column = 1; column <= spreadsheet_->c_nu_Columns; ++column)
        for (SInt32 row = 1; row <= spreadsheet_->c_nu_Rows; ++row) {
            block(KQSpreadsheetCellWrapper::bindToRowNum_columnNum_spreadsheet(row, column, spreadsheet_), stop);
            if (stop)
                return;
        }
}

KQSpreadsheetRowWrapper* KQSpreadsheetWrapper::rowAtIndex(NSUInteger index) const
{
    return KQSpreadsheetRowWrapper::bindToRowNum_ofSpreadsheet(static_cast<SInt32>(index + 1), spreadsheet_);
}

KQSpreadsheetColumnWrapper* KQSpreadsheetWrapper::columnAtIndex(NSUInteger index) const
{
    return KQSpreadsheetColumnWrapper::bindToColumnNum_ofSpreadsheet(static_cast<SInt32>(index + 1), spreadsheet_);
}

std::vector<KQSpreadsheetColumnWrapper*> KQSpreadsheetWrapper::allColumns() const
{
    std::vector<KQSpreadsheetColumnWrapper*> columns;
    for (SInt32 column = 1; column <= spreadsheet_->c_nu_Columns; ++column)
        columns.push_back(KQSpreadsheetColumnWrapper::bindToColumnNum_ofSpreadsheet(column, spreadsheet_));
    return columns;
}

KQSpreadsheetRowWrapper* KQSpreadsheetWrapper::appendRow()
{
    spreadsheet_->Add_Row_to_ALL_columns(0);
    noteChanged();
    return rowAtIndex(NSUInteger(spreadsheet_->c_nu_Rows - 1));
}

KQSpreadsheetColumnWrapper* KQSpreadsheetWrapper::firstColumnOfType(SInt32 columnType) const
{
    const SInt32 column = spreadsheet_->Get_First_Column_of_Type(columnType);
    return column ? KQSpreadsheetColumnWrapper::bindToColumnNum_ofSpreadsheet(column, spreadsheet_) : nullptr;
}

KQSpreadsheetColumnWrapper* KQSpreadsheetWrapper::appendColumnOfType(SInt32 columnType)
{
    if (const char* refused = refusal(type(), columnType)) {
        assertionFailed(refused);
        return nullptr;
    }
    const SInt32 number = spreadsheet_->Add_Column(0);
    if (number < 1) {
        assertionFailed("columnNum > 0");
        return nullptr;
    }
    KQSpreadsheetColumnWrapper* column = KQSpreadsheetColumnWrapper::bindToColumnNum_ofSpreadsheet(number, spreadsheet_);
    column->setType(columnType);
    const ColumnLook look = lookOf(columnType);
    if (look.title)
        column->setTitle(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(look.title)).get(), nullptr));
    if (look.width > 0)
        column->setWidth(look.width);
    if (const SPREADSHEET_COLUMN_class__* record = spreadsheet_->Get_COLUMN_Ptr(number)) {
        SInt32 changed = 0;
        spreadsheet_->TXN_Set_Object_Background_Colour(number, 0, 0, record->c_Title_Background, 1, changed);
    }
    noteChanged();
    return column;
}

SInt32 KQSpreadsheetWrapper::numberOfRowsWithColumnsOfType_dataType(SInt32 columnType, OSType dataType) const
{
    const auto holdsRun = [this, dataType](SInt32 column, SInt32 row) {
        if (dataType == kCellTextRun) {
            const auto text = CFRef<CFStringRef>::adopt(spreadsheet_->Get_Cell_as_cfString(column, row));
            return text && CFStringGetLength(text.get()) > 0;
        }
        const SPREADSHEET_CELL_class__* cell = spreadsheet_->Get_CELL_Ptr(column, row);
        const std::vector<CGImageRef> pictures = cell ? TXNPictures(cell->c_Text) : std::vector<CGImageRef>();
        return dataType == kCellPictureRun && std::any_of(pictures.begin(), pictures.end(), [](CGImageRef p) { return p != nullptr; });
    };
    SInt32 rows = 0;
    for (SInt32 row = 1; row <= spreadsheet_->c_nu_Rows; ++row) {
        for (SInt32 column = 1; column <= spreadsheet_->c_nu_Columns; ++column) {
            if (spreadsheet_->Get_Column_TYPE(column) == columnType && holdsRun(column, row)) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

KQSpreadsheetColumnWrapper* KQSpreadsheetWrapper::getOrAppendFirstColumnOfType(SInt32 columnType)
{
    KQSpreadsheetColumnWrapper* column = firstColumnOfType(columnType);
    return column ? column : appendColumnOfType(columnType);
}

KQSpreadsheetColumnWrapper* KQSpreadsheetWrapper::columnForLabelGroup(CFStringRef group) const
{
    for (SInt32 number = 1; group && number <= spreadsheet_->c_nu_Columns; ++number) {
        if (spreadsheet_->Get_Column_TYPE(number) != kColumnGroup)
            continue;
        const auto title = CFRef<CFStringRef>::adopt(spreadsheet_->Get_Column_Title(number));
        if (title && CFStringCompare(title.get(), group, 0) == kCFCompareEqualTo)
            return KQSpreadsheetColumnWrapper::bindToColumnNum_ofSpreadsheet(number, spreadsheet_);
    }
    return nullptr;
}

KQSpreadsheetCellWrapper* KQSpreadsheetWrapper::cellWithUniqueId(CFStringRef uniqueId) const
{
    KQSpreadsheetCellWrapper* found = nullptr;
    eachCell([&](KQSpreadsheetCellWrapper* cell, bool& stop) {
        if (uniqueId && CFStringCompare(cell->uniqueId(), uniqueId, 0) == kCFCompareEqualTo) {
            found = cell;
            stop = true;
        }
    });
    return found;
}

KQSpreadsheetCellWrapper* KQSpreadsheetWrapper::cellWithKeyboardFocus() const
{
    const SPREADSHEET_CELL_class__* focused = spreadsheet_->c_Focused_Text
        ? spreadsheet_->Get_CELL_Ptr(spreadsheet_->c_Focused_Column, spreadsheet_->c_Focused_Row)
        : nullptr;
    if (!focused || focused->c_Text != spreadsheet_->c_Focused_Text)
        return nullptr;
    return KQSpreadsheetCellWrapper::bindToRowNum_columnNum_spreadsheet(spreadsheet_->c_Focused_Row,
                                                                       spreadsheet_->c_Focused_Column, spreadsheet_);
}

void KQSpreadsheetWrapper::deselectAllCells()
{
    spreadsheet_->Deselect_All_Cells();
    KQWindowRedrawCache::redraw(spreadsheet_->window_ref);
}

KQSpreadsheetRowWrapper* KQSpreadsheetWrapper::appendRowWithInstanceData(const KQInstanceData* data)
{
    if (type() != KQSpreadsheetType_Sorter) {
        assertionFailed("self.type == KQSpreadsheetType_Sorter");
        return nullptr;
    }
    if (!data) {
        assertionFailed("instanceData");
        return nullptr;
    }
    KQSpreadsheetRowWrapper* row = appendRow();

    const auto flags = CFRef<CFMutableArrayRef>::adopt(newArray());
    const auto ungrouped = CFRef<CFMutableArrayRef>::adopt(newArray());
    std::map<std::u16string, CFRef<CFMutableArrayRef>> groups;
    CFArrayRef labels = data->labels();
    for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i) {
        const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i));
        if (label->isFlag()) {
            if (const CFRef<CFStringRef> name = KQFlag::flagNameFromLabelName(label->name()))
                CFArrayAppendValue(flags.get(), name.get());
        } else if (label->group()) {
            auto& lines = groups[label->group()->characters()];
            if (!lines)
                lines = CFRef<CFMutableArrayRef>::adopt(newArray());
            CFArrayAppendValue(lines.get(), label->name());
        } else {
            CFArrayAppendValue(ungrouped.get(), label->name());
        }
    }

    CFStringRef timelineId = nullptr;
    const std::string sourceId = CFStringToUTF8(data->sourceWindowId());
    if (data->sourceWindowId() && SPREADSHEET__Timeline_Window_from_ID(sourceId))
        timelineId = data->sourceWindowId();
    const auto cellOfType = [&](SInt32 columnType) {
        KQSpreadsheetColumnWrapper* column = getOrAppendFirstColumnOfType(columnType);
        return column ? row->cellAtColumn(column) : nullptr;
    };
    if (KQSpreadsheetCellWrapper* cell = cellOfType(kColumnTimeReference))
        cell->makeTimeReferenceCell(data->startTime(), data->endTime(), timelineId, data->uniqueId(), data->movieURL());
    if (KQSpreadsheetCellWrapper* cell = cellOfType(kColumnCode))
        cell->setText(data->code());
    if (KQSpreadsheetCellWrapper* cell = cellOfType(kColumnInstanceNumber))
        cell->setText(autoreleasedUTF8(std::to_string(data->instanceNumber())));
    for (const auto& [name, lines] : groups) {
        const auto group = SPREADSHEET__String(name);
        KQSpreadsheetColumnWrapper* column = columnForLabelGroup(group.get());
        if (!column && (column = appendColumnOfType(kColumnGroup)))
            column->setTitle(group.get());
        if (KQSpreadsheetCellWrapper* cell = column ? row->cellAtColumn(column) : nullptr)
            cell->setLinesOfText(lines.get());
    }
    if (KQSpreadsheetCellWrapper* cell = cellOfType(kColumnLabel))
        cell->setLinesOfText(ungrouped.get());
    if (KQSpreadsheetCellWrapper* cell = cellOfType(kColumnTranscription))
        cell->setText(data->transcription());
    if (KQSpreadsheetCellWrapper* cell = cellOfType(kColumnInstanceFlag))
        cell->setLinesOfText(flags.get());
    if (const NSColor* colour = data->codeColor())
        for (SInt32 column = 1; column <= spreadsheet_->c_nu_Columns; ++column)
            if (KQSpreadsheetCellWrapper* cell = row->cellAtColumn(columnAtIndex(NSUInteger(column - 1))))
                cell->setBackgroundColor(colour);
    return row;
}

// ---- KQSpreadsheetColumnWrapper ----

KQSpreadsheetColumnWrapper* KQSpreadsheetColumnWrapper::bindToColumnNum_ofSpreadsheet(SInt32 columnNum,
                                                                                    SPREAD_SHEET_class__* spreadsheet)
{
    if (!spreadsheet) {
        assertionFailed("spreadsheet");
        return nullptr;
    }
    const bool inside = numberInside(columnNum, spreadsheet->c_nu_Columns, "columnNum > 0 && columnNum <= spreadsheet->c_nu_Columns");
    return autoreleased(new KQSpreadsheetColumnWrapper(spreadsheet, inside ? columnNum : 0));
}

CFTypeID KQSpreadsheetColumnWrapper::typeID() const
{
    return kColumnWrapperTypeID;
}

SInt32 KQSpreadsheetColumnWrapper::type() const
{
    return spreadsheet_->Get_Column_TYPE(columnNum_);
}

void KQSpreadsheetColumnWrapper::setType(SInt32 type)
{
    if (!columnNum_ || this->type() == type)
        return;
    spreadsheet_->Set_Column_Type(columnNum_, type);
    KQSpreadsheetWrapper::wrap(spreadsheet_)->noteChanged();
}

void KQSpreadsheetColumnWrapper::setTitle(CFStringRef title)
{
    if (columnNum_ && title && CFStringGetLength(title) > 0)
        spreadsheet_->Set_Column_Title(columnNum_, title);
    KQSpreadsheetWrapper::wrap(spreadsheet_)->noteChanged();
}

void KQSpreadsheetColumnWrapper::setWidth(SInt32 width)
{
    if (width < 0) {
        assertionFailed("width >= 0");
        return;
    }
    const SPREADSHEET_COLUMN_class__* column = spreadsheet_->Get_COLUMN_Ptr(columnNum_);
    if (!column || column->c_Width == width)
        return;
    spreadsheet_->Set_Column_Width_to(columnNum_, width);
    spreadsheet_->Recalculate_Running_Sums();
    KQSpreadsheetWrapper::wrap(spreadsheet_)->noteChanged();
}

void KQSpreadsheetColumnWrapper::eachCell(const std::function<void(KQSpreadsheetCellWrapper*, bool&)>& block) const
{
    bool stop = false;
    for (SInt32 row = 1; columnNum_ && !stop && row <= spreadsheet_->c_nu_Rows; ++row)
        block(KQSpreadsheetCellWrapper::bindToRowNum_columnNum_spreadsheet(row, columnNum_, spreadsheet_), stop);
}

// ---- KQSpreadsheetRowWrapper ----

KQSpreadsheetRowWrapper* KQSpreadsheetRowWrapper::bindToRowNum_ofSpreadsheet(SInt32 rowNum, SPREAD_SHEET_class__* spreadsheet)
{
    if (!spreadsheet) {
        assertionFailed("spreadsheet");
        return nullptr;
    }
    const bool inside = numberInside(rowNum, spreadsheet->c_nu_Rows, "rowNum > 0 && rowNum <= spreadsheet->c_nu_Rows");
    return autoreleased(new KQSpreadsheetRowWrapper(spreadsheet, inside ? rowNum : 0));
}

CFTypeID KQSpreadsheetRowWrapper::typeID() const
{
    return kRowWrapperTypeID;
}

bool KQSpreadsheetRowWrapper::containsSelectedCell() const
{
    for (SInt32 column = 1; rowNum_ && column <= spreadsheet_->c_nu_Columns; ++column)
        if (const SPREADSHEET_CELL_class__* cell = spreadsheet_->Get_CELL_Ptr(column, rowNum_); cell && cell->c_Selected)
            return true;
    return false;
}

void KQSpreadsheetRowWrapper::setSelectedForAllCells(bool selected)
{
    for (SInt32 column = 1; rowNum_ && column <= spreadsheet_->c_nu_Columns; ++column)
        if (SPREADSHEET_CELL_class__* cell = spreadsheet_->Get_CELL_Ptr(column, rowNum_))
            cell->c_Selected = selected;
    KQWindowRedrawCache::redraw(spreadsheet_->window_ref);
}

KQSpreadsheetCellWrapper* KQSpreadsheetRowWrapper::cellAtColumn(const KQSpreadsheetColumnWrapper* column) const
{
    if (!column || column->columnNum() <= 0) {
        assertionFailed("[column columnNum] > 0");
        return nullptr;
    }
    return KQSpreadsheetCellWrapper::bindToRowNum_columnNum_spreadsheet(rowNum_, column->columnNum(), spreadsheet_);
}

KQSpreadsheetCellWrapper* KQSpreadsheetRowWrapper::cellAtColumnIndex(NSUInteger index) const
{
    return KQSpreadsheetCellWrapper::bindToRowNum_columnNum_spreadsheet(rowNum_, static_cast<SInt32>(index) + 1, spreadsheet_);
}

KQSpreadsheetCellWrapper* KQSpreadsheetRowWrapper::cellAtFirstColumnOfType(SInt32 columnType) const
{
    const SInt32 column = spreadsheet_->Get_First_Column_of_Type(columnType);
    return column ? KQSpreadsheetCellWrapper::bindToRowNum_columnNum_spreadsheet(rowNum_, column, spreadsheet_) : nullptr;
}

CFArrayRef KQSpreadsheetRowWrapper::instanceLabels() const
{
    CFMutableArrayRef labels = autoreleased(newArray());
    for (SInt32 column = 1; rowNum_ && column <= spreadsheet_->c_nu_Columns; ++column) {
        const SInt32 type = spreadsheet_->Get_Column_TYPE(column);
        if (type != kColumnLabel && type != kColumnGroup && type != kColumnInstanceFlag)
            continue;
        KQSpreadsheetCellWrapper* cell = KQSpreadsheetCellWrapper::bindToRowNum_columnNum_spreadsheet(rowNum_, column, spreadsheet_);
        CFStringRef group = type == kColumnGroup ? autoreleased(spreadsheet_->Get_Column_Title(column)) : nullptr;
        appendLabels(labels, cell ? cell->linesOfText() : nullptr, group, type == kColumnInstanceFlag);
    }
    return labels;
}

KQInstanceData* KQSpreadsheetRowWrapper::instanceData() const
{
    if (spreadsheet_->c_Variation != KQSpreadsheetType_Sorter) {
        assertionFailed("sorter.type == KQSpreadsheetType_Sorter");
        return nullptr;
    }
    if (!rowNum_)
        return nullptr;
    KQInstanceData* data = autoreleased(KQInstanceData::init());
    KQSpreadsheetCellWrapper* reference = cellAtFirstColumnOfType(kColumnTimeReference);
    if (reference) {
        data->setStartTime(reference->movieStartTime());
        if (reference->movieEndTime() > reference->movieStartTime())
            data->setEndTime(reference->movieEndTime());
        SPREADSHEET_CELL_class__* record = spreadsheet_->Get_CELL_Ptr(reference->columnNum(), rowNum_);
        data->setUniqueId(autoreleasedUTF8(record->Unique_ID()));
        if (!record->details().c_Movie_Path.empty())
            data->setMovieURL(autoreleased(
                CFURLCreateWithString(kCFAllocatorDefault, autoreleasedUTF8(record->details().c_Movie_Path), nullptr)));
    }
    if (KQSpreadsheetCellWrapper* code = cellAtFirstColumnOfType(kColumnCode))
        data->setCode(code->text());
    if (KQSpreadsheetCellWrapper* note = cellAtFirstColumnOfType(kColumnTranscription))
        data->setTranscription(note->text());
    if (KQSpreadsheetCellWrapper* number = cellAtFirstColumnOfType(kColumnInstanceNumber))
        data->setInstanceNumber(static_cast<UInt32>(std::max(0L, std::strtol(CFStringToUTF8(number->text()).c_str(), nullptr, 10))));
    data->setLabels(instanceLabels());
    if (spreadsheet_->c_Unique_ID.empty())
        spreadsheet_->c_Unique_ID = newUniqueId();
    data->setSourceWindowId(autoreleasedUTF8(spreadsheet_->c_Unique_ID));
    return data;
}

// ---- KQSpreadsheetCellWrapper ----

KQSpreadsheetCellWrapper* KQSpreadsheetCellWrapper::bindToRowNum_columnNum_spreadsheet(SInt32 rowNum, SInt32 columnNum,
                                                                                     SPREAD_SHEET_class__* spreadsheet)
{
    if (!spreadsheet) {
        assertionFailed("spreadsheet");
        return nullptr;
    }
    if (!numberInside(rowNum, spreadsheet->c_nu_Rows, "rowNum > 0 && rowNum <= spreadsheet->c_nu_Rows") ||
        !numberInside(columnNum, spreadsheet->c_nu_Columns, "columnNum > 0 && columnNum <= spreadsheet->c_nu_Columns"))
        return nullptr;
    if (!spreadsheet->Get_CELL_Ptr(columnNum, rowNum)) {
        assertionFailed("_cell");
        return nullptr;
    }
    return autoreleased(new KQSpreadsheetCellWrapper(spreadsheet, rowNum, columnNum));
}

CFTypeID KQSpreadsheetCellWrapper::typeID() const
{
    return kCellWrapperTypeID;
}

SPREADSHEET_CELL_class__* KQSpreadsheetCellWrapper::record() const
{
    return spreadsheet_->Get_CELL_Ptr(columnNum_, rowNum_);
}

KQSpreadsheetRowWrapper* KQSpreadsheetCellWrapper::rowWrapper() const
{
    return KQSpreadsheetRowWrapper::bindToRowNum_ofSpreadsheet(rowNum_, spreadsheet_);
}

CFStringRef KQSpreadsheetCellWrapper::uniqueId() const
{
    return autoreleasedUTF8(record()->Unique_ID());
}

CFStringRef KQSpreadsheetCellWrapper::text() const
{
    const SPREADSHEET_CELL_class__* cell = record();
    return cell ? autoreleased(Copy_TXNObject_to_CFStringRef(cell->c_Text)) : nullptr;
}

void KQSpreadsheetCellWrapper::setText(CFStringRef text)
{
    spreadsheet_->Set_Cell_To_CFString(columnNum_, rowNum_, text ? text : CFSTR(""));
    KQSpreadsheetWrapper::wrap(spreadsheet_)->noteChanged();
}

double KQSpreadsheetCellWrapper::movieStartTime() const
{
    return record()->details().c_Movie_Start;
}

double KQSpreadsheetCellWrapper::movieEndTime() const
{
    return record()->details().c_Movie_End;
}

CFArrayRef KQSpreadsheetCellWrapper::linesOfText() const
{
    CFMutableArrayRef lines = autoreleased(newArray());
    CFStringRef whole = text();
    if (!whole)
        return lines;
    const std::u16string& characters = whole->characters();
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    if (std::all_of(characters.begin(), characters.end(), blank))
        return lines;
    std::size_t from = 0;
    for (std::size_t at = 0; at <= characters.size(); ++at) {
        if (at < characters.size() && characters[at] != u'\r' && characters[at] != u'\n')
            continue;
        CFArrayAppendValue(lines, SPREADSHEET__String(characters.substr(from, at - from)).get());
        from = at + 1;
    }
    return lines;
}

void KQSpreadsheetCellWrapper::setLinesOfText(CFArrayRef lines)
{
    std::u16string joined;
    for (CFIndex i = 0; lines && i < CFArrayGetCount(lines); ++i) {
        if (i > 0)
            joined += u'\n';
        joined += static_cast<CFStringRef>(CFArrayGetValueAtIndex(lines, i))->characters();
    }
    setText(SPREADSHEET__String(joined).get());
}

void KQSpreadsheetCellWrapper::setBackgroundColor(const NSColor* color)
{
    const RGBColor rgb = color ? kq_RGBColor(color) : RGBColor{0, 0, 0};
    record()->c_Background_Colour = rgb;
    SInt32 changed = 0;
    spreadsheet_->TXN_Set_Object_Background_Colour(columnNum_, rowNum_, 0, rgb, 1, changed);
    spreadsheet_->Set_Text_Colour_for_Cell(columnNum_, rowNum_);
    KQSpreadsheetWrapper::wrap(spreadsheet_)->noteChanged();
}

bool KQSpreadsheetCellWrapper::isSelected() const
{
    return record()->c_Selected != 0;
}

void KQSpreadsheetCellWrapper::setIsSelected(bool selected)
{
    if (isSelected() == selected)
        return;
    record()->c_Selected = selected;
    KQWindowRedrawCache::redraw(spreadsheet_->window_ref);
}

void KQSpreadsheetCellWrapper::makeTimeReferenceCell(double startTime, double endTime, CFStringRef timelineUniqueId,
                                                     CFStringRef instanceUniqueId, CFURLRef movieURL)
{
    if (!(startTime > 0.0)) {
        assertionFailed("startTime > 0.0");
        return;
    }
    if (!(endTime >= startTime)) {
        assertionFailed("endTime >= startTime");
        return;
    }
    if (!movieURL) {
        assertionFailed("movieURL");
        return;
    }
    SPREADSHEET_CELL_class__* cell = record();
    cell->c_Movie_Reference = 1;
    cell->editDetails().c_Movie_Start = startTime;
    cell->editDetails().c_Movie_End = endTime;
    cell->editDetails().c_Movie_Path = CFStringToUTF8(CFURLGetString(movieURL));
    cell->c_Unique_ID = CFStringToUTF8(instanceUniqueId);
    if (cell->details().c_Linked_Sorter_ID.empty())
        cell->editDetails().c_Linked_Sorter_ID = newUniqueId();
    cell->editDetails().c_Linked_Instance_ID = CFStringToUTF8(instanceUniqueId);
    cell->editDetails().c_Linked_Timeline_ID = CFStringToUTF8(timelineUniqueId);
    TXNSetReadOnly(cell->c_Text, true);
    KQSpreadsheetWrapper::wrap(spreadsheet_)->noteChanged();
}

void KQSpreadsheetCellWrapper::makeImageCellWithImage_drawing(CGImageRef image, KQDrawing* drawing)
{
    if (!image) {
        assertionFailed("image");
        return;
    }
    SPREADSHEET_CELL_class__* cell = record();
    TXNAppendPicture(cell->c_Text, image);
    TXNAppendText(cell->c_Text, u"\r");
    TXNSetFontSize(cell->c_Text, 12);
    TXNAppendText(cell->c_Text, u"\r");
    cell->setCellContentDrawing(drawing);
    KQSpreadsheetWrapper::wrap(spreadsheet_)->noteChanged();
}

void KQSpreadsheetCellWrapper::scrollIntoView() const
{
    spreadsheet_->Scroll_Cell_into_View_if_Necessary(columnNum_, rowNum_);
}

// ---- KQPersistentSpreadsheetCell ----

KQPersistentSpreadsheetCell::KQPersistentSpreadsheetCell(WindowRef window, CFStringRef uniqueId)
    : window_(window), cellUniqueId_(CFRef<CFStringRef>::retain(uniqueId))
{
}

KQPersistentSpreadsheetCell* KQPersistentSpreadsheetCell::initWithCell(const KQSpreadsheetCellWrapper* cell)
{
    if (!cell) {
        assertionFailed("cell");
        return nullptr;
    }
    return new KQPersistentSpreadsheetCell(cell->spreadsheet()->window_ref, cell->uniqueId());
}

CFTypeID KQPersistentSpreadsheetCell::typeID() const
{
    return kPersistentCellTypeID;
}

KQSpreadsheetCellWrapper* KQPersistentSpreadsheetCell::getCell() const
{
    if (!Window_Exists(window_))
        return nullptr;
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window_);
    return sheet ? KQSpreadsheetWrapper::wrap(sheet)->cellWithUniqueId(cellUniqueId_.get()) : nullptr;
}
