#include "objects/flags.h"

#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "core/cocoa_support.h"
#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "moviemaking/organiser/organiser_model.h"
#include "objects/flagging_notice.h"
#include "objects/instance_label.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "objects/timeline_wrappers.h"
#include "platform/cf/url.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "core/logging.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstring>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kFlagTypeID = 0x4B51464C;                       // 'KQFL'
constexpr CFTypeID kFlaggableTimelineInstanceTypeID = 0x4B514654;  // 'KQFT'
constexpr CFTypeID kFlaggableOrganiserInstanceTypeID = 0x4B51464F; // 'KQFO'
constexpr CFTypeID kFlaggableSheetInstanceTypeID = 0x4B514653;     // 'KQFS'
constexpr std::size_t kMostNoticeLines = 5;

CFRef<CFArrayRef> onePath(CFStringRef label)
{
    const void* values[] = {label};
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(kCFAllocatorDefault, values, 1, &kCFTypeArrayCallBacks));
}

bool containsPrefix(const xLabels_class__& label, CFStringRef prefix)
{
    CFArrayRef path = label.c_LABELS_mut_array.get();
    if (!path)
        return false;
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i));
        if (text && CFGetTypeID(text) == CFStringGetTypeID() &&
            CFStringFind(text, prefix, 0).location != kCFNotFound)
            return true;
    }
    return false;
}

bool isOnlyPath(const xLabels_class__& label, CFStringRef text)
{
    CFArrayRef path = label.c_LABELS_mut_array.get();
    if (!path || CFArrayGetCount(path) != 1)
        return false;
    auto first = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0));
    return first && CFGetTypeID(first) == CFStringGetTypeID() && CFStringCompare(first, text, 0) == kCFCompareEqualTo;
}

CFStringRef copyOrNull(CFStringRef text)
{
    return text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr;
}

}  // namespace

// ---- KQFlag ----

KQFlag* KQFlag::initWithName(CFStringRef name)
{
    auto* flag = new KQFlag;
    flag->name_ = CFRef<CFStringRef>::adopt(copyOrNull(name));
    return flag;
}

CFTypeID KQFlag::typeID() const
{
    return kFlagTypeID;
}

void KQFlag::setColor(const NSColor* color)
{
    color_ = CFRef<NSColor*>::retain(const_cast<NSColor*>(color));
}

CFStringRef KQFlag::labelPrefix()
{
    return KQTranslate(CFSTR("<flag>"), CFSTR("The prefix for flag labels"));
}

CFRef<CFStringRef> KQFlag::labelNameFromFlagName(CFStringRef name)
{
    CFMutableStringRef label = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, labelPrefix());
    if (name)
        CFStringAppend(label, name);
    return CFRef<CFStringRef>::adopt(label);
}

CFRef<CFStringRef> KQFlag::flagNameFromLabelName(CFStringRef label)
{
    CFStringRef prefix = labelPrefix();
    if (!label || !CFStringHasPrefix(label, prefix)) {
        assertionFailed("[labelName hasPrefix:prefix]");
        return {};
    }
    const CFIndex skip = CFStringGetLength(prefix);
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithSubstring(kCFAllocatorDefault, label, CFRangeMake(skip, CFStringGetLength(label) - skip)));
}

CFRef<CFStringRef> KQFlag::labelString() const
{
    return labelNameFromFlagName(name_.get());
}

bool KQFlag::isClearFlag() const
{
    if (!name_)
        return false;
    CFStringRef clear = CFSTR("<clear>");
    CFStringRef translated = KQTranslate(clear, CFSTR("The special 'clear' flag that removes all other flags"));
    return CFStringCompare(name_.get(), clear, kCFCompareCaseInsensitive) == kCFCompareEqualTo ||
           (translated && CFStringCompare(name_.get(), translated, kCFCompareCaseInsensitive) == kCFCompareEqualTo);
}

KQWindowInstanceFlaggable::KQWindowInstanceFlaggable(WindowRef window, ConstStr255Param id) : window_(window)
{
    if (id)
        std::memcpy(instanceId_, id, std::size_t(id[0]) + 1);
}

NSWindow* KQWindowInstanceFlaggable::sourceWindow() const
{
    return NSWindow::fromWindowRef(window_);
}

// ---- Timeline instances ----

KQFlaggableTimelineInstance* KQFlaggableTimelineInstance::initWithTimelineWindow_instanceId(WindowRef window,
                                                                                          ConstStr255Param id)
{
    return new KQFlaggableTimelineInstance(window, id);
}

CFTypeID KQFlaggableTimelineInstance::typeID() const
{
    return kFlaggableTimelineInstanceTypeID;
}

Time_Line__* KQFlaggableTimelineInstance::find(SInt32& row, SInt32& instance) const
{
    row = 0;
    instance = 0;
    Time_Line__* timeline = NSWindow::fromWindowRef(window_) ? Class_TiLi(window_) : nullptr;
    if (timeline && instanceId_[0] > 0)
        timeline->Find_Instance_with_Unique_ID(instanceId_, row, instance);
    if (!timeline || row <= 0 || instance <= 0) {
        XBLogWarning("Timeline instance no longer exists, so it can't be flagged");
        return nullptr;
    }
    return timeline;
}

void KQFlaggableTimelineInstance::dirty(Time_Line__* timeline, SInt32 row) const
{
    timeline->set_c_file_dirty_ON_CLOSE(1);
    timeline->Note_Change(kTimelineChangeInstances, row);
}

bool KQFlaggableTimelineInstance::hasFlag(const KQFlag* flag)
{
    SInt32 row = 0;
    SInt32 instance = 0;
    Time_Line__* timeline = find(row, instance);
    return timeline &&
           timeline->XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(row, instance,
                                                                                   onePath(flag->labelString().get()).get()) > 0;
}

void KQFlaggableTimelineInstance::removeFlag(const KQFlag* flag)
{
    SInt32 row = 0;
    SInt32 instance = 0;
    Time_Line__* timeline = find(row, instance);
    if (!timeline)
        return;
    SInt32 position = 0;
    if (timeline->XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(
            row, instance, onePath(flag->labelString().get()).get(), &position) <= 0)
        return;
    timeline->Delete_XLabel_AbsPos(row, instance, position);
    dirty(timeline, row);
}

void KQFlaggableTimelineInstance::addFlag(const KQFlag* flag)
{
    SInt32 row = 0;
    SInt32 instance = 0;
    Time_Line__* timeline = find(row, instance);
    if (!timeline)
        return;
    const CFRef<CFArrayRef> path = onePath(flag->labelString().get());
    auto mutablePath = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(kCFAllocatorDefault, 0, path.get()));
    timeline->XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 1, mutablePath.get());
    const WindowRef tree = timeline->labels_tree_window();
    if (tree && NSWindow::fromWindowRef(tree) &&
        XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(tree, path.get(), 1) == 0) {
        XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(tree, path.get(), 0);
        LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(tree);
    }
    dirty(timeline, row);
}

void KQFlaggableTimelineInstance::clearAllFlags()
{
    SInt32 row = 0;
    SInt32 instance = 0;
    Time_Line__* timeline = find(row, instance);
    if (!timeline)
        return;
    timeline->Delete_All_Invisible_XLabels(row, instance);
    SInt32 position = 0;
    while (timeline->XLABEL_GROUPS__Get_First_Visible_Label_with_TAG(row, instance, KQFlag::labelPrefix(), &position) > 0)
        timeline->XLabels___Set_Labels_to_Invisible_and_Undoable__AbsPos(position, position, row, instance);
    dirty(timeline, row);
}

KQInstanceData* KQFlaggableTimelineInstance::instanceData() const
{
    SInt32 row = 0;
    SInt32 instance = 0;
    Time_Line__* timeline = find(row, instance);
    if (!timeline)
        return nullptr;
    KQTimelineRowWrapper* rowWrapper = KQTimelineWrapper::wrap(timeline)->rowAtIndex(NSUInteger(row - 1));
    KQTimelineInstanceWrapper* wrapper = rowWrapper ? rowWrapper->instanceAtIndex(NSUInteger(instance - 1)) : nullptr;
    return wrapper ? wrapper->instanceData() : nullptr;
}

CFStringRef KQFlaggableTimelineInstance::flaggingTranscription() const
{
    SInt32 row = 0;
    SInt32 instance = 0;
    Time_Line__* timeline = find(row, instance);
    const instance_STRUCT* record = timeline ? timeline->Get_instance_struct_Handle(row, instance) : nullptr;
    if (timeline && !record)
        assertionFailed("inst");
    return record ? copyOrNull(record->free_text.get()) : nullptr;
}

void KQFlaggableTimelineInstance::setFlaggingTranscription(CFStringRef text)
{
    SInt32 row = 0;
    SInt32 instance = 0;
    Time_Line__* timeline = find(row, instance);
    instance_STRUCT* record = timeline ? timeline->Get_instance_struct_Handle(row, instance) : nullptr;
    if (!record)
        return;
    const bool empty = !text || CFStringGetLength(text) == 0;
    record->free_text =
        CFRef<CFMutableStringRef>::adopt(empty ? nullptr : CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
    record->changed();
    dirty(timeline, row);
}

// ---- Movie organiser clips ----

KQFlaggableMovieOrganiserInstance* KQFlaggableMovieOrganiserInstance::initWithMovieOrganiserWindow_instanceId(
    WindowRef window, ConstStr255Param id)
{
    return new KQFlaggableMovieOrganiserInstance(window, id);
}

CFTypeID KQFlaggableMovieOrganiserInstance::typeID() const
{
    return kFlaggableOrganiserInstanceTypeID;
}

INSTANCE_class_Movie_Organiser* KQFlaggableMovieOrganiserInstance::find(SInt32& row, SInt32& clip) const
{
    row = 0;
    clip = 0;
    Movie_Organiser_Class__* organiser = NSWindow::fromWindowRef(window_) ? Movie_Organiser_of_Window(window_) : nullptr;
    if (organiser && instanceId_[0] > 0)
        organiser->Find_Instance_with_Unique_ID(instanceId_, &row, &clip);
    INSTANCE_class_Movie_Organiser* found = organiser && row > 0 && clip > 0 ? organiser->Get_Instance(row, clip) : nullptr;
    if (!found)
        XBLogWarning("Movie organiser instance no longer exists, so it can't be flagged");
    return found;
}

void KQFlaggableMovieOrganiserInstance::dirty(SInt32 row) const
{
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(window_);
    organiser->c_needs_saving = 1;
    organiser->Draw_All_Instances_In_Row(row);
}

bool KQFlaggableMovieOrganiserInstance::hasFlag(const KQFlag* flag)
{
    SInt32 row = 0;
    SInt32 clip = 0;
    const INSTANCE_class_Movie_Organiser* found = find(row, clip);
    if (!found)
        return false;
    const CFRef<CFStringRef> label = flag->labelString();
    return std::any_of(found->Xlabels_index_MvOg.begin(), found->Xlabels_index_MvOg.end(), [&](const auto& each) {
        return each && each->visible && isOnlyPath(*each, label.get());
    });
}

void KQFlaggableMovieOrganiserInstance::removeFlag(const KQFlag* flag)
{
    SInt32 row = 0;
    SInt32 clip = 0;
    INSTANCE_class_Movie_Organiser* found = find(row, clip);
    if (!found)
        return;
    const CFRef<CFStringRef> label = flag->labelString();
    auto& labels = found->Xlabels_index_MvOg;
    const auto match = std::find_if(labels.begin(), labels.end(), [&](const auto& each) {
        return each && each->visible && isOnlyPath(*each, label.get());
    });
    if (match == labels.end())
        return;
    labels.erase(match);
    dirty(row);
}

void KQFlaggableMovieOrganiserInstance::addFlag(const KQFlag* flag)
{
    SInt32 row = 0;
    SInt32 clip = 0;
    if (!find(row, clip))
        return;
    Movie_Organiser_of_Window(window_)->XLABEL__Add_CF_Array(row, clip, onePath(flag->labelString().get()).get(), 1);
    dirty(row);
}

void KQFlaggableMovieOrganiserInstance::clearAllFlags()
{
    SInt32 row = 0;
    SInt32 clip = 0;
    INSTANCE_class_Movie_Organiser* found = find(row, clip);
    if (!found)
        return;
    auto& labels = found->Xlabels_index_MvOg;
    std::erase_if(labels, [](const auto& each) { return !each || !each->visible; });
    for (const auto& each : labels) {
        if (containsPrefix(*each, KQFlag::labelPrefix())) {
            each->visible = 0;
            each->undo_state = 1;
        }
    }
    dirty(row);
}

KQInstanceData* KQFlaggableMovieOrganiserInstance::instanceData() const
{
    SInt32 row = 0;
    SInt32 clip = 0;
    const INSTANCE_class_Movie_Organiser* found = find(row, clip);
    if (!found)
        return nullptr;
    KQInstanceData* data = autoreleased(KQInstanceData::init());
    data->setInstanceNumber(static_cast<UInt32>(found->c_TL_instance_number));
    data->setCode(pStr_to_cfString(found->c_code_name).get());
    data->setStartTime(found->c_start_time);
    data->setEndTime(found->c_end_time);
    data->setTranscription(found->c_intance_free_text_cfStr.get());
    data->setUniqueId(pStr_to_cfString(found->c_unique_ID).get());
    auto labels = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (const auto& each : found->Xlabels_index_MvOg)
        if (each && each->visible)
            if (KQInstanceLabel* label = KQInstanceLabel::labelFromXlabelsClass(each.get()))
                CFArrayAppendValue(labels.get(), label);
    data->setLabels(labels.get());
    return data;
}

CFStringRef KQFlaggableMovieOrganiserInstance::flaggingTranscription() const
{
    SInt32 row = 0;
    SInt32 clip = 0;
    const INSTANCE_class_Movie_Organiser* found = find(row, clip);
    return found ? copyOrNull(found->c_intance_free_text_cfStr.get()) : nullptr;
}

void KQFlaggableMovieOrganiserInstance::setFlaggingTranscription(CFStringRef text)
{
    SInt32 row = 0;
    SInt32 clip = 0;
    INSTANCE_class_Movie_Organiser* found = find(row, clip);
    if (!found)
        return;
    found->c_intance_free_text_cfStr =
        CFRef<CFMutableStringRef>::adopt(text ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text) : nullptr);
    dirty(row);
}

// ---- Sorter rows ----

KQFlaggableSpreadsheetInstance::KQFlaggableSpreadsheetInstance(KQPersistentSpreadsheetCell* cell)
    : persistentCell_(CFRef<KQPersistentSpreadsheetCell*>::adopt(cell))
{
}

KQFlaggableSpreadsheetInstance* KQFlaggableSpreadsheetInstance::initWithSpreadsheetWindow_instanceId(WindowRef window,
                                                                                                    ConstStr255Param id)
{
    if (!Window_Exists(window)) {
        assertionFailed("Window_Exists(spreadsheetWindow)");
        return nullptr;
    }
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet) {
        assertionFailed("ss");
        return nullptr;
    }
    KQSpreadsheetCellWrapper* cell =
        id ? KQSpreadsheetWrapper::wrap(sheet)->cellWithUniqueId(pStr_to_cfString(id).get()) : nullptr;
    if (!cell) {
        assertionFailed("cell");
        return nullptr;
    }
    return new KQFlaggableSpreadsheetInstance(KQPersistentSpreadsheetCell::initWithCell(cell));
}

CFTypeID KQFlaggableSpreadsheetInstance::typeID() const
{
    return kFlaggableSheetInstanceTypeID;
}

KQSpreadsheetRowWrapper* KQFlaggableSpreadsheetInstance::row() const
{
    KQSpreadsheetCellWrapper* cell = persistentCell_->getCell();
    KQSpreadsheetRowWrapper* row = cell ? cell->rowWrapper() : nullptr;
    if (!row)
        XBLogWarning("Sorter instance no longer exists, so it can't be flagged");
    return row;
}

bool KQFlaggableSpreadsheetInstance::hasFlag(const KQFlag* flag)
{
    KQSpreadsheetRowWrapper* found = row();
    KQSpreadsheetCellWrapper* cell = found ? found->cellAtFirstColumnOfType(kColumnInstanceFlag) : nullptr;
    if (!cell || !flag->name())
        return false;
    CFArrayRef lines = cell->linesOfText();
    return CFArrayContainsValue(lines, CFRangeMake(0, CFArrayGetCount(lines)), flag->name());
}

void KQFlaggableSpreadsheetInstance::removeFlag(const KQFlag* flag)
{
    KQSpreadsheetRowWrapper* found = row();
    KQSpreadsheetCellWrapper* cell = found ? found->cellAtFirstColumnOfType(kColumnInstanceFlag) : nullptr;
    if (!cell || !flag->name())
        return;
    CFArrayRef lines = cell->linesOfText();
    const CFIndex at = CFArrayGetFirstIndexOfValue(lines, CFRangeMake(0, CFArrayGetCount(lines)), flag->name());
    if (at < 0)
        return;
    auto kept = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(kCFAllocatorDefault, 0, lines));
    CFArrayRemoveValueAtIndex(kept.get(), at);
    cell->setLinesOfText(kept.get());
    cell->scrollIntoView();
}

void KQFlaggableSpreadsheetInstance::addFlag(const KQFlag* flag)
{
    KQSpreadsheetRowWrapper* found = row();
    KQSpreadsheetColumnWrapper* column =
        found ? KQSpreadsheetWrapper::wrap(found->spreadsheet())->getOrAppendFirstColumnOfType(kColumnInstanceFlag) : nullptr;
    KQSpreadsheetCellWrapper* cell = column ? found->cellAtColumn(column) : nullptr;
    if (!cell)
        return;
    cell->setBackgroundColor(flag->color());
    auto lines = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(kCFAllocatorDefault, 0, cell->linesOfText()));
    CFArrayAppendValue(lines.get(), flag->name() ? flag->name() : CFSTR(""));
    cell->setLinesOfText(lines.get());
    cell->scrollIntoView();
}

void KQFlaggableSpreadsheetInstance::clearAllFlags()
{
    KQSpreadsheetRowWrapper* found = row();
    KQSpreadsheetCellWrapper* cell = found ? found->cellAtFirstColumnOfType(kColumnInstanceFlag) : nullptr;
    if (!cell)
        return;
    cell->setText(nullptr);
    cell->setBackgroundColor(NSColor::whiteColor());
    cell->scrollIntoView();
}

NSWindow* KQFlaggableSpreadsheetInstance::sourceWindow() const
{
    KQSpreadsheetRowWrapper* found = row();
    return found ? NSWindow::fromWindowRef(found->spreadsheet()->window_ref) : nullptr;
}

KQInstanceData* KQFlaggableSpreadsheetInstance::instanceData() const
{
    KQSpreadsheetRowWrapper* found = row();
    return found ? found->instanceData() : nullptr;
}

CFStringRef KQFlaggableSpreadsheetInstance::flaggingTranscription() const
{
    KQSpreadsheetRowWrapper* found = row();
    KQSpreadsheetCellWrapper* cell = found ? found->cellAtFirstColumnOfType(kColumnTranscription) : nullptr;
    return cell ? copyOrNull(cell->text()) : nullptr;
}

void KQFlaggableSpreadsheetInstance::setFlaggingTranscription(CFStringRef text)
{
    KQSpreadsheetRowWrapper* found = row();
    KQSpreadsheetColumnWrapper* column =
        found ? KQSpreadsheetWrapper::wrap(found->spreadsheet())->getOrAppendFirstColumnOfType(kColumnTranscription) : nullptr;
    KQSpreadsheetCellWrapper* cell = column ? found->cellAtColumn(column) : nullptr;
    if (!cell)
        return;
    cell->setText(text);
    cell->scrollIntoView();
}

// ---- Applying ----

namespace {

// The first visible movie organiser other than the source window, front to back; else a new one
// behind the other windows.
KQMovieOrganiserWrapper* organiserToSendTo(const NSWindow* source)
{
    for (NSWindow* window : NSWindow::windows()) {
        if (window == source || !window->isVisible() || windowType_F(window->windowRef_()) != MOVIE_ORGANISER_WINDOW)
            continue;
        if (KQMovieOrganiserWrapper* wrapper = KQMovieOrganiserWrapper::wrapWindowRef(window->windowRef_()))
            return wrapper;
        break;
    }
    KQMovieOrganiserWrapper* made = KQMovieOrganiserWrapper::createNewMovieOrganiserAndMakeVisible(false);
    if (NSWindow* window = made ? NSWindow::fromWindowRef(made->windowRef()) : nullptr)
        window->orderWindow_relativeTo(NSWindowBelow, 0);
    return made;
}

// The first visible sorter other than the source window, front to back; else a new hidden one
// behind the other windows.
KQSpreadsheetWrapper* sorterToSendTo(NSWindow* source)
{
    KQSpreadsheetWrapper* sorter = nullptr;
    const WindowRef sourceRef = source ? source->windowRef_() : nullptr;
    KQSpreadsheetWrapper::eachVisibleSpreadsheet([&](KQSpreadsheetWrapper* sheet, bool& stop) {
        if (sheet->type() == KQSpreadsheetType_Sorter && sheet->windowRef() != sourceRef) {
            sorter = sheet;
            stop = true;
        }
    });
    if (sorter)
        return sorter;
    sorter = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_Sorter, false);
    if (NSWindow* window = sorter ? NSWindow::fromWindowRef(sorter->windowRef()) : nullptr)
        window->orderWindow_relativeTo(NSWindowBelow, 0);
    return sorter;
}

// A clip plays its movie file: a timeline instance's clip takes the timeline's movie, not the
// timeline's own file that its plain values name.
void takeSourceMovie(KQInstanceData* data, const KQFlaggable* flaggable)
{
    NSWindow* source = flaggable->sourceWindow();
    const Time_Line__* timeline = dynamic_cast<const KQFlaggableTimelineInstance*>(flaggable) && source
                                      ? Class_TiLi(source->windowRef_())
                                      : nullptr;
    if (timeline && timeline->linked_movie_path())
        data->setMovieURL(
            CFRef<CFURLRef>::adopt(CFURLCreateWithString(kCFAllocatorDefault, timeline->linked_movie_path().get(), nullptr)).get());
}

}  // namespace

std::vector<CFRef<CFStringRef>> KQFlagNoticeLines(const KQInstanceData* data, const KQFlag* flag)
{
    std::vector<CFRef<CFStringRef>> lines;
    CFArrayRef labels = data ? data->labels() : nullptr;
    for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i) {
        auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i));
        if (!label || !label->isFlag())
            continue;
        CFRef<CFStringRef> name = KQFlag::flagNameFromLabelName(label->name());
        if (name && !(flag->name() && CFStringCompare(name.get(), flag->name(), 0) == kCFCompareEqualTo))
            lines.push_back(std::move(name));
    }
    if (lines.size() > kMostNoticeLines) {
        lines.resize(kMostNoticeLines);
        lines.push_back(CFRef<CFStringRef>::retain(CFSTR("...")));
    }
    return lines;
}

KQFlaggingAction KQApplyFlag(const KQFlag* flag, KQFlaggable* flaggable, NSWindow* window)
{
    KQFlaggingAction action = KQFlaggingActionAdded;
    if (flag->isClearFlag()) {
        flaggable->clearAllFlags();
        action = KQFlaggingActionCleared;
    } else if (flaggable->hasFlag(flag)) {
        flaggable->removeFlag(flag);
        action = KQFlaggingActionRemoved;
    } else {
        flaggable->addFlag(flag);
    }
    KQInstanceData* data = flaggable->instanceData();
    std::vector<CFRef<KQFlaggable*>> flaggables{CFRef<KQFlaggable*>::retain(flaggable)};
    if (action == KQFlaggingActionAdded && (flag->sendToSorter || flag->sendToOrganiser) && data)
        takeSourceMovie(data, flaggable);
    if (action == KQFlaggingActionAdded && flag->sendToSorter && data) {
        KQSpreadsheetWrapper* sorter = sorterToSendTo(flaggable->sourceWindow());
        if (sorter && sorter->appendRowWithInstanceData(data)) {
            Str255 id{};
            if (data->uniqueId())
                Copy_CFString_to_pStr(data->uniqueId(), id);
            if (auto* copy = KQFlaggableSpreadsheetInstance::initWithSpreadsheetWindow_instanceId(sorter->windowRef(), id))
                flaggables.push_back(CFRef<KQFlaggable*>::adopt(copy));
        }
    }
    if (action == KQFlaggingActionAdded && flag->sendToOrganiser && data) {
        KQMovieOrganiserWrapper* organiser = organiserToSendTo(flaggable->sourceWindow());
        if (KQMovieOrganiserInstanceWrapper* clip = organiser ? organiser->appendRowWithInstanceData(data) : nullptr)
            flaggables.push_back(CFRef<KQFlaggable*>::adopt(KQFlaggableMovieOrganiserInstance::initWithMovieOrganiserWindow_instanceId(
                organiser->windowRef(), clip->instance()->c_unique_ID)));
    }
    if (action == KQFlaggingActionAdded && flag->triggersLiveTranscription)
        KQLiveTranscribeFlaggables(flaggables, flag);
    KQFlashFlaggingNotice(flag, action, KQFlagNoticeLines(data, flag), window);
    return action;
}
