// KQTimelineRowWrapper: one row of a timeline.
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/class_name.h"
#include "model/timeline/time_line.h"

#include <algorithm>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kTimelineRowWrapperTypeID = 0x4B51524F;   // 'KQRO'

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
    timeline_->Note_Change(kTimelineChangeRowLook, rowNum_);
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

KQTimelineInstanceWrapper* KQTimelineRowWrapper::addInstanceWithStartTime_endTime_makeRoom(
    double startTime, double endTime, bool makeRoom, const TimelineCodingState& state)
{
    if (!timeline_)
        return nullptr;
    const SInt32 instance = timeline_->Add_Instance_From_Coding(rowNum_, startTime, endTime, makeRoom, state);
    if (instance <= 0) {
        assertionFailed("instance > 0");
        return nullptr;
    }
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
