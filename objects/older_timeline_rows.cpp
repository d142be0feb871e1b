// TimelineRow_XB, TimelineInstance_XB and PersistentTimelineInstance_XB: rows and instances of an
// open timeline by index, and an instance found again by its unique id.
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "objects/older_timeline.h"
#include "objects/timeline_wrappers.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "core/logging.h"

#include <algorithm>
#include <optional>
#include <string>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kTimelineRowTypeID = 0x5842524F;         // 'XBRO'
constexpr CFTypeID kTimelineInstanceTypeID = 0x5842494E;    // 'XBIN'
constexpr CFTypeID kPersistentInstanceTypeID = 0x58425049;  // 'XBPI'
constexpr SInt32 kNearbyRowsAbove = 2;
constexpr SInt32 kNearbyRowsBelow = 1;
constexpr SInt32 kNearbyInstances = 10;

SInt32 number(UInt32 index)
{
    return static_cast<SInt32>(index + 1);
}

// The model when the timeline is alive; warns otherwise.
Time_Line__* aliveTimeline(const Timeline_XB* timeline)
{
    Time_Line__* model = timeline ? timeline->p_underlyingTimeline() : nullptr;
    if (!model)
        XBLogWarning("Timeline no longer exists");
    return model;
}

// The instance record of a checked timeline; a missing one is logged with the message.
instance_STRUCT* recordOf(Time_Line__* timeline, UInt32 row, UInt32 instance, XBLogFormat missing)
{
    if (!timeline)
        return nullptr;
    instance_STRUCT* record = timeline->Get_instance_struct_Handle(number(row), number(instance));
    if (!record)
        XBLogError(missing);
    return record;
}

// A label record of a checked timeline; a missing one is logged.
xLabels_class__* labelOf(Time_Line__* timeline, UInt32 row, UInt32 instance, NSUInteger index)
{
    if (!timeline)
        return nullptr;
    xLabels_class__* label = timeline->Get_XLabel_class_Ptr_AbsPos(number(row), number(instance), number(index));
    if (!label)
        XBLogError("couldn't get xLabels_class__ for row:%i instance:%i label:%i", number(row), number(instance),
                   number(index));
    return label;
}

std::string idBytes(ConstStr255Param id)
{
    return std::string(reinterpret_cast<const char*>(id) + 1, id[0]);
}

}  // namespace

// ---- TimelineRow_XB ----

TimelineRow_XB::TimelineRow_XB(UInt32 row, Timeline_XB* timeline) : row_(row), timeline_(CFRef<Timeline_XB*>::retain(timeline)) {}

TimelineRow_XB* TimelineRow_XB::initWithRowIndex_ofTimeline(UInt32 rowIndex, Timeline_XB* timeline)
{
    if (!timeline) {
        assertionFailed("timeline != nil");
        return nullptr;
    }
    if (rowIndex >= timeline->p_numRows()) {
        assertionFailed("rowIndex < timeline.p_numRows");
        return nullptr;
    }
    return new TimelineRow_XB(rowIndex, timeline);
}

TimelineRow_XB* TimelineRow_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

Time_Line__* TimelineRow_XB::checkedTimeline() const
{
    Time_Line__* timeline = aliveTimeline(timeline_.get());
    if (!timeline)
        return nullptr;
    if (number(row_) > timeline->Number_Code_Rows()) {
        XBLogWarning("Row %i no longer exists", static_cast<int>(row_));
        return nullptr;
    }
    return timeline;
}

void TimelineRow_XB::edited()
{
    f_dirtySelfInWindow();
    timeline_->f_dirtyTimelineModel();
}

UInt32 TimelineRow_XB::p_numInstances() const
{
    Time_Line__* timeline = checkedTimeline();
    return timeline ? static_cast<UInt32>(timeline->Get_Number_of_VISIBLE_Instances_In_row(number(row_))) : 0;
}

NSArray* TimelineRow_XB::p_allInstances() const
{
    auto* instances = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    const UInt32 count = p_numInstances();
    for (UInt32 index = 0; index < count; ++index)
        CFArrayAppendValue(instances, f_instanceAtIndex(index));
    return autoreleased(instances);
}

TimelineInstance_XB* TimelineRow_XB::f_instanceAtIndex(UInt32 index) const
{
    return autoreleased(TimelineInstance_XB::initWithInstanceIndex_ofRow_ofTimeline(index, row_, timeline_.get()));
}

NSString* TimelineRow_XB::p_rowName() const
{
    Time_Line__* timeline = checkedTimeline();
    CFStringRef name = timeline ? timeline->Get_Row_Name_cfStr(number(row_)) : nullptr;
    return name ? autoreleased(const_cast<NSString*>(name)) : nullptr;
}

void TimelineRow_XB::setP_rowName(CFStringRef name)
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline || !name)
        return;
    timeline->Set_Row_Name_cf(number(row_), name, 1);
    edited();
}

bool TimelineRow_XB::p_selected() const
{
    Time_Line__* timeline = checkedTimeline();
    const row_struct* row = timeline ? timeline->Get_Handle_to_row_struct(number(row_)) : nullptr;
    return row && row->selected;
}

void TimelineRow_XB::setP_selected(bool selected)
{
    Time_Line__* timeline = checkedTimeline();
    row_struct* row = timeline ? timeline->Get_Handle_to_row_struct(number(row_)) : nullptr;
    if (!row)
        return;
    row->selected = selected ? 1 : 0;
    f_dirtySelfInWindow();
}

NSColor* TimelineRow_XB::p_colour() const
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline)
        return nullptr;
    RGBColor colour = timeline->default_row_colour();
    timeline->Get_Row_Colour_v2(number(row_), colour);
    return kq_colorFromRGBColor(colour);
}

void TimelineRow_XB::setP_colour(const NSColor* colour)
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline)
        return;
    timeline->Set_Row_Colour_v2(number(row_), kq_RGBColor(colour));
    edited();
}

TimelineInstance_XB* TimelineRow_XB::f_addInstanceWithStartTime_andEndTime(double start, double end)
{
    return f_addInstanceWithStartTime_andEndTime_makeRoom(start, end, true);
}

TimelineInstance_XB* TimelineRow_XB::f_addInstanceWithStartTime_andEndTime_makeRoom(double start, double end, bool makeRoom)
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline)
        return nullptr;
    // The coding road adds the same way: undoable, times not limited to the movie, following capture.
    KQTimelineInstanceWrapper* added =
        KQTimelineWrapper::wrap(timeline)->rowAtIndex(row_)->addInstanceWithStartTime_endTime_makeRoom(start, end, makeRoom);
    edited();
    if (!added) {
        XBLogError("error adding instance (start = %f, end = %f).", start, end);
        return nullptr;
    }
    return f_instanceAtIndex(static_cast<UInt32>(added->instanceIndex()));
}

void TimelineRow_XB::f_removeInstance(const TimelineInstance_XB* instance)
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline || !instance)
        return;
    timeline->Remove_Instance(number(instance->p_rowIndex()), number(instance->p_instanceIndex()));
    f_dirtySelfInWindow();
}

void TimelineRow_XB::f_scrollIntoView()
{
    if (Time_Line__* timeline = checkedTimeline())
        timeline->Scroll_Row_into_View_as_required(number(row_));
}

void TimelineRow_XB::f_dirtySelfInWindow()
{
    timeline_->f_dirtyRowInWindow(row_);
}

bool TimelineRow_XB::isEqual(const NSObject* other) const
{
    const auto* row = dynamic_cast<const TimelineRow_XB*>(other);
    return row && row->row_ == row_ && timeline_->isEqual(row->timeline_.get());
}

CFTypeID TimelineRow_XB::typeID() const
{
    return kTimelineRowTypeID;
}

// ---- TimelineInstance_XB ----

TimelineInstance_XB::TimelineInstance_XB(UInt32 instance, UInt32 row, Timeline_XB* timeline)
    : instance_(instance), row_(row), timeline_(CFRef<Timeline_XB*>::retain(timeline))
{
}

TimelineInstance_XB* TimelineInstance_XB::initWithInstanceIndex_ofRow_ofTimeline(UInt32 instanceIndex, UInt32 rowIndex,
                                                                                 Timeline_XB* timeline)
{
    if (!timeline) {
        assertionFailed("timeline != nil");
        return nullptr;
    }
    return new TimelineInstance_XB(instanceIndex, rowIndex, timeline);
}

TimelineInstance_XB* TimelineInstance_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

Time_Line__* TimelineInstance_XB::checkedTimeline() const
{
    Time_Line__* timeline = aliveTimeline(timeline_.get());
    if (!timeline)
        return nullptr;
    const row_struct* row = timeline->Get_Handle_to_row_struct(number(row_));
    if (!row) {
        XBLogWarning("Row %i no longer exists", static_cast<int>(row_));
        return nullptr;
    }
    if (number(instance_) > row->c_nu_instances()) {
        XBLogWarning("Instance %i no longer exists", static_cast<int>(instance_));
        return nullptr;
    }
    return timeline;
}

void TimelineInstance_XB::edited()
{
    f_dirtySelfInWindow();
    timeline_->f_dirtyTimelineModel();
}

TimelineRow_XB* TimelineInstance_XB::p_row() const
{
    return row_ < timeline_->p_numRows() ? timeline_->f_rowAtIndex(row_) : nullptr;
}

bool TimelineInstance_XB::p_selected() const
{
    Time_Line__* timeline = checkedTimeline();
    return timeline && timeline->Get_Instance_Selection(number(row_), number(instance_)) != 0;
}

void TimelineInstance_XB::setP_selected(bool selected)
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline || selected == p_selected())
        return;
    timeline->Set_Instance_Selection(number(row_), number(instance_), selected ? 1 : 0);
    f_dirtySelfInWindow();
}

NSString* TimelineInstance_XB::p_instanceNote() const
{
    const instance_STRUCT* record =
        recordOf(checkedTimeline(), row_, instance_, "can't get instance_STRUCT in TimelineInstance_XB instanceNote");
    if (!record)
        return nullptr;
    return record->free_text ? autoreleased(const_cast<NSString*>(CFStringCreateCopy(kCFAllocatorDefault, record->free_text.get())))
                             : nullptr;
}

void TimelineInstance_XB::setP_instanceNote(CFStringRef note)
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline)
        return;
    KQTimelineWrapper::wrap(timeline)->rowAtIndex(row_)->instanceAtIndex(instance_)->setTranscription(note);
    edited();
}

NSString* TimelineInstance_XB::p_code() const
{
    TimelineRow_XB* row = p_row();
    return row ? row->p_rowName() : nullptr;
}

void TimelineInstance_XB::setP_code(CFStringRef)
{
    XBLogError("changing the code of a timeline instance hasn't been implemented. it may not be a good idea to change "
               "the row of a timeline instance");
}

double TimelineInstance_XB::p_startTime() const
{
    const instance_STRUCT* record = recordOf(checkedTimeline(), row_, instance_, "failed to get instance struct handle");
    return record ? record->start_time : 0;
}

double TimelineInstance_XB::p_endTime() const
{
    const instance_STRUCT* record = recordOf(checkedTimeline(), row_, instance_, "failed to get instance struct handle");
    return record ? record->end_time : 0;
}

double TimelineInstance_XB::p_duration() const
{
    return p_endTime() - p_startTime();
}

UInt32 TimelineInstance_XB::p_numLabels() const
{
    const instance_STRUCT* record = recordOf(checkedTimeline(), row_, instance_, "can't get instance struct");
    return record ? static_cast<UInt32>(record->labels.size()) : 0;
}

KQInstanceLabel* TimelineInstance_XB::f_labelAtIndex(NSUInteger index) const
{
    const xLabels_class__* label = labelOf(checkedTimeline(), row_, instance_, index);
    return label ? KQInstanceLabel::labelFromXlabelsClass(label) : nullptr;
}

void TimelineInstance_XB::f_removeLabelAtIndex(NSUInteger index)
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline)
        return;
    timeline->Delete_XLabel_AbsPos(number(row_), number(instance_), number(index));
    f_dirtySelfInWindow();
}

NSUInteger TimelineInstance_XB::f_addLabel(const KQInstanceLabel* label)
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline || !label)
        return NSNotFound;
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    if (label->name())
        CFArrayAppendValue(path.get(), label->name());
    if (label->group())
        CFArrayAppendValue(path.get(), label->group());
    const SInt32 added = timeline->XLABEL__Add_CF_Array(number(row_), number(instance_), nullptr, 1, 14, 0, path.get());
    edited();
    return added > 0 ? static_cast<NSUInteger>(added - 1) : NSNotFound;
}

void TimelineInstance_XB::f_replaceLabelAtIndex_withLabel(NSUInteger index, const KQInstanceLabel* label)
{
    xLabels_class__* target = label ? labelOf(checkedTimeline(), row_, instance_, index) : nullptr;
    if (!target)
        return;
    const CFRef<CFArrayRef> old_path = CFRef<CFArrayRef>::retain(target->c_LABELS_mut_array.get());
    label->populateXlabelsClass(target);
    Time_Line__* timeline = checkedTimeline();
    timeline->Get_instance_struct_Handle(number(row_), number(instance_))->changed();
    edited();
    // A label emptied by the replacement is removed afterwards, not renamed.
    const CFArrayRef new_path = target->c_LABELS_mut_array.get();
    if (old_path && !CFEqual(old_path.get(), new_path) && label->name() && CFStringGetLength(label->name()) > 0)
        timeline->Note_Label_Renamed(number(row_), old_path.get(), new_path);
}

double TimelineInstance_XB::p_creationTimeFlag() const
{
    const instance_STRUCT* record = recordOf(checkedTimeline(), row_, instance_, "failed to get instance struct handle");
    return record ? record->undo_click_time : 0;
}

void TimelineInstance_XB::setP_creationTimeFlag(double time)
{
    if (instance_STRUCT* record = recordOf(checkedTimeline(), row_, instance_, "failed to get instance struct handle"))
        record->undo_click_time = time;
}

void TimelineInstance_XB::f_scrollIntoViewAndFocus()
{
    Time_Line__* timeline = checkedTimeline();
    if (!timeline)
        return;
    timeline->Scroll_Row_into_View_as_required(number(row_));
    f_dirtySelfInWindow();
}

void TimelineInstance_XB::f_dirtySelfInWindow()
{
    timeline_->f_dirtyRowInWindow(row_);
}

PersistentTimelineInstance_XB* TimelineInstance_XB::f_persistentInstance() const
{
    if (!checkedTimeline())
        return nullptr;
    return autoreleased(PersistentTimelineInstance_XB::prv_initWithTimeline_row_instance(timeline_.get(), row_, instance_));
}

bool TimelineInstance_XB::isEqual(const NSObject* other) const
{
    const auto* instance = dynamic_cast<const TimelineInstance_XB*>(other);
    return instance && instance->row_ == row_ && instance->instance_ == instance_ &&
           timeline_->isEqual(instance->timeline_.get());
}

CFTypeID TimelineInstance_XB::typeID() const
{
    return kTimelineInstanceTypeID;
}

// ---- PersistentTimelineInstance_XB ----

PersistentTimelineInstance_XB::PersistentTimelineInstance_XB(Timeline_XB* timeline, SInt32 row, SInt32 instance,
                                                             CFStringRef uniqueId)
    : uniqueId_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, uniqueId))),
      rowLastSeen_(row),
      instanceLastSeen_(instance),
      timeline_(CFRef<Timeline_XB*>::retain(timeline))
{
    const SInt64 timelineNumber = timeline->p_underlyingTimeline()->window_unique_number();
    closeObserver_ = NSNotificationCenter::defaultCenter()->addObserver(
        KQTimelineWillCloseNotification, nullptr, [this, timelineNumber](const NSNotification& notification) {
            const auto* closing = notification.userInfo()
                                      ? static_cast<CFNumberRef>(CFDictionaryGetValue(notification.userInfo(), CFSTR("KQTimeline")))
                                      : nullptr;
            SInt64 closingNumber = 0;
            if (closing && CFNumberGetValue(closing, kCFNumberSInt64Type, &closingNumber) && closingNumber == timelineNumber)
                timeline_ = {};
        });
}

PersistentTimelineInstance_XB::~PersistentTimelineInstance_XB()
{
    NSNotificationCenter::defaultCenter()->removeObserver(closeObserver_);
}

PersistentTimelineInstance_XB* PersistentTimelineInstance_XB::prv_initWithTimeline_row_instance(Timeline_XB* timeline,
                                                                                                UInt32 row, UInt32 instance)
{
    if (!timeline) {
        assertionFailed("timeline != nil");
        return nullptr;
    }
    Time_Line__* model = timeline->p_underlyingTimeline();
    if (!model) {
        assertionFailed("timeline.p_window.p_exists");
        return nullptr;
    }
    if (!model->Get_instance_struct_Handle(number(row), number(instance))) {
        XBLogWarning("Instance doesn't exist. row = %u, inst = %u (zero based indexes)", row, instance);
        return nullptr;
    }
    model->Set_Instance_Unique_ID_if_0(number(row), number(instance));
    const instance_STRUCT* record = model->Get_instance_struct_Handle(number(row), number(instance));
    return new PersistentTimelineInstance_XB(timeline, static_cast<SInt32>(row), static_cast<SInt32>(instance),
                                             kq_stringFromPString(record->unique_ID()));
}

PersistentTimelineInstance_XB* PersistentTimelineInstance_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

TimelineInstance_XB* PersistentTimelineInstance_XB::f_timelineInstance() const
{
    Time_Line__* model = timeline_ ? timeline_->p_underlyingTimeline() : nullptr;
    if (!model)
        return nullptr;
    Str255 wanted{};
    kq_fillPString(uniqueId_.get(), wanted);
    const std::string id = idBytes(wanted);
    const SInt32 rows = model->Number_Code_Rows();
    const auto slots = [&](SInt32 row) { return model->Get_Number_Of_Instances_In_row_Abs(row + 1); };
    std::optional<std::pair<SInt32, SInt32>> found;
    const auto test = [&](SInt32 row, SInt32 instance) {
        if (row < 0 || row >= rows || instance < 0 || instance >= slots(row))
            return false;
        const instance_STRUCT* record = model->Get_instance_struct_Handle(row + 1, instance + 1);
        if (!record || idBytes(record->unique_ID()) != id)
            return false;
        found = {row, instance};
        return true;
    };
    // Where it was, then near there, then everywhere.
    bool hit = test(rowLastSeen_, instanceLastSeen_);
    for (SInt32 row = std::max(0, rowLastSeen_ - kNearbyRowsAbove); !hit && row < std::min(rowLastSeen_ + kNearbyRowsBelow + 1, rows); ++row) {
        const SInt32 first = std::max(0, instanceLastSeen_ - kNearbyInstances);
        for (SInt32 instance = first; !hit && instance <= std::min(slots(row) - 1, instanceLastSeen_ + kNearbyInstances); ++instance)
            hit = test(row, instance);
    }
    for (SInt32 row = 0; !hit && row < rows; ++row)
        for (SInt32 instance = 0; !hit && instance < slots(row); ++instance)
            hit = test(row, instance);
    if (!found || !model->Get_instance_struct_Handle(found->first + 1, found->second + 1)->is_visible())
        return nullptr;
    TimelineRow_XB* row = timeline_->f_rowAtIndex(static_cast<UInt32>(found->first));
    return row ? row->f_instanceAtIndex(static_cast<UInt32>(found->second)) : nullptr;
}

CFTypeID PersistentTimelineInstance_XB::typeID() const
{
    return kPersistentInstanceTypeID;
}
