// KQTimelineRowWrapper: one row of a timeline.
#include "analysis/matrix/live_code_signals.h"
#include "capture/legacy_capture_state.h"
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/class_name.h"
#include "timeline/time_line.h"

#include <algorithm>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kTimelineRowWrapperTypeID = 0x4B51524F;   // 'KQRO'

// While the older capture records, a timeline without movie grows with the instances coded.
void followCapture(Time_Line__& timeline, double end)
{
    if (!g_CAPTURING.load() || timeline.c_FAKE_Source_Movie_DURATION_secs >= end)
        return;
    DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(
        timeline.window_ref, timeline.c_FAKE_Source_Movie_DURATION_secs, end);
    timeline.c_FAKE_Source_Movie_DURATION_secs = end;
}

}  // namespace

void KQTimelineRowWrapper::bindToRowNum_timeline(SInt32 rowNum, Time_Line__* timeline)
{
    if (!timeline || rowNum <= 0 || rowNum > timeline->Number_Code_Rows()) {
        assertionFailed("timeline && rowNum > 0 && rowNum <= timeline->c_nu_Code_Rows");
        return;
    }
    row_struct* row = timeline->Get_Handle_to_row_struct(rowNum);
    if (!row) {
        assertionFailed("rowStructPtr && *rowStructPtr");
        return;
    }
    rowNum_ = rowNum;
    timeline_ = timeline;
    row_ = row;
}

NSUInteger KQTimelineRowWrapper::rowIndex() const
{
    return rowNum_ > 0 ? static_cast<NSUInteger>(rowNum_ - 1) : NSNotFound;
}

KQTimelineWrapper* KQTimelineRowWrapper::timelineWrapper() const
{
    return KQTimelineWrapper::wrap(timeline_);
}

UInt32 KQTimelineRowWrapper::instanceCount() const
{
    return row_ ? static_cast<UInt32>(row_->c_nu_instances()) : 0;
}

NSString* KQTimelineRowWrapper::name() const
{
    return row_ ? row_->name_cf.get() : nullptr;
}

void KQTimelineRowWrapper::setName(CFStringRef name)
{
    if (!name) {
        assertionFailed("name");
        return;
    }
    if (!row_)
        return;
    timeline_->Set_Row_Name_cf(timeline_->rowNumberOf(row_), name, 0);
    KQTimelineWrapper::noteEdit(timeline_, true);
}

NSColor* KQTimelineRowWrapper::color() const
{
    return row_ ? kq_colorFromRGBColor(row_->c_RGB_row_Color) : nullptr;
}

void KQTimelineRowWrapper::setColor(const NSColor* color)
{
    if (!row_)
        return;
    row_->c_RGB_row_Color = kq_RGBColor(color);
    row_->colour_number = kRowOwnColourNumber;
    KQTimelineWrapper::noteEdit(timeline_, true);
}

void KQTimelineRowWrapper::eachInstance(const KQTimelineInstanceBlock& block) const
{
    KQTimelineInstanceWrapper* instance = autoreleased(KQTimelineInstanceWrapper::init());
    bool stop = false;
    for (SInt32 n = 1; !stop && row_ && n <= row_->c_nu_instances(); ++n) {
        instance->bindToInstanceNum_rowNum_row_timeline(n, rowNum_, row_, timeline_);
        block(instance, stop);
    }
}

KQTimelineInstanceWrapper* KQTimelineRowWrapper::instanceAtIndex(NSUInteger index) const
{
    KQTimelineInstanceWrapper* instance = autoreleased(KQTimelineInstanceWrapper::init());
    instance->bindToInstanceNum_rowNum_row_timeline(static_cast<SInt32>(index + 1), rowNum_, row_, timeline_);
    return instance;
}

KQTimelineInstanceWrapper* KQTimelineRowWrapper::instanceWithUniqueId(CFStringRef uniqueId) const
{
    KQTimelineInstanceWrapper* found = nullptr;
    eachInstance([&](KQTimelineInstanceWrapper* instance, bool& stop) {
        if (uniqueId && CFEqual(instance->uniqueId(), uniqueId)) {
            found = instance;
            stop = true;
        }
    });
    return found;
}

KQTimelineInstanceWrapper* KQTimelineRowWrapper::addInstanceWithStartTime_endTime_makeRoom(double startTime,
                                                                                         double endTime, bool makeRoom)
{
    if (!timeline_)
        return nullptr;
    double start = startTime;
    double end = endTime;
    const SInt32 instance = makeRoom ? timeline_->Add_Instance_by_making_room(rowNum_, start, end, 1, 0)
                                     : timeline_->Add_Instance(rowNum_, start, end, 1, 0);
    if (instance <= 0) {
        assertionFailed("instance > 0");
        return nullptr;
    }
    KQTimelineWrapper::noteEdit(timeline_, true);
    // The end of the new instance: without making room a reversed pair was swapped by the model.
    followCapture(*timeline_, makeRoom ? end : std::max(start, end));
    KQTimelineInstanceWrapper* wrapper = autoreleased(KQTimelineInstanceWrapper::init());
    wrapper->bindToInstanceNum_rowNum_row_timeline(instance, rowNum_, row_, timeline_);
    return wrapper;
}

KQTimelineRowWrapper* KQTimelineRowWrapper::copyWithZone() const
{
    auto* copy = init();
    copy->rowNum_ = rowNum_;
    copy->timeline_ = timeline_;
    copy->row_ = row_;
    return copy;
}

CFTypeID KQTimelineRowWrapper::typeID() const
{
    return kTimelineRowWrapperTypeID;
}

NSString* KQTimelineRowWrapper::copyDescription() const
{
    return const_cast<NSString*>(CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("<%s: %p> row %d \"%@\""),
                                                          platform::className(this).c_str(), this,
                                                          static_cast<int>(rowNum_), name() ? name() : CFSTR("")));
}
