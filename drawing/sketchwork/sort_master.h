// The custom order of a list of items: each item (ZBSortableItemInterface) carries an order index,
// unique within its master and not below 1 (0: none assigned yet), and the master keeps its list
// sorted by them and lets the user reorder it with undoable moves. A class becomes a master by
// answering sortedItems and sortMasterUndoManager; the operations below work on that list.
// Main thread only.
#pragma once

#include "drawing/sketchwork/interfaces.h"
#include "platform/cf/sort_descriptor.h"

class NSUndoManager;

SKETCHWORK_EXPORT extern const CFStringRef ZBSortMasterDidUpdateSortingNotification;

// The answer meaning that there is no such order index.
inline constexpr UInt64 kZBSortMasterNotFound = 9223372036854775807ULL;

class SKETCHWORK_EXPORT ZBSortMasterInterface {
public:
    virtual ~ZBSortMasterInterface() = default;

    // The items in display order (objects that conform to ZBSortableItemInterface); null for an
    // object that is no master, on which the operations do nothing. Not owned by the caller.
    virtual CFMutableArrayRef sortedItems() const { return nullptr; }
    // Where user moves register their undo steps; null: nowhere.
    virtual NSUndoManager* sortMasterUndoManager() const { return nullptr; }

    // Sorts the items by ascending order index (items of equal index keep their order), then
    // notifySortingDidUpdate.
    virtual void updateSorting();
    // Posts ZBSortMasterDidUpdateSortingNotification with the master as object.
    void notifySortingDidUpdate();

    // "orderIndex", and the one process-wide descriptor ascending on it. Not owned by the caller.
    static CFStringRef customSortDescriptorKey();
    static NSSortDescriptor* customSortDescriptor();

    // Lookups over the list as it stands. Items are not owned by the caller.
    NSObject* itemAtOrderIndex(UInt64 orderIndex) const;
    UInt64 priorOrderIndexForOrderIndex(UInt64 orderIndex) const;
    UInt64 nextOrderIndexAfterOrderIndex(UInt64 orderIndex) const;
    UInt64 lastOrderIndex() const;
    UInt64 nextOrderIndex() const;
    void nudgeItemsUpFromOrderIndex_toIndex(UInt64 from, UInt64 to);
    void nudgeItemsDownFromOrderIndex_toIndex(UInt64 from, UInt64 to);

    // Undoable moves. A null preceding item places the item first.
    void placeUserItem_afterItem(NSObject* item, NSObject* preceding);
    void placeUserItem_beforeItem(NSObject* item, NSObject* following);
    void placeUserItems_afterItem(CFArrayRef items, NSObject* preceding);
    void decreaseOrderIndexOfItem(NSObject* item);
    void increaseOrderIndexOfItem(NSObject* item);
    void moveItemToLeastOrderIndex(NSObject* item);
    void moveItemToGreatestOrderIndex(NSObject* item);
    // Whether an item lies just after (toward the greatest index) or just before the item.
    bool isItemMovableToGreatestOrderIndex(NSObject* item) const;
    bool isItemMovableToLeastOrderIndex(NSObject* item) const;

protected:
    // The master's own object (the notification sender and undo target).
    const NSObject* sortMasterObject() const;

private:
    NSObject* itemBefore(NSObject* item) const;
    NSObject* itemAfter(NSObject* item) const;
};

// The order index of an item; 0 for an object that is no sortable item.
SKETCHWORK_EXPORT UInt64 ZBOrderIndexOfItem(const NSObject* item);
