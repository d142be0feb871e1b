// KQTimelineInstanceWrapper: one instance of a timeline row.
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/time.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/class_name.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kTimelineInstanceWrapperTypeID = 0x4B51494E;   // 'KQIN'

// The labels that labels() shows: visible, with a path.
bool isShownLabel(const xLabels_class__& label)
{
    return label.visible && CFArrayGetCount(label.c_LABELS_mut_array.get()) > 0;
}

}  // namespace

void KQTimelineInstanceWrapper::bindToInstanceNum_rowNum_row_timeline(SInt32 instanceNum, SInt32 rowNum, row_struct* row,
                                                                      Time_Line__* timeline)
{
    if (!timeline) {
        assertionFailed("timeline");
        return;
    }
    if (rowNum <= 0 || rowNum > timeline->Number_Code_Rows() || !row) {
        assertionFailed("rowNum > 0 && rowNum <= timeline->c_nu_Code_Rows && row");
        return;
    }
    if (instanceNum <= 0 || instanceNum > row->c_nu_instances()) {
        assertionFailed("instanceNum > 0 && instanceNum <= row->nu_instances");
        return;
    }
    instance_STRUCT* instance = row->instance(instanceNum);
    if (!instance) {
        assertionFailed("instanceStructPtr && *instanceStructPtr");
        return;
    }
    timeline_ = timeline;
    rowNum_ = rowNum;
    instanceNum_ = instanceNum;
    instance_ = instance;
}

NSUInteger KQTimelineInstanceWrapper::rowIndex() const
{
    return rowNum_ > 0 ? static_cast<NSUInteger>(rowNum_ - 1) : NSNotFound;
}

NSUInteger KQTimelineInstanceWrapper::instanceIndex() const
{
    return instanceNum_ > 0 ? static_cast<NSUInteger>(instanceNum_ - 1) : NSNotFound;
}

KQTimelineWrapper* KQTimelineInstanceWrapper::timelineWrapper() const
{
    return KQTimelineWrapper::wrap(timeline_);
}

KQTimelineRowWrapper* KQTimelineInstanceWrapper::rowWrapper() const
{
    KQTimelineRowWrapper* row = autoreleased(KQTimelineRowWrapper::init());
    row->bindToRowNum_timeline(rowNum_, timeline_);
    return row;
}

double KQTimelineInstanceWrapper::startTime() const { return instance_ ? instance_->start_time : 0; }
double KQTimelineInstanceWrapper::endTime() const { return instance_ ? instance_->end_time : 0; }
double KQTimelineInstanceWrapper::eventTime() const { return instance_ ? instance_->event_time : 0; }
bool KQTimelineInstanceWrapper::selected() const { return instance_ && instance_->selected; }

void KQTimelineInstanceWrapper::setStartTime(double startTime)
{
    if (instance_) {
        instance_->start_time = startTime;
        instance_->changed();
    }
}

void KQTimelineInstanceWrapper::setEndTime(double endTime)
{
    if (instance_) {
        instance_->end_time = endTime;
        instance_->changed();
    }
}

void KQTimelineInstanceWrapper::setEventTime(double eventTime)
{
    if (instance_)
        instance_->event_time = eventTime;
}

void KQTimelineInstanceWrapper::currentPosition(SInt32& row, SInt32& slot) const
{
    row = 0;
    slot = 0;
    if (timeline_)
        timeline_->Get_Instance_Position(instance_, row, slot);
}

NSString* KQTimelineInstanceWrapper::uniqueId() const
{
    if (!instance_)
        return nullptr;
    if (instance_->unique_ID()[0] == 0) {
        SInt32 row = 0;
        SInt32 slot = 0;
        currentPosition(row, slot);
        timeline_->Set_Instance_Unique_ID_if_0(row, slot);
    }
    return kq_stringFromPString(instance_->unique_ID());
}

NSString* KQTimelineInstanceWrapper::transcription() const
{
    return instance_ ? instance_->free_text.get() : nullptr;
}

void KQTimelineInstanceWrapper::setTranscription(CFStringRef transcription)
{
    if (!instance_)
        return;
    instance_->free_text = CFRef<CFMutableStringRef>::adopt(
        transcription ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, transcription) : nullptr);
    instance_->changed();
    timeline_->Note_Change(kTimelineChangeInstances, rowNum_);
}

void KQTimelineInstanceWrapper::setDrawing(CFDataRef drawing)
{
    if (!instance_ || drawing == instance_->drawing())
        return;
    instance_->setDrawing(drawing);
    timeline_->Note_Change(kTimelineChangeInstances, rowNum_);
}

NSString* KQTimelineInstanceWrapper::instanceNote() const
{
    const instance_STRUCT* record = timeline_ ? timeline_->Get_instance_struct_Handle(rowNum_, instanceNum_) : nullptr;
    if (!record || !record->free_text)
        return nullptr;
    return autoreleased(const_cast<NSString*>(CFStringCreateCopy(kCFAllocatorDefault, record->free_text.get())));
}

NSArray* KQTimelineInstanceWrapper::labels() const
{
    auto* labels = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    if (instance_)
        for (const auto& label : instance_->labels)
            if (label && isShownLabel(*label))
                if (KQInstanceLabel* value = KQInstanceLabel::labelFromXlabelsClass(label.get()))
                    CFArrayAppendValue(labels, value);
    return autoreleased(labels);
}

SInt32 KQTimelineInstanceWrapper::appendLabel(const KQInstanceLabel* label)
{
    CFArrayRef form = label ? label->asArray() : nullptr;
    SInt32 labelNum = 0;
    if (form && timeline_) {
        auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(kCFAllocatorDefault, 0, form));
        labelNum = timeline_->XLABEL__Add_CF_Array(rowNum_, instanceNum_, nullptr, 1, 14, 0, path.get());
    }
    if (labelNum <= 0) {
        assertionFailed("labelNum > 0");
        return 0;
    }
    timeline_->Note_Change(kTimelineChangeInstances, rowNum_);
    return labelNum;
}

SInt32 KQTimelineInstanceWrapper::appendLabel_eventTime(KQInstanceLabel* label, double eventTime)
{
    if (label)
        label->setEventTime(eventTime);
    const SInt32 labelNum = appendLabel(label);
    // The new label belongs to the instance that took it, the one at the wrapper's numbers.
    if (labelNum > 0)
        if (xLabels_class__* added = timeline_->Get_XLabel_class_Ptr_AbsPos(rowNum_, instanceNum_, labelNum))
            added->event_time = eventTime;
    return labelNum;
}

void KQTimelineInstanceWrapper::removeLabelWithIndex(NSUInteger index)
{
    if (!instance_)
        return;
    SInt32 row = 0;
    SInt32 slot = 0;
    currentPosition(row, slot);
    NSUInteger shown = 0;
    for (std::size_t position = 0; position < instance_->labels.size(); ++position) {
        const xLabels_class__* label = instance_->labels[position].get();
        if (!label || !isShownLabel(*label) || shown++ != index)
            continue;
        timeline_->Delete_XLabel_AbsPos(row, slot, static_cast<SInt32>(position + 1));
        break;
    }
    timeline_->Note_Change(kTimelineChangeInstances, row);
}

void KQTimelineInstanceWrapper::makeDeleted()
{
    if (!instance_)
        return;
    instance_->start_time = kInstanceDeletedTime;
    instance_->end_time += kInstanceDeletedEndTime;
    instance_->undo_start_time = kInstanceDeletedTime;
    instance_->undo_end_time = kInstanceDeletedEndTime;
    instance_->changed();
    timeline_->Note_Change(kTimelineChangeInstances, rowNum_);
}

KQInstanceData* KQTimelineInstanceWrapper::instanceData() const
{
    KQInstanceData* data = autoreleased(KQInstanceData::init());
    if (!instance_)
        return data;
    data->setInstanceNumber(static_cast<UInt32>(instanceNum_));
    const row_struct* row = timeline_->Get_Handle_to_row_struct(rowNum_);
    data->setCode(row ? row->name_cf.get() : nullptr);
    data->setStartTime(startTime());
    data->setDuration(duration());
    data->setTranscription(transcription());
    data->setUniqueId(uniqueId());
    data->setLabels(labels());
    RGBColor colour = timeline_->default_row_colour();
    timeline_->Get_Row_Colour_v2(rowNum_, colour);
    const RGBColor& plain = timeline_->default_row_colour();
    if (colour.red != plain.red || colour.green != plain.green || colour.blue != plain.blue)
        data->setCodeColor(kq_colorFromRGBColor(colour));
    if (timeline_->unique_ID()[0] == 0)
        timeline_->stamp_new_unique_ID();
    data->setSourceWindowId(kq_stringFromPString(timeline_->unique_ID()));
    if (CFStringRef url = timeline_->timeline_file().url_path_cf)
        data->setMovieURL(CFRef<CFURLRef>::adopt(CFURLCreateWithString(kCFAllocatorDefault, url, nullptr)).get());
    return data;
}

KQTimelineInstanceWrapper* KQTimelineInstanceWrapper::copyWithZone() const
{
    auto* copy = init();
    copy->timeline_ = timeline_;
    copy->rowNum_ = rowNum_;
    copy->instanceNum_ = instanceNum_;
    copy->instance_ = instance_;
    return copy;
}

CFTypeID KQTimelineInstanceWrapper::typeID() const
{
    return kTimelineInstanceWrapperTypeID;
}

NSString* KQTimelineInstanceWrapper::copyDescription() const
{
    return const_cast<NSString*>(CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("<%s: %p> instance %d"),
                                                          platform::className(this).c_str(), this,
                                                          static_cast<int>(instanceNum_)));
}
