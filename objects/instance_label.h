// KQInstanceLabel: one label of an instance as a plain value, detached from any window: its name,
// its group (nil for a label without group) and the real time of the coding event that made it (0
// when not recorded). Name and group never hold control characters: every assignment removes
// them. The array form is [name, group], or [name] without group, the order in which the timeline
// model keeps a label's path. Equality compares name and group (a missing one counting as empty),
// never the event time. Strings returned are the label's own or autoreleased, as each call says.
// Failed expectations are reported through KQAssertionFailed; the call then gives nil or nothing.
#pragma once

#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"

#include <atomic>

class xLabels_class__;

class KQInstanceLabel : public NSObject, public NSKeyValueCoding {
public:
    // Whether a label's name or group drops the character (C0 and C1 controls, format characters).
    static bool isControlCharacter(char16_t c);
    // Not a valid way to make a label: reported, and nil.
    static KQInstanceLabel* init();
    // New labels (the caller releases them); event time 0 unless given.
    static KQInstanceLabel* initWithName_group(CFStringRef name, CFStringRef group);
    static KQInstanceLabel* initWithName_group_eventTime(CFStringRef name, CFStringRef group, double eventTime);
    // Autoreleased.
    static KQInstanceLabel* labelWithName(CFStringRef name);
    static KQInstanceLabel* labelWithName_group(CFStringRef name, CFStringRef group);
    // From the array form: name element 0, group element 1 when there is one (further elements are
    // ignored). Autoreleased; an empty or null array is reported and gives nil.
    static KQInstanceLabel* labelFromArray(CFArrayRef labelArray);
    static KQInstanceLabel* labelFromArray_eventTime(CFArrayRef labelArray, double eventTime);
    // From a label of the timeline model: its path and event time. A null label is reported; one
    // without path gives nil.
    static KQInstanceLabel* labelFromXlabelsClass(const xLabels_class__* xlabels);

    // Not owned by the caller; name never null.
    CFStringRef name() const { return name_.get(); }
    CFStringRef group() const { return group_.get(); }
    // nil is logged as a warning and stored as the empty string.
    void setName(CFStringRef name);
    void setGroup(CFStringRef group);
    double eventTime() const { return eventTime_.load(); }
    void setEventTime(double eventTime) { eventTime_.store(eventTime); }

    // True when the name begins with the translation of "<flag>", the mark of a flag label.
    bool isFlag() const;
    // The array form, autoreleased.
    NSArray* asArray() const;
    // Makes the model's label show this label: both type values 1, the path [name, group], its
    // text the name, and the event time; visibility and undo state stay. A null label is reported.
    void populateXlabelsClass(xLabels_class__* xlabels) const;

    // A new label with the same name and group and event time 0; the caller releases it.
    KQInstanceLabel* copyWithZone() const;

    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;
    NSString* copyDescription() const override;
    // Keys "name", "group", "eventTime", and "p_labelName" and "p_labelGroup", which mirror name and group.
    const NSKeyValueKeys& keyValueKeys() const override;

private:
    KQInstanceLabel(CFStringRef name, CFStringRef group, double eventTime);

    CFRef<CFStringRef> name_;
    CFRef<CFStringRef> group_;
    std::atomic<double> eventTime_{0};
};
