#include "analysis/search/replaceable_items.h"

#include "core/cocoa_support.h"
#include "objects/instance_label.h"
#include "core/logging.h"

#include <functional>

namespace {

constexpr CFTypeID kTimelineWindowTypeID = 0x52505457;   // 'RPTW'
constexpr CFTypeID kCodeWindowTypeID = 0x52504357;       // 'RPCW'
constexpr CFTypeID kInstanceItemTypeID = 0x52504949;     // 'RPII'
constexpr CFTypeID kRowItemTypeID = 0x52505249;          // 'RPRI'
constexpr CFTypeID kButtonItemTypeID = 0x52504249;       // 'RPBI'
constexpr CFTypeID kOrganiserWindowTypeID = 0x52504F57;  // 'RPOW'
constexpr CFTypeID kClipItemTypeID = 0x52504F43;         // 'RPOC'
constexpr CFTypeID kOrganiserRowItemTypeID = 0x52504F52; // 'RPOR'
constexpr CFTypeID kCellItemTypeID = 0x52505343;         // 'RPSC'
constexpr CFTypeID kSpreadsheetWindowTypeID = 0x52505357; // 'RPSW'
constexpr CFTypeID kMatrixOrganiserWindowTypeID = 0x52504D4F; // 'RPMO'
constexpr CFTypeID kQualifierItemTypeID = 0x5250514C;     // 'RPQL'

// One text of an item: the scope flag it needs beside its window kind's, how it is read and
// written.
struct TextSlot {
    ReplaceSearchScope flag;
    std::function<CFStringRef()> read;
    std::function<void(CFStringRef)> write;
};

bool anySlotMatches(const ReplaceSearch_XB* search, const std::vector<TextSlot>& slots)
{
    for (const TextSlot& slot : slots)
        if (search->f_hasScope(slot.flag) && search->f_stringMeetsCriteria(slot.read()))
            return true;
    return false;
}

void replaceInSlots(const ReplaceSearch_XB* search, const std::vector<TextSlot>& slots)
{
    for (const TextSlot& slot : slots)
        if (search->f_hasScope(slot.flag) && slot.read())
            slot.write(search->f_doReplaceInString(slot.read()));
}

// Whether a label name (names) or group (groups) of the instance meets the criteria.
bool labelsMatch(const ReplaceSearch_XB* search, const Instance_XB* instance, bool names, bool groups)
{
    for (UInt32 i = 0; i < instance->p_numLabels(); ++i) {
        const KQInstanceLabel* label = instance->f_labelAtIndex(i);
        if (label && ((names && search->f_stringMeetsCriteria(label->name())) ||
                      (groups && search->f_stringMeetsCriteria(label->group()))))
            return true;
    }
    return false;
}

// Replaces in the names (names) and groups (groups) of the instance's labels, storing each back.
void replaceInLabels(const ReplaceSearch_XB* search, MutableInstance_XB* instance, bool names, bool groups)
{
    if (!names && !groups)
        return;
    for (UInt32 i = 0; i < instance->p_numLabels(); ++i) {
        KQInstanceLabel* label = instance->f_labelAtIndex(i);
        if (!label)
            continue;
        if (names)
            label->setName(search->f_doReplaceInString(label->name()));
        if (groups && label->group())
            label->setGroup(search->f_doReplaceInString(label->group()));
        instance->f_replaceLabelAtIndex_withLabel(i, label);
    }
}

}  // namespace

TimelineReplaceableWindow_XB::TimelineReplaceableWindow_XB(Timeline_XB* timeline)
    : timeline_(CFRef<Timeline_XB*>::retain(timeline))
{
}

TimelineReplaceableWindow_XB* TimelineReplaceableWindow_XB::initWithTimeline(Timeline_XB* timeline)
{
    return new TimelineReplaceableWindow_XB(timeline);
}

NSObject* TimelineReplaceableWindow_XB::f_nextObject()
{
    current_ = CFRef<NSObject*>();
    if (!timeline_) {
        XBLogError("m_timeline was nil");
        return nullptr;
    }
    if (!timeline_->p_isAlive())
        return nullptr;
    while (row_ < timeline_->p_numRows()) {
        TimelineRow_XB* row = timeline_->f_rowAtIndex(row_);
        if (!row)
            return nullptr;
        if (instance_ < row->p_numInstances()) {
            if (TimelineInstance_XB* instance = row->f_instanceAtIndex(instance_++))
                current_ = CFRef<NSObject*>::adopt(TimelineInstanceReplaceItem_XB::initWithInstance(instance));
        } else {
            ++row_;
            instance_ = 0;
            current_ = CFRef<NSObject*>::adopt(TimelineRowReplaceItem_XB::initWithRow(row));
        }
        if (current_)
            return current_.get();
    }
    return nullptr;
}

CFTypeID TimelineReplaceableWindow_XB::typeID() const
{
    return kTimelineWindowTypeID;
}

CodeWindow2ReplaceableWindow_XB::CodeWindow2ReplaceableWindow_XB(CodeWindowDocument_XB* document)
{
    CFArrayRef buttons = document->p_codeButtons();
    for (CFIndex i = CFArrayGetCount(buttons); i-- > 0;) {
        auto* button = static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(buttons, i)));
        if (auto* item = CodeButtonSearchAndReplaceItem_XB::initWithButton_document(button, document))
            pending_.push_back(CFRef<NSObject*>::adopt(item));
    }
}

CodeWindow2ReplaceableWindow_XB* CodeWindow2ReplaceableWindow_XB::initWithCodeWindowDocV2(CodeWindowDocument_XB* document)
{
    if (!document) {
        core::cocoa::assertionFailed("codeWindow");
        return nullptr;
    }
    return new CodeWindow2ReplaceableWindow_XB(document);
}

NSObject* ListedItemsReplaceableWindow_XB::f_nextObject()
{
    current_ = CFRef<NSObject*>();
    if (pending_.empty())
        return nullptr;
    current_ = std::move(pending_.back());
    pending_.pop_back();
    return current_.get();
}

CFTypeID CodeWindow2ReplaceableWindow_XB::typeID() const
{
    return kCodeWindowTypeID;
}

TimelineInstanceReplaceItem_XB::TimelineInstanceReplaceItem_XB(TimelineInstance_XB* instance)
    : instance_(CFRef<TimelineInstance_XB*>::retain(instance))
{
}

TimelineInstanceReplaceItem_XB* TimelineInstanceReplaceItem_XB::initWithInstance(TimelineInstance_XB* instance)
{
    return new TimelineInstanceReplaceItem_XB(instance);
}

bool TimelineInstanceReplaceItem_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    if (!search->f_hasScope(Timelines_ReplaceSearchScope_XB))
        return false;
    if (search->f_hasScope(Notes_Timelines_ReplaceSearchScope_XB) && search->f_stringMeetsCriteria(instance_->p_instanceNote()))
        return true;
    return labelsMatch(search, instance_.get(), search->f_hasScope(Labels_Timelines_ReplaceSearchScope_XB),
                       search->f_hasScope(Groups_Timelines_ReplaceSearchScope_XB));
}

void TimelineInstanceReplaceItem_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (!search->f_hasScope(Timelines_ReplaceSearchScope_XB))
        return;
    if (search->f_hasScope(Notes_Timelines_ReplaceSearchScope_XB))
        instance_->setP_instanceNote(search->f_doReplaceInString(instance_->p_instanceNote()));
    replaceInLabels(search, instance_.get(), search->f_hasScope(Labels_Timelines_ReplaceSearchScope_XB),
                    search->f_hasScope(Groups_Timelines_ReplaceSearchScope_XB));
}

CFTypeID TimelineInstanceReplaceItem_XB::typeID() const
{
    return kInstanceItemTypeID;
}

TimelineRowReplaceItem_XB::TimelineRowReplaceItem_XB(TimelineRow_XB* row) : row_(CFRef<TimelineRow_XB*>::retain(row)) {}

TimelineRowReplaceItem_XB* TimelineRowReplaceItem_XB::initWithRow(TimelineRow_XB* row)
{
    return new TimelineRowReplaceItem_XB(row);
}

bool TimelineRowReplaceItem_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    return search->f_hasScope(Timelines_ReplaceSearchScope_XB | Codes_Timelines_ReplaceSearchScope_XB) &&
           search->f_stringMeetsCriteria(row_->p_rowName());
}

void TimelineRowReplaceItem_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (search->f_hasScope(Timelines_ReplaceSearchScope_XB | Codes_Timelines_ReplaceSearchScope_XB))
        row_->setP_rowName(search->f_doReplaceInString(row_->p_rowName()));
}

CFTypeID TimelineRowReplaceItem_XB::typeID() const
{
    return kRowItemTypeID;
}

CodeButtonSearchAndReplaceItem_XB::CodeButtonSearchAndReplaceItem_XB(CWButton* button, CodeWindowDocument_XB* document)
    : button_(CFRef<CWButton*>::retain(button)), document_(CFRef<CodeWindowDocument_XB*>::retain(document))
{
}

CodeButtonSearchAndReplaceItem_XB* CodeButtonSearchAndReplaceItem_XB::initWithButton_document(CWButton* button,
                                                                                              CodeWindowDocument_XB* document)
{
    if (!button || !document) {
        core::cocoa::assertionFailed("button && doc");
        return nullptr;
    }
    return new CodeButtonSearchAndReplaceItem_XB(button, document);
}

namespace {

std::vector<TextSlot> buttonSlots(CWButton* button)
{
    const TextSlot identifier{ButtonIdentifiers_CodeWindows_ReplaceSearchScope_XB, [button] { return button->p_identifier(); },
                              [button](CFStringRef text) { button->setP_identifier(text); }};
    auto primary = [button](ReplaceSearchScope flag) {
        return TextSlot{flag, [button] { return button->p_primaryName(); },
                        [button](CFStringRef text) { button->setP_primaryName(text); }};
    };
    auto secondary = [button](ReplaceSearchScope flag) {
        return TextSlot{flag, [button] { return button->p_secondaryName(); },
                        [button](CFStringRef text) { button->setP_secondaryName(text); }};
    };
    switch (button->p_codeButtonType()) {
    case CWButtonType_Inactive:
    case CWButtonType_Action:
        return {identifier, primary(InactiveTitles_CodeWindows_ReplaceSearchScope_XB)};
    case CWButtonType_Label:
        return {identifier, primary(Labels_CodeWindows_ReplaceSearchScope_XB),
                secondary(Groups_CodeWindows_ReplaceSearchScope_XB)};
    case CWButtonType_Code:
        return {identifier, primary(Codes_CodeWindows_ReplaceSearchScope_XB),
                secondary(Codes_CodeWindows_ReplaceSearchScope_XB)};
    default:
        return {identifier};
    }
}

}  // namespace

bool CodeButtonSearchAndReplaceItem_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    return search->f_hasScope(CodeWindows_ReplaceSearchScope_XB) && anySlotMatches(search, buttonSlots(button_.get()));
}

void CodeButtonSearchAndReplaceItem_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (search->f_hasScope(CodeWindows_ReplaceSearchScope_XB))
        replaceInSlots(search, buttonSlots(button_.get()));
}

CFTypeID CodeButtonSearchAndReplaceItem_XB::typeID() const
{
    return kButtonItemTypeID;
}

MovieOrganiserReplaceSearchableWindow_XB::MovieOrganiserReplaceSearchableWindow_XB(MovieOrganiser_XB* organiser)
{
    const std::vector<MovieOrganiserRow_XB*> rows = organiser->p_allRows();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::vector<MovieOrganiserInstance_XB*> clips = (*row)->p_allInstances();
        for (auto clip = clips.rbegin(); clip != clips.rend(); ++clip)
            pending_.push_back(CFRef<NSObject*>::adopt(MovieOrganiserInstanceReplaceItem_XB::initWithInstance(*clip)));
        pending_.push_back(CFRef<NSObject*>::adopt(MovieOrganiserRowReplaceItem_XB::initWithRow(*row)));
    }
}

MovieOrganiserReplaceSearchableWindow_XB* MovieOrganiserReplaceSearchableWindow_XB::initWithOrganiser_f(MovieOrganiser_XB* organiser)
{
    if (!organiser) {
        XBLogError("organiser was nil");
        return nullptr;
    }
    return new MovieOrganiserReplaceSearchableWindow_XB(organiser);
}

CFTypeID MovieOrganiserReplaceSearchableWindow_XB::typeID() const
{
    return kOrganiserWindowTypeID;
}

MovieOrganiserInstanceReplaceItem_XB::MovieOrganiserInstanceReplaceItem_XB(MovieOrganiserInstance_XB* instance)
    : instance_(CFRef<MovieOrganiserInstance_XB*>::retain(instance))
{
}

MovieOrganiserInstanceReplaceItem_XB* MovieOrganiserInstanceReplaceItem_XB::initWithInstance(MovieOrganiserInstance_XB* instance)
{
    return new MovieOrganiserInstanceReplaceItem_XB(instance);
}

bool MovieOrganiserInstanceReplaceItem_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    return search->f_hasScope(MovieOrganisers_ReplaceSearchScope_XB) &&
           labelsMatch(search, instance_.get(), search->f_hasScope(Labels_MovieOrganisers_ReplaceSearchScope_XB),
                       search->f_hasScope(Groups_MovieOrganisers_ReplaceSearchScope_XB));
}

void MovieOrganiserInstanceReplaceItem_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (search->f_hasScope(MovieOrganisers_ReplaceSearchScope_XB))
        replaceInLabels(search, instance_.get(), search->f_hasScope(Labels_MovieOrganisers_ReplaceSearchScope_XB),
                        search->f_hasScope(Groups_MovieOrganisers_ReplaceSearchScope_XB));
}

CFTypeID MovieOrganiserInstanceReplaceItem_XB::typeID() const
{
    return kClipItemTypeID;
}

MovieOrganiserRowReplaceItem_XB::MovieOrganiserRowReplaceItem_XB(MovieOrganiserRow_XB* row)
    : row_(CFRef<MovieOrganiserRow_XB*>::retain(row))
{
}

MovieOrganiserRowReplaceItem_XB* MovieOrganiserRowReplaceItem_XB::initWithRow(MovieOrganiserRow_XB* row)
{
    return new MovieOrganiserRowReplaceItem_XB(row);
}

bool MovieOrganiserRowReplaceItem_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    return search->f_hasScope(MovieOrganisers_ReplaceSearchScope_XB | Codes_MovieOrganisers_ReplaceSearchScope_XB) &&
           search->f_stringMeetsCriteria(row_->p_rowTitle());
}

void MovieOrganiserRowReplaceItem_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (search->f_hasScope(MovieOrganisers_ReplaceSearchScope_XB | Codes_MovieOrganisers_ReplaceSearchScope_XB) &&
        row_->p_rowTitle())
        row_->setP_rowTitle(search->f_doReplaceInString(row_->p_rowTitle()));
}

CFTypeID MovieOrganiserRowReplaceItem_XB::typeID() const
{
    return kOrganiserRowItemTypeID;
}

// ---- Spreadsheets

SpreadsheetCellReplaceItem_XB::SpreadsheetCellReplaceItem_XB(SearchSpreadsheetCell_XB* cell)
    : cell_(CFRef<SearchSpreadsheetCell_XB*>::retain(cell))
{
}

SpreadsheetCellReplaceItem_XB* SpreadsheetCellReplaceItem_XB::initWithCell(SearchSpreadsheetCell_XB* cell)
{
    return cell ? new SpreadsheetCellReplaceItem_XB(cell) : nullptr;
}

bool SpreadsheetCellReplaceItem_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    if (!cell_->p_isInSheet())
        return false;
    const auto meets = [&](ReplaceSearchScope kind, NSString* text) {
        return search->f_hasScope(Spreadsheets_ReplaceSearchScope_XB | kind) && text && search->f_stringMeetsCriteria(text);
    };
    return meets(CellText_Spreadsheets_ReplaceSearchScope, cell_->p_cellText()) ||
           meets(Scripts_Spreadsheets_ReplaceSearchScope, cell_->p_cellScript()) ||
           meets(ScriptTitles_Spreadsheets_ReplaceSearchScope, cell_->p_cellScriptTitle());
}

void SpreadsheetCellReplaceItem_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (!cell_->p_isInSheet())
        return;
    const auto inScope = [&](ReplaceSearchScope kind, NSString* text) {
        return search->f_hasScope(Spreadsheets_ReplaceSearchScope_XB | kind) && text && search->f_stringMeetsCriteria(text);
    };
    const UInt64 run = search->p_replaceRun();
    if (NSString* text = cell_->p_cellText(); inScope(CellText_Spreadsheets_ReplaceSearchScope, text))
        cell_->setP_cellText(search->f_doReplaceInString(text), run);
    if (NSString* script = cell_->p_cellScript(); inScope(Scripts_Spreadsheets_ReplaceSearchScope, script))
        cell_->setP_cellScript(search->f_doReplaceInString(script), run);
    if (NSString* title = cell_->p_cellScriptTitle(); inScope(ScriptTitles_Spreadsheets_ReplaceSearchScope, title))
        cell_->setP_cellScriptTitle(search->f_doReplaceInString(title), run);
}

CFTypeID SpreadsheetCellReplaceItem_XB::typeID() const
{
    return kCellItemTypeID;
}

SpreadsheetReplaceableWindow_XB::SpreadsheetReplaceableWindow_XB(Spreadsheet_XB* sheet)
{
    const std::vector<SpreadsheetCell_XB*> cells = sheet->p_allCells();
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        auto searched = CFRef<SearchSpreadsheetCell_XB*>::adopt(SearchSpreadsheetCell_XB::f_initWithCell_findInScript(*cell, false));
        pending_.push_back(CFRef<NSObject*>::adopt(SpreadsheetCellReplaceItem_XB::initWithCell(searched.get())));
    }
}

SpreadsheetReplaceableWindow_XB* SpreadsheetReplaceableWindow_XB::initWithSpreadsheet(Spreadsheet_XB* sheet)
{
    return sheet ? new SpreadsheetReplaceableWindow_XB(sheet) : nullptr;
}

CFTypeID SpreadsheetReplaceableWindow_XB::typeID() const
{
    return kSpreadsheetWindowTypeID;
}

// ---- Matrix organisers

MatrixOrganiserReplaceSearchableWindow_XB::MatrixOrganiserReplaceSearchableWindow_XB(MatrixOrganiser_XB* organiser)
{
    const std::vector<MatrixOrganiserRow_XB*> rows = organiser->p_allRows();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::vector<MatrixOrganiserQualifier_XB*> qualifiers = (*row)->p_allQualifiers();
        for (auto qualifier = qualifiers.rbegin(); qualifier != qualifiers.rend(); ++qualifier)
            pending_.push_back(CFRef<NSObject*>::adopt(MatrixOrganiserQualifierReplaceItem_XB::initWithQualifier(*qualifier)));
    }
}

MatrixOrganiserReplaceSearchableWindow_XB* MatrixOrganiserReplaceSearchableWindow_XB::initWithOrganiser_f(MatrixOrganiser_XB* organiser)
{
    if (!organiser) {
        XBLogError("organiser was nil");
        return nullptr;
    }
    return new MatrixOrganiserReplaceSearchableWindow_XB(organiser);
}

CFTypeID MatrixOrganiserReplaceSearchableWindow_XB::typeID() const
{
    return kMatrixOrganiserWindowTypeID;
}

MatrixOrganiserQualifierReplaceItem_XB::MatrixOrganiserQualifierReplaceItem_XB(MatrixOrganiserQualifier_XB* qualifier)
    : qualifier_(CFRef<MatrixOrganiserQualifier_XB*>::retain(qualifier))
{
}

MatrixOrganiserQualifierReplaceItem_XB* MatrixOrganiserQualifierReplaceItem_XB::initWithQualifier(MatrixOrganiserQualifier_XB* qualifier)
{
    return new MatrixOrganiserQualifierReplaceItem_XB(qualifier);
}

bool MatrixOrganiserQualifierReplaceItem_XB::f_meetsSearchCriteria(const ReplaceSearch_XB* search) const
{
    return search->f_hasScope(MatrixOrganiserQualifiers_ReplaceSearchScope) &&
           search->f_stringMeetsCriteria(qualifier_->p_qualifierName());
}

void MatrixOrganiserQualifierReplaceItem_XB::f_performReplaceForSearch(const ReplaceSearch_XB* search)
{
    if (search->f_hasScope(MatrixOrganiserQualifiers_ReplaceSearchScope) && qualifier_->p_qualifierName())
        qualifier_->setP_qualifierName(search->f_doReplaceInString(qualifier_->p_qualifierName()));
}

CFTypeID MatrixOrganiserQualifierReplaceItem_XB::typeID() const
{
    return kQualifierItemTypeID;
}
