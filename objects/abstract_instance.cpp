// The default answers of the instance interface.
#include "objects/abstract_instance.h"

#include "core/cocoa_support.h"

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

void neverExecuted(std::source_location where = std::source_location::current())
{
    assertionFailed("KQAssertNeverExecuted was executed", where);
}

}  // namespace

bool Instance_XB::p_selected() const { neverExecuted(); return false; }
NSString* Instance_XB::p_instanceNote() const { neverExecuted(); return nullptr; }
NSString* Instance_XB::p_code() const { neverExecuted(); return nullptr; }
double Instance_XB::p_startTime() const { neverExecuted(); return 0; }
double Instance_XB::p_endTime() const { neverExecuted(); return 0; }
double Instance_XB::p_duration() const { neverExecuted(); return 0; }
UInt32 Instance_XB::p_instanceNumber() const { neverExecuted(); return 0; }
UInt32 Instance_XB::p_numLabels() const { neverExecuted(); return 0; }
KQInstanceLabel* Instance_XB::f_labelAtIndex(NSUInteger) const { neverExecuted(); return nullptr; }

NSArray* Instance_XB::p_allLabels() const
{
    auto* labels = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    const UInt32 count = p_numLabels();
    for (NSUInteger index = 0; index < count; ++index)
        if (KQInstanceLabel* label = f_labelAtIndex(index))
            CFArrayAppendValue(labels, label);
    return autoreleased(labels);
}

void MutableInstance_XB::setP_selected(bool) { neverExecuted(); }
void MutableInstance_XB::setP_instanceNote(CFStringRef) { neverExecuted(); }
void MutableInstance_XB::setP_code(CFStringRef) { neverExecuted(); }
void MutableInstance_XB::setP_startTime(double) { neverExecuted(); }
void MutableInstance_XB::setP_endTime(double) { neverExecuted(); }
void MutableInstance_XB::setP_duration(double) { neverExecuted(); }
void MutableInstance_XB::f_removeLabelAtIndex(NSUInteger) { neverExecuted(); }
NSUInteger MutableInstance_XB::f_addLabel(const KQInstanceLabel*) { neverExecuted(); return NSNotFound; }
void MutableInstance_XB::f_replaceLabelAtIndex_withLabel(NSUInteger, const KQInstanceLabel*) { neverExecuted(); }
