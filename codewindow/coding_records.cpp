// ActiveCodeRecord_XB and AfterTheFactRecord_XB: the records the code coding target keeps.
#include "codewindow/code_coding_target.h"

#include "core/cocoa_support.h"
#include "platform/cf/string.h"
#include "model/timeline/instance.h"

#include <algorithm>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kActiveCodeRecordTypeID = 0x41435243;     // 'ACRC'
constexpr CFTypeID kAfterTheFactRecordTypeID = 0x41544652;   // 'ATFR'

}  // namespace

ActiveCodeRecord_XB::ActiveCodeRecord_XB(double time, CWButton* button, UInt32 actionCounter)
    : m_initialActivationTime(time),
      m_mostRecentActivationTime(time),
      m_button(CFRef<CWButton*>::retain(button)),
      _actionCounter(actionCounter)
{
}

ActiveCodeRecord_XB* ActiveCodeRecord_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

ActiveCodeRecord_XB* ActiveCodeRecord_XB::initWithActivationTime_codeButton_actionCounter(double time, CWButton* button,
                                                                                         UInt32 actionCounter)
{
    if (!button) {
        assertionFailed("button != nil");
        return nullptr;
    }
    return new ActiveCodeRecord_XB(time, button, actionCounter);
}

void ActiveCodeRecord_XB::f_addLabel(KQInstanceLabel* label)
{
    if (label)
        m_labels.push_back(CFRef<KQInstanceLabel*>::retain(label));
}

void ActiveCodeRecord_XB::removeLabel(const KQInstanceLabel* label)
{
    if (!label)
        return;
    std::erase_if(m_labels, [label](const CFRef<KQInstanceLabel*>& held) { return held->isEqual(label); });
}

bool ActiveCodeRecord_XB::f_addLabel_withIdentifier(KQInstanceLabel* label, CFStringRef identifier)
{
    if (!identifier) {
        assertionFailed("identifier");
        return false;
    }
    const bool used = std::ranges::any_of(m_identifiedLabels, [identifier](const auto& entry) {
        return CFEqual(entry.first.get(), identifier);
    });
    if (used || !label)
        return false;
    m_identifiedLabels.emplace_back(CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, identifier)),
                                    CFRef<KQInstanceLabel*>::retain(label));
    return true;
}

ActiveCodeRecord_XB::LabelList ActiveCodeRecord_XB::allLabels() const
{
    LabelList labels = m_labels;
    for (const auto& entry : m_identifiedLabels)
        labels.push_back(entry.second);
    return labels;
}

void ActiveCodeRecord_XB::setP_liveTranscription(CFStringRef transcription)
{
    m_liveTranscription = CFRef<CFStringRef>::adopt(transcription ? CFStringCreateCopy(kCFAllocatorDefault, transcription)
                                                                  : nullptr);
}

ActiveCodeRecord_XB* ActiveCodeRecord_XB::copyWithZone() const
{
    auto* copy = new ActiveCodeRecord_XB(m_initialActivationTime, m_button.get(), _actionCounter);
    copy->m_mostRecentActivationTime = m_mostRecentActivationTime;
    copy->m_timeHeldDown = m_timeHeldDown;
    for (const auto& label : m_labels)
        copy->m_labels.push_back(CFRef<KQInstanceLabel*>::adopt(label->copyWithZone()));
    return copy;
}

ActiveCodeRecord_XB* ActiveCodeRecord_XB::copyWholeRecord() const
{
    ActiveCodeRecord_XB* copy = copyWithZone();
    for (const auto& [identifier, label] : m_identifiedLabels)
        copy->m_identifiedLabels.emplace_back(identifier, CFRef<KQInstanceLabel*>::adopt(label->copyWithZone()));
    copy->m_liveTranscription = m_liveTranscription;
    return copy;
}

CFTypeID ActiveCodeRecord_XB::typeID() const
{
    return kActiveCodeRecordTypeID;
}

NSString* ActiveCodeRecord_XB::copyDescription() const
{
    return const_cast<NSString*>(CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@ %g (%ld labels)"),
                                                          m_button->p_primaryName(), m_initialActivationTime,
                                                          long(m_labels.size())));
}

AfterTheFactRecord_XB::AfterTheFactRecord_XB(CWButton* button, KQTimelinePersistentInstance* instance)
    : m_button(CFRef<CWButton*>::retain(button)),
      m_persistentInstance(CFRef<KQTimelinePersistentInstance*>::retain(instance))
{
}

AfterTheFactRecord_XB* AfterTheFactRecord_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

AfterTheFactRecord_XB* AfterTheFactRecord_XB::initWithButton_andTimelineInstance(
    CWButton* button, const KQTimelineInstanceWrapper* instance)
{
    if (!button) {
        assertionFailed("button != nil");
        return nullptr;
    }
    auto reference = CFRef<KQTimelinePersistentInstance*>::adopt(
        instance ? KQTimelinePersistentInstance::initWithTimelineInstance(instance) : nullptr);
    return new AfterTheFactRecord_XB(button, reference.get());
}

KQTimelineInstanceWrapper* AfterTheFactRecord_XB::f_getInstanceIfStillExists() const
{
    KQTimelineInstanceWrapper* instance = m_persistentInstance ? m_persistentInstance->getInstance() : nullptr;
    return instance && !instance->instance()->is_deleted() ? instance : nullptr;
}

AfterTheFactRecord_XB* AfterTheFactRecord_XB::copyWithZone() const
{
    return new AfterTheFactRecord_XB(m_button.get(), m_persistentInstance.get());
}

CFTypeID AfterTheFactRecord_XB::typeID() const
{
    return kAfterTheFactRecordTypeID;
}
