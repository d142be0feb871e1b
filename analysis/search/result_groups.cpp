#include "analysis/search/result_groups.h"

#include "analysis/search/on_disk_timelines.h"
#include "analysis/search/replaceable_items.h"
#include "objects/sorter_instance.h"
#include "spreadsheet/spread_sheet.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/index_set.h"
#include "moviemaking/organiser/organiser_model.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/timeline_wrappers.h"
#include "platform/cf/url.h"
#include "core/logging.h"

#include <string>

namespace {

constexpr CFTypeID kTimelineGroupTypeID = 0x52475454;      // 'RGTT'
constexpr CFTypeID kSpreadsheetGroupTypeID = 0x52475353;   // 'RGSS'
constexpr CFTypeID kCodeWindowGroupTypeID = 0x52474357;    // 'RGCW'
constexpr CFTypeID kMatrixGroupTypeID = 0x52474D57;        // 'RGMW'
constexpr CFTypeID kOrganiserGroupTypeID = 0x52474D4F;     // 'RGMO'

std::string utf8(CFStringRef text)
{
    return CFStringToUTF8(text);
}

std::string translated(const char* english)
{
    auto source = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return utf8(KQTranslate(source.get(), nullptr));
}

NSString* newString(const std::string& text)
{
    return const_cast<NSString*>(static_cast<const NSString*>(CFStringCreateWithUTF8(text)));
}

NSString* autoreleasedString(const std::string& text)
{
    return core::cocoa::autoreleased(newString(text));
}

std::string quoted(CFStringRef text)
{
    return "\"" + utf8(text) + "\"";
}

std::string titled(const std::string& title, const char* kind)
{
    return title + " (" + translated(kind) + ")";
}

std::string windowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    if (!window || !Window_Exists(window) || CopyWindowTitleAsCFString(window, &title) != 0 || !title)
        return {};
    auto owned = CFRef<CFStringRef>::adopt(title);
    return utf8(owned.get());
}

// The name of the package holding the timeline file, or of the file itself.
std::string timelineFilePart(Timeline_XB* timeline)
{
    NSString* path = timeline->p_filePath();
    if (!path || CFStringGetLength(path) == 0)
        return {};
    auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
    CFURLRef package = Timeline_XB::packageURLForTimelineURL(url.get());
    auto name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(package ? package : url.get()));
    return " " + quoted(name.get());
}

const char* spreadsheetKindWord(SInt32 variantType)
{
    switch (variantType) {
    case 0: return "Statistical window";
    case 5: return "Labels tree";
    case 8:
    case 12: return "Sorter window";
    case 245130: return "Transcription window";
    }
    core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
    return "Spreadsheet";
}

const char* codeButtonKindWord(CWButtonType type)
{
    switch (type) {
    case CWButtonType_Code: return "Code";
    case CWButtonType_Label: return "Label";
    case CWButtonType_Inactive: return "Title (inactive)";
    case CWButtonType_Action: return "Action";
    }
    return nullptr;
}

// The object that a replace item stands for in the results list.
const NSObject* shown(const NSObject* item)
{
    if (auto* instanceItem = dynamic_cast<const TimelineInstanceReplaceItem_XB*>(item))
        return instanceItem->p_instance();
    if (auto* rowItem = dynamic_cast<const TimelineRowReplaceItem_XB*>(item))
        return rowItem->p_row();
    if (auto* clipItem = dynamic_cast<const MovieOrganiserInstanceReplaceItem_XB*>(item))
        return clipItem->p_instance();
    if (auto* organiserRowItem = dynamic_cast<const MovieOrganiserRowReplaceItem_XB*>(item))
        return organiserRowItem->p_row();
    if (auto* cellItem = dynamic_cast<const SpreadsheetCellReplaceItem_XB*>(item))
        return cellItem->p_cell();
    return item;
}

bool timelineIsOpen(Timeline_XB* timeline)
{
    return timeline->p_isAlive() && timeline->p_window()->p_exists() && timeline->p_isFullyOpen();
}

bool instanceIsAvailable(const TimelineInstance_XB* instance)
{
    Timeline_XB* timeline = instance->p_timeline();
    if (!timelineIsOpen(timeline) || instance->p_rowIndex() >= timeline->p_numRows())
        return false;
    TimelineRow_XB* row = timeline->f_rowAtIndex(instance->p_rowIndex());
    return row && instance->p_instanceIndex() < row->p_numInstances();
}

bool rowIsAvailable(const TimelineRow_XB* row)
{
    Timeline_XB* timeline = row->p_timeline();
    return timelineIsOpen(timeline) && row->p_rowIndex() < timeline->p_numRows();
}

bool organiserIsOpen(const MovieOrganiser_XB* organiser)
{
    return organiser->p_underlyingOrganiser() && organiser->p_window()->p_exists();
}

bool clipIsAvailable(const MovieOrganiserInstance_XB* clip)
{
    MovieOrganiser_XB* organiser = clip->p_organiser();
    if (!organiserIsOpen(organiser) || clip->p_rowIndex() >= organiser->p_numRows())
        return false;
    auto row = CFRef<MovieOrganiserRow_XB*>::adopt(MovieOrganiserRow_XB::initWithRowIndex_ofOrganiser(clip->p_rowIndex(), organiser));
    return clip->p_instanceIndex() < row->p_numInstances();
}

// Scrolls the organiser's row into view and brings its window to the front.
void revealOrganiserRow(MovieOrganiser_XB* organiser, UInt32 row)
{
    organiser->p_underlyingOrganiser()->Scroll_Row_into_view_if_Necessary(static_cast<SInt32>(row) + 1, 0);
    organiser->p_window()->f_orderFront();
}

bool documentIsOpen(const CodeWindowDocument_XB* document)
{
    for (NSDocument* open : NSDocumentController::sharedDocumentController()->documents())
        if (open == document)
            return true;
    return false;
}

NSUInteger buttonIndex(const CodeButtonSearchAndReplaceItem_XB* item)
{
    CFArrayRef buttons = item->p_document()->p_codeButtons();
    for (CFIndex i = 0; buttons && i < CFArrayGetCount(buttons); ++i)
        if (CFArrayGetValueAtIndex(buttons, i) == item->p_button())
            return static_cast<NSUInteger>(i);
    return NSNotFound;
}

std::string codeButtonText(const CodeButtonSearchAndReplaceItem_XB* item)
{
    CWButton* button = item->p_button();
    const char* kind = codeButtonKindWord(button->p_codeButtonType());
    std::string kindText = kind ? translated(kind) : "?";
    if (!kind)
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
    CFStringRef secondary = button->p_secondaryName();
    if (secondary && CFStringGetLength(secondary) > 0 && button->p_codeButtonType() == CWButtonType_Label)
        return kindText + ": " + utf8(secondary) + " \u25B8 " + utf8(button->p_primaryName());
    return kindText + ": " + utf8(button->p_primaryName());
}

std::string cellText(const SearchSpreadsheetCell_XB* cell)
{
    std::string text = "(" + translated("Column") + " " + quoted(cell->p_columnTitle()) + ", " + translated("Row") +
                       " " + std::to_string(cell->p_rowIndex() + 1) + ")";
    NSString* script = cell->p_cellScript();
    if (cell->p_searchScript() && script && CFStringGetLength(script) > 0)
        return text + " " + translated("script") + " = " + quoted(script);
    return text + " " + translated("text") + " = " + quoted(cell->p_cellText());
}

}  // namespace

// ---- Groups

TimelineResultGroup_XB* TimelineResultGroup_XB::f_initWithTimeline(Timeline_XB* timeline)
{
    return timeline ? new TimelineResultGroup_XB(timeline) : nullptr;
}

NSString* TimelineResultGroup_XB::copyDescription() const
{
    if (!timeline_->p_isAlive() || !timeline_->p_window()->p_exists())
        return newString("");
    NSString* title = timeline_->p_window()->p_windowTitle();
    return newString(titled(title ? utf8(title) : "", "Timeline") + timelineFilePart(timeline_.get()));
}

bool TimelineResultGroup_XB::isEqual(const NSObject* other) const
{
    auto* group = dynamic_cast<const TimelineResultGroup_XB*>(other);
    return group && group->timeline_->isEqual(timeline_.get());
}

CFHashCode TimelineResultGroup_XB::hash() const
{
    return timeline_->hash();
}

CFTypeID TimelineResultGroup_XB::typeID() const
{
    return kTimelineGroupTypeID;
}

SpreadsheetResultGroup_XB* SpreadsheetResultGroup_XB::initWithSpreadsheetWindow(WindowRef window, SInt32 variantType)
{
    return new SpreadsheetResultGroup_XB(window, variantType);
}

NSString* SpreadsheetResultGroup_XB::copyDescription() const
{
    if (!window_ || !Window_Exists(window_)) {
        core::cocoa::assertionFailed("Window_Exists(_window)");
        return newString("");
    }
    return newString(titled(windowTitle(window_), spreadsheetKindWord(variantType_)));
}

bool SpreadsheetResultGroup_XB::isEqual(const NSObject* other) const
{
    auto* group = dynamic_cast<const SpreadsheetResultGroup_XB*>(other);
    return group && group->window_ == window_;
}

CFHashCode SpreadsheetResultGroup_XB::hash() const
{
    return reinterpret_cast<CFHashCode>(window_);
}

CFTypeID SpreadsheetResultGroup_XB::typeID() const
{
    return kSpreadsheetGroupTypeID;
}

CodeWindowV2ResultGroup_XB* CodeWindowV2ResultGroup_XB::initWithCodeWindowDocV2(CodeWindowDocument_XB* document)
{
    return document ? new CodeWindowV2ResultGroup_XB(document) : nullptr;
}

NSString* CodeWindowV2ResultGroup_XB::copyDescription() const
{
    auto name = CFRef<CFStringRef>::adopt(document_->copyDisplayName());
    return newString(titled(utf8(name.get()), "Code Window"));
}

bool CodeWindowV2ResultGroup_XB::isEqual(const NSObject* other) const
{
    auto* group = dynamic_cast<const CodeWindowV2ResultGroup_XB*>(other);
    return group && group->document_.get() == document_.get();
}

CFHashCode CodeWindowV2ResultGroup_XB::hash() const
{
    return reinterpret_cast<CFHashCode>(document_.get());
}

CFTypeID CodeWindowV2ResultGroup_XB::typeID() const
{
    return kCodeWindowGroupTypeID;
}

MatrixWindowResultGroup_XB* MatrixWindowResultGroup_XB::initWithMatrixWindow(MatrixWindowForFind_XB* window)
{
    return window ? new MatrixWindowResultGroup_XB(window) : nullptr;
}

NSString* MatrixWindowResultGroup_XB::copyDescription() const
{
    NSString* title = window_->p_underlyingMatrix() ? window_->p_window()->p_windowTitle() : nullptr;
    return newString(titled(title ? utf8(title) : "", "Matrix"));
}

bool MatrixWindowResultGroup_XB::isEqual(const NSObject* other) const
{
    auto* group = dynamic_cast<const MatrixWindowResultGroup_XB*>(other);
    return group && group->window_->isEqual(window_.get());
}

CFHashCode MatrixWindowResultGroup_XB::hash() const
{
    return window_->hash();
}

CFTypeID MatrixWindowResultGroup_XB::typeID() const
{
    return kMatrixGroupTypeID;
}

MovieOrganiserResultGroup_XB* MovieOrganiserResultGroup_XB::f_initWithMovieOrganiser(MovieOrganiser_XB* organiser)
{
    return organiser ? new MovieOrganiserResultGroup_XB(organiser) : nullptr;
}

NSString* MovieOrganiserResultGroup_XB::copyDescription() const
{
    NSString* title = organiserIsOpen(organiser_.get()) ? organiser_->p_window()->p_windowTitle() : nullptr;
    return newString(titled(title ? utf8(title) : "", "Movie Organizer"));
}

bool MovieOrganiserResultGroup_XB::isEqual(const NSObject* other) const
{
    auto* group = dynamic_cast<const MovieOrganiserResultGroup_XB*>(other);
    return group && group->organiser_->isEqual(organiser_.get());
}

CFHashCode MovieOrganiserResultGroup_XB::hash() const
{
    return organiser_->hash();
}

CFTypeID MovieOrganiserResultGroup_XB::typeID() const
{
    return kOrganiserGroupTypeID;
}

// ---- Items

NSString* f_instanceDisplayString(const Instance_XB* instance)
{
    NSString* code = instance->p_code();
    std::string text = (code && CFStringGetLength(code) > 0 ? utf8(code) : translated("No Code")) + " # " +
                       std::to_string(instance->p_instanceNumber());
    NSArray* labels = instance->p_allLabels();
    for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i) {
        auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i));
        text += ", ";
        if (label->group() && CFStringGetLength(label->group()) > 0)
            text += utf8(label->group()) + " \u25B8 ";
        if (label->name())
            text += utf8(label->name());
    }
    return autoreleasedString(text);
}

bool f_isDisplayableSearchResult(const NSObject* item)
{
    const NSObject* object = shown(item);
    return dynamic_cast<const TimelineInstance_XB*>(object) || dynamic_cast<const TimelineRow_XB*>(object) ||
           dynamic_cast<const MovieOrganiserInstance_XB*>(object) || dynamic_cast<const MovieOrganiserRow_XB*>(object) ||
           dynamic_cast<const SorterInstance_XB*>(object) || dynamic_cast<const SearchSpreadsheetCell_XB*>(object) ||
           dynamic_cast<const CodeButtonSearchAndReplaceItem_XB*>(object) ||
           dynamic_cast<const MatrixItemForFind_XB*>(object) || dynamic_cast<const XBOnDiskTimelineInstance*>(object);
}

NSString* p_searchResultDisplayString(const NSObject* item)
{
    const NSObject* object = shown(item);
    if (auto* instance = dynamic_cast<const TimelineInstance_XB*>(object))
        return f_instanceDisplayString(instance);
    if (auto* row = dynamic_cast<const TimelineRow_XB*>(object))
        return autoreleasedString(translated("Code row") + " " + quoted(row->p_rowName()));
    if (auto* clip = dynamic_cast<const MovieOrganiserInstance_XB*>(object))
        return f_instanceDisplayString(clip);
    if (auto* sorterRow = dynamic_cast<const SorterInstance_XB*>(object))
        return f_instanceDisplayString(sorterRow);
    if (auto* onDisk = dynamic_cast<const XBOnDiskTimelineInstance*>(object))
        return f_instanceDisplayString(onDisk);
    if (auto* organiserRow = dynamic_cast<const MovieOrganiserRow_XB*>(object))
        return autoreleasedString(translated("Code Row") + " " + quoted(organiserRow->p_rowTitle()));
    if (auto* cell = dynamic_cast<const SearchSpreadsheetCell_XB*>(object))
        return autoreleasedString(cellText(cell));
    if (auto* button = dynamic_cast<const CodeButtonSearchAndReplaceItem_XB*>(object))
        return autoreleasedString(codeButtonText(button));
    if (auto* row = dynamic_cast<const MatrixRowForFind_XB*>(object))
        return autoreleasedString(translated("Row") + " " + quoted(row->p_title()));
    if (auto* column = dynamic_cast<const MatrixColumnForFind_XB*>(object))
        return autoreleasedString(translated("Column") + " " + quoted(column->p_title()));
    return autoreleasedString("");
}

SearchResultGroup_XB* p_searchResultGroup(const NSObject* item)
{
    const NSObject* object = shown(item);
    if (auto* instance = dynamic_cast<const TimelineInstance_XB*>(object))
        return TimelineResultGroup_XB::f_initWithTimeline(instance->p_timeline());
    if (auto* row = dynamic_cast<const TimelineRow_XB*>(object))
        return TimelineResultGroup_XB::f_initWithTimeline(row->p_timeline());
    if (auto* clip = dynamic_cast<const MovieOrganiserInstance_XB*>(object))
        return MovieOrganiserResultGroup_XB::f_initWithMovieOrganiser(clip->p_organiser());
    if (auto* organiserRow = dynamic_cast<const MovieOrganiserRow_XB*>(object))
        return MovieOrganiserResultGroup_XB::f_initWithMovieOrganiser(organiserRow->p_organiser());
    if (auto* sorterRow = dynamic_cast<const SorterInstance_XB*>(object))
        return SpreadsheetResultGroup_XB::initWithSpreadsheetWindow(sorterRow->p_windowRef(), KQSpreadsheetType_Sorter);
    if (auto* cell = dynamic_cast<const SearchSpreadsheetCell_XB*>(object))
        return SpreadsheetResultGroup_XB::initWithSpreadsheetWindow(cell->p_spreadsheet()->p_windowRef(),
                                                                   cell->p_spreadsheet()->p_variantType());
    if (auto* button = dynamic_cast<const CodeButtonSearchAndReplaceItem_XB*>(object))
        return CodeWindowV2ResultGroup_XB::initWithCodeWindowDocV2(button->p_document());
    if (auto* matrixItem = dynamic_cast<const MatrixItemForFind_XB*>(object))
        return MatrixWindowResultGroup_XB::initWithMatrixWindow(matrixItem->p_matrixWindow());
    if (auto* onDisk = dynamic_cast<const XBOnDiskTimelineInstance*>(object))
        return _XBOnDiskTimelineInstanceGroup::initWithTimelineURL(onDisk->timelineURL());
    return nullptr;
}

bool p_searchResultIsStillAvailable(const NSObject* item)
{
    const NSObject* object = shown(item);
    if (dynamic_cast<const XBOnDiskTimelineInstance*>(object))
        return true;
    if (auto* instance = dynamic_cast<const TimelineInstance_XB*>(object))
        return instanceIsAvailable(instance);
    if (auto* row = dynamic_cast<const TimelineRow_XB*>(object))
        return rowIsAvailable(row);
    if (auto* clip = dynamic_cast<const MovieOrganiserInstance_XB*>(object))
        return clipIsAvailable(clip);
    if (auto* organiserRow = dynamic_cast<const MovieOrganiserRow_XB*>(object))
        return organiserIsOpen(organiserRow->p_organiser()) && organiserRow->p_rowIndex() < organiserRow->p_organiser()->p_numRows();
    if (auto* sorterRow = dynamic_cast<const SorterInstance_XB*>(object))
        return sorterRow->p_isInSheet();
    if (auto* cell = dynamic_cast<const SearchSpreadsheetCell_XB*>(object))
        return cell->p_isInSheet();
    if (auto* button = dynamic_cast<const CodeButtonSearchAndReplaceItem_XB*>(object))
        return documentIsOpen(button->p_document());
    if (auto* matrixItem = dynamic_cast<const MatrixItemForFind_XB*>(object))
        return matrixItem->p_matrixWindow()->p_underlyingMatrix() &&
               matrixItem->p_index() < (dynamic_cast<const MatrixRowForFind_XB*>(object)
                                            ? matrixItem->p_matrixWindow()->p_numberOfRows()
                                            : matrixItem->p_matrixWindow()->p_numberOfColumns());
    return false;
}

bool p_searchResultIsSelected(const NSObject* item)
{
    const NSObject* object = shown(item);
    if (auto* instance = dynamic_cast<const TimelineInstance_XB*>(object))
        return instance->p_selected();
    if (auto* row = dynamic_cast<const TimelineRow_XB*>(object))
        return row->p_selected();
    if (auto* clip = dynamic_cast<const MovieOrganiserInstance_XB*>(object))
        return clip->p_selected();
    if (auto* organiserRow = dynamic_cast<const MovieOrganiserRow_XB*>(object))
        return organiserRow->p_selected();
    if (auto* sorterRow = dynamic_cast<const SorterInstance_XB*>(object))
        return sorterRow->p_selected();
    if (auto* cell = dynamic_cast<const SearchSpreadsheetCell_XB*>(object))
        return cell->p_markedForPlaying();
    if (auto* button = dynamic_cast<const CodeButtonSearchAndReplaceItem_XB*>(object)) {
        NSIndexSet* selected = button->p_document()->p_selectedButtons();
        const NSUInteger index = buttonIndex(button);
        return selected && index != NSNotFound && selected->containsIndex(index);
    }
    if (auto* matrixItem = dynamic_cast<const MatrixItemForFind_XB*>(object))
        return matrixItem->p_isSelected();
    return false;
}

void setP_searchResultIsSelected(NSObject* item, bool selected)
{
    auto* object = const_cast<NSObject*>(shown(item));
    if (auto* instance = dynamic_cast<TimelineInstance_XB*>(object)) {
        instance->setP_selected(selected);
    } else if (auto* row = dynamic_cast<TimelineRow_XB*>(object)) {
        row->setP_selected(selected);
    } else if (auto* clip = dynamic_cast<MovieOrganiserInstance_XB*>(object)) {
        clip->setP_selected(selected);
    } else if (auto* organiserRow = dynamic_cast<MovieOrganiserRow_XB*>(object)) {
        organiserRow->setP_selected(selected);
    } else if (auto* sorterRow = dynamic_cast<SorterInstance_XB*>(object)) {
        sorterRow->setP_selected(selected);
    } else if (auto* cell = dynamic_cast<SearchSpreadsheetCell_XB*>(object)) {
        cell->setP_selected(selected);
        cell->setP_markedForPlaying(selected);
    } else if (auto* matrixItem = dynamic_cast<MatrixItemForFind_XB*>(object)) {
        matrixItem->setP_isSelected(selected);
    } else if (auto* button = dynamic_cast<CodeButtonSearchAndReplaceItem_XB*>(object)) {
        if (p_searchResultIsSelected(button) == selected)
            return;
        const NSUInteger index = buttonIndex(button);
        if (index == NSNotFound)
            return;
        CodeWindowDocument_XB* document = button->p_document();
        NSIndexSet* current = document->p_selectedButtons();
        std::vector<NSUInteger> indexes = current ? current->indexes() : std::vector<NSUInteger>{};
        if (selected)
            indexes.push_back(index);
        else
            std::erase(indexes, index);
        auto changed = CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(indexes)));
        document->setGainFocus(false);
        document->setP_selectedButtons(changed.get());
        document->setGainFocus(true);
    }
}

void f_focusSearchResult(NSObject* item)
{
    auto* object = const_cast<NSObject*>(shown(item));
    if (auto* instance = dynamic_cast<TimelineInstance_XB*>(object)) {
        if (instance->p_timeline()->p_isPlaying())
            return;
        instance->f_scrollIntoViewAndFocus();
        instance->p_timeline()->p_window()->f_orderFront();
    } else if (auto* row = dynamic_cast<TimelineRow_XB*>(object)) {
        row->f_scrollIntoView();
        row->p_timeline()->p_window()->f_orderFront();
    } else if (auto* clip = dynamic_cast<MovieOrganiserInstance_XB*>(object)) {
        revealOrganiserRow(clip->p_organiser(), clip->p_rowIndex());
    } else if (auto* organiserRow = dynamic_cast<MovieOrganiserRow_XB*>(object)) {
        revealOrganiserRow(organiserRow->p_organiser(), organiserRow->p_rowIndex());
    } else if (auto* sorterRow = dynamic_cast<SorterInstance_XB*>(object)) {
        if (KQSpreadsheetRowWrapper* row = sorterRow->spreadsheetRow()) {
            if (KQSpreadsheetCellWrapper* first = row->cellAtColumnIndex(0))
                first->scrollIntoView();
            SelectWindow(sorterRow->p_windowRef());
        }
    } else if (auto* cell = dynamic_cast<SearchSpreadsheetCell_XB*>(object)) {
        cell->f_focusCell();
        if (cell->p_searchScript())
            cell->p_spreadsheet()->f_focusCellText(cell->p_rowIndex(), cell->p_columnIndex());
    } else if (auto* button = dynamic_cast<CodeButtonSearchAndReplaceItem_XB*>(object)) {
        button->p_document()->showWindows();
    } else if (auto* matrixItem = dynamic_cast<MatrixItemForFind_XB*>(object)) {
        matrixItem->p_matrixWindow()->p_window()->f_orderFront();
    }
}

TimelineInstance_XB* f_searchResultTimelineInstance(const NSObject* item)
{
    auto* instance = dynamic_cast<TimelineInstance_XB*>(const_cast<NSObject*>(shown(item)));
    return instance && instanceIsAvailable(instance) ? instance : nullptr;
}

KQInstanceData* f_searchResultInstanceData(const NSObject* item)
{
    if (const TimelineInstance_XB* instance = f_searchResultTimelineInstance(item)) {
        KQTimelineWrapper* timeline = KQTimelineWrapper::wrap(instance->p_timeline()->p_underlyingTimeline());
        KQTimelineRowWrapper* row = timeline ? timeline->rowAtIndex(instance->p_rowIndex()) : nullptr;
        KQTimelineInstanceWrapper* wrapped = row ? row->instanceAtIndex(instance->p_instanceIndex()) : nullptr;
        return wrapped ? wrapped->instanceData() : nullptr;
    }
    const NSObject* object = shown(item);
    if (auto* sorterRow = dynamic_cast<const SorterInstance_XB*>(object)) {
        KQSpreadsheetRowWrapper* row = sorterRow->spreadsheetRow();
        return row ? row->instanceData() : nullptr;
    }
    if (auto* onDisk = dynamic_cast<const XBOnDiskTimelineInstance*>(object))
        return onDisk->instanceData();
    if (auto* clip = dynamic_cast<const MovieOrganiserInstance_XB*>(object); clip && clipIsAvailable(clip)) {
        KQMovieOrganiserWrapper* organiser = KQMovieOrganiserWrapper::wrap(clip->p_organiser()->p_underlyingOrganiser());
        KQMovieOrganiserRowWrapper* row = organiser ? organiser->rowAtIndex(clip->p_rowIndex()) : nullptr;
        KQMovieOrganiserInstanceWrapper* wrapped = row ? row->instanceAtIndex(clip->p_instanceIndex()) : nullptr;
        return wrapped ? wrapped->instanceData() : nullptr;
    }
    return nullptr;
}
