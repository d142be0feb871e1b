#include "drawing/sketchwork/sort_master.h"

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <vector>

const CFStringRef ZBSortMasterDidUpdateSortingNotification = CFSTR("ZBSortMasterDidUpdateSortingNotification");

namespace {

NSObject* itemAt(CFArrayRef items, CFIndex index)
{
    return static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(items, index)));
}

ZBSortableItemInterface* sortable(const NSObject* item)
{
    return dynamic_cast<ZBSortableItemInterface*>(const_cast<NSObject*>(item));
}

void setOrderIndexOf(NSObject* item, UInt64 orderIndex)
{
    if (ZBSortableItemInterface* target = sortable(item))
        target->setOrderIndex(orderIndex);
}

}  // namespace

UInt64 ZBOrderIndexOfItem(const NSObject* item)
{
    const ZBSortableItemInterface* source = sortable(item);
    return source ? source->orderIndex() : 0;
}

const NSObject* ZBSortMasterInterface::sortMasterObject() const { return dynamic_cast<const NSObject*>(this); }

void ZBSortMasterInterface::updateSorting()
{
    CFMutableArrayRef items = sortedItems();
    if (!items)
        return;
    CFArraySortValues(
        items, CFRangeMake(0, CFArrayGetCount(items)),
        [](const void* a, const void* b, void*) {
            const UInt64 left = ZBOrderIndexOfItem(static_cast<const NSObject*>(a));
            const UInt64 right = ZBOrderIndexOfItem(static_cast<const NSObject*>(b));
            return left < right ? kCFCompareLessThan : left > right ? kCFCompareGreaterThan : kCFCompareEqualTo;
        },
        nullptr);
    notifySortingDidUpdate();
}

void ZBSortMasterInterface::notifySortingDidUpdate()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(ZBSortMasterDidUpdateSortingNotification,
                                                                sortMasterObject());
}

CFStringRef ZBSortMasterInterface::customSortDescriptorKey() { return CFSTR("orderIndex"); }

NSSortDescriptor* ZBSortMasterInterface::customSortDescriptor()
{
    static NSSortDescriptor* const descriptor = new NSSortDescriptor(customSortDescriptorKey(), true, CFSTR("compare:"));
    return descriptor;
}

NSObject* ZBSortMasterInterface::itemAtOrderIndex(UInt64 orderIndex) const
{
    CFArrayRef items = sortedItems();
    for (CFIndex i = 0; i < CFArrayGetCount(items); ++i)
        if (ZBOrderIndexOfItem(itemAt(items, i)) == orderIndex)
            return itemAt(items, i);
    return nullptr;
}

UInt64 ZBSortMasterInterface::priorOrderIndexForOrderIndex(UInt64 orderIndex) const
{
    CFArrayRef items = sortedItems();
    for (CFIndex i = 0; i < CFArrayGetCount(items); ++i)
        if (ZBOrderIndexOfItem(itemAt(items, i)) >= orderIndex)
            return i == 0 ? kZBSortMasterNotFound : ZBOrderIndexOfItem(itemAt(items, i - 1));
    return kZBSortMasterNotFound;
}

UInt64 ZBSortMasterInterface::nextOrderIndexAfterOrderIndex(UInt64 orderIndex) const
{
    CFArrayRef items = sortedItems();
    for (CFIndex i = 0; i < CFArrayGetCount(items); ++i)
        if (const UInt64 index = ZBOrderIndexOfItem(itemAt(items, i)); index > orderIndex)
            return index;
    return kZBSortMasterNotFound;
}

UInt64 ZBSortMasterInterface::lastOrderIndex() const
{
    CFArrayRef items = sortedItems();
    const CFIndex count = CFArrayGetCount(items);
    return count ? ZBOrderIndexOfItem(itemAt(items, count - 1)) : 0;
}

UInt64 ZBSortMasterInterface::nextOrderIndex() const { return lastOrderIndex() + 1; }

void ZBSortMasterInterface::nudgeItemsUpFromOrderIndex_toIndex(UInt64 from, UInt64 to)
{
    for (UInt64 current = from; current < to;) {
        const UInt64 next = nextOrderIndexAfterOrderIndex(current);
        if (next == kZBSortMasterNotFound)
            return;
        setOrderIndexOf(itemAtOrderIndex(next), current);
        current = next;
    }
}

void ZBSortMasterInterface::nudgeItemsDownFromOrderIndex_toIndex(UInt64 from, UInt64 to)
{
    for (UInt64 current = to; current > from;) {
        const UInt64 prior = priorOrderIndexForOrderIndex(current);
        if (prior == kZBSortMasterNotFound)
            return;
        setOrderIndexOf(itemAtOrderIndex(prior), current);
        current = prior;
    }
}

NSObject* ZBSortMasterInterface::itemBefore(NSObject* item) const
{
    const UInt64 prior = priorOrderIndexForOrderIndex(ZBOrderIndexOfItem(item));
    return prior == kZBSortMasterNotFound ? nullptr : itemAtOrderIndex(prior);
}

NSObject* ZBSortMasterInterface::itemAfter(NSObject* item) const
{
    const UInt64 next = nextOrderIndexAfterOrderIndex(ZBOrderIndexOfItem(item));
    return next == kZBSortMasterNotFound ? nullptr : itemAtOrderIndex(next);
}

void ZBSortMasterInterface::placeUserItem_afterItem(NSObject* item, NSObject* preceding)
{
    if (!item || item == preceding || !sortedItems())
        return;
    if (NSUndoManager* undo = sortMasterUndoManager()) {
        CFRef<NSObject*> formerPreceding = CFRef<NSObject*>::retain(itemBefore(item));
        CFRef<NSObject*> moved = CFRef<NSObject*>::retain(item);
        CFRef<const NSObject*> master = CFRef<const NSObject*>::retain(sortMasterObject());
        undo->registerUndoWithTarget_handler(master.get(), [this, master, moved, formerPreceding] {
            placeUserItem_afterItem(moved.get(), formerPreceding.get());
        });
    }
    const UInt64 old = ZBOrderIndexOfItem(item);
    if (old == 0)
        platform::developerLog(platform::LogLevel::Warning, "sketchwork",
                               "ZBSorting warning: oldOrderIndex less then 1. Make sure you assign orderIndex of the "
                               "item with [self nextOrderIndex] in the Sorting Master.");
    const UInt64 target = preceding ? ZBOrderIndexOfItem(preceding) : 0;
    if (preceding && target == 0)
        platform::developerLog(platform::LogLevel::Warning, "sketchwork",
                               "ZBSorting warning: precedingItemOrderIndex less then 1. Make sure you assign "
                               "orderIndex of the item with [self nextOrderIndex] in the Sorting Master.");
    UInt64 placed = target;
    if (old <= target) {
        nudgeItemsUpFromOrderIndex_toIndex(old, target);
    } else {
        placed = nextOrderIndexAfterOrderIndex(target);
        nudgeItemsDownFromOrderIndex_toIndex(placed, old);
    }
    setOrderIndexOf(item, placed);
    updateSorting();
}

void ZBSortMasterInterface::placeUserItem_beforeItem(NSObject* item, NSObject* following)
{
    placeUserItem_afterItem(item, itemBefore(following));
}

void ZBSortMasterInterface::placeUserItems_afterItem(CFArrayRef items, NSObject* preceding)
{
    for (CFIndex i = CFArrayGetCount(items) - 1; i >= 0; --i)
        placeUserItem_afterItem(itemAt(items, i), preceding);
}

void ZBSortMasterInterface::decreaseOrderIndexOfItem(NSObject* item)
{
    if (NSObject* before = itemBefore(item))
        placeUserItem_afterItem(before, item);
}

void ZBSortMasterInterface::increaseOrderIndexOfItem(NSObject* item)
{
    if (NSObject* after = itemAfter(item))
        placeUserItem_afterItem(item, after);
}

void ZBSortMasterInterface::moveItemToLeastOrderIndex(NSObject* item) { placeUserItem_afterItem(item, nullptr); }

void ZBSortMasterInterface::moveItemToGreatestOrderIndex(NSObject* item)
{
    placeUserItem_afterItem(item, itemAtOrderIndex(lastOrderIndex()));
}

bool ZBSortMasterInterface::isItemMovableToGreatestOrderIndex(NSObject* item) const { return itemAfter(item); }

bool ZBSortMasterInterface::isItemMovableToLeastOrderIndex(NSObject* item) const { return itemBefore(item); }
