// Instance_XB and MutableInstance_XB: the value interface of "an instance" (times, note, code,
// number, selection, labels) shared by the instance objects of timelines, sorters and movie
// organisers, so that search, export and import code treat them alike. Every operation of the two
// base classes reports a failed expectation and gives NO, nil, 0 or 0.0 (f_addLabel: NSNotFound)
// unless a subclass provides it; p_allLabels is built from p_numLabels and f_labelAtIndex, leaving
// out the indexes that give nil. Indexes count from 0; p_instanceNumber counts from 1.
#pragma once

#include "objects/instance_label.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"

class Instance_XB : public NSObject {
public:
    virtual bool p_selected() const;
    // Copies (autoreleased).
    virtual NSString* p_instanceNote() const;
    virtual NSString* p_code() const;
    virtual double p_startTime() const;
    virtual double p_endTime() const;
    virtual double p_duration() const;
    virtual UInt32 p_instanceNumber() const;
    virtual UInt32 p_numLabels() const;
    virtual KQInstanceLabel* f_labelAtIndex(NSUInteger index) const;
    NSArray* p_allLabels() const;
};

class MutableInstance_XB : public Instance_XB {
public:
    virtual void setP_selected(bool selected);
    virtual void setP_instanceNote(CFStringRef note);
    virtual void setP_code(CFStringRef code);
    virtual void setP_startTime(double startTime);
    virtual void setP_endTime(double endTime);
    virtual void setP_duration(double duration);
    virtual void f_removeLabelAtIndex(NSUInteger index);
    // The new label's index, or NSNotFound.
    virtual NSUInteger f_addLabel(const KQInstanceLabel* label);
    virtual void f_replaceLabelAtIndex_withLabel(NSUInteger index, const KQInstanceLabel* label);
};
