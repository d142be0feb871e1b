// A labels master list in memory: an ordered list of label items, each with the texts of up to
// twenty enclosing groups, which can be filled from the older one-label-per-line master-list
// text. It is a standalone form: the labels tree that timelines show and store is a spreadsheet.
// Refusals are results with a developer log line; nothing throws. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"

#include <array>
#include <memory>
#include <vector>

constexpr SInt32 kMasterListGroups = 20;

class Labels_Master_List___ITEM_class {
public:
    CFRef<CFMutableStringRef> label;
    std::array<CFRef<CFMutableStringRef>, kMasterListGroups> groups;   // group 1 at index 0
};

class LABELS_TREE__MASTER_LIST___SClass {
public:
    // Appends an item whose label is a copy of the text: its number (from 1); 0 for a null text.
    SInt32 ML_Add_Item(CFStringRef text);
    // Appends an empty item: its number.
    SInt32 ML_Add_Item();
    // Sets group 1 to 20 of item 1 to n to a copy of the text: 0. -3 for an item outside the
    // list, -1 for a group outside 1..20, -2 for a null text (in that order).
    SInt32 ML_Set_Group_for_Item(SInt32 item, SInt32 group, CFStringRef text);
    // Prints the caption, the number of items and each item's label and groups on the console.
    void Show_All(CFStringRef caption) const;

    SInt32 count() const { return static_cast<SInt32>(items.size()); }
    // Item n (from 1); null outside the list.
    const Labels_Master_List___ITEM_class* item(SInt32 n) const;

    std::vector<std::unique_ptr<Labels_Master_List___ITEM_class>> items;
};

// Appends one item per non-empty line of the older master-list text (lines end at a vertical
// tab, a carriage return or the end; a line keeps at most 250 characters, and one that reached
// that ends in "..."; groups stay empty). -1 for a null list; 0 otherwise, also for a null text.
SInt32 LABELS_TREE__MASTER_LIST___Create_new_Master_List_from_OLD_format(LABELS_TREE__MASTER_LIST___SClass* list,
                                                                       Handle text);
