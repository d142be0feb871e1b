// Array controllers: the objects of an array (its content), in order as arranged objects, with a
// selection of them that controls bind to.
//
// Keys (key-value coding and observing): "content" and "contentArray" (the array; binding
// "contentArray" to a model's key path keeps the two in step both ways), "arrangedObjects",
// "selectionIndexes" (an NSIndexSet), "selectionIndex" (NSNotFound for none), "selectedObjects",
// "canRemove", and "selection": a proxy whose value for a key is the selected objects' common
// value, NSMultipleValuesMarker when they differ, NSNoSelectionMarker when nothing is selected
// and NSNotApplicableMarker when a selected object lacks the key. Setting a key of the proxy sets
// it on every selected object; observers of "selection.<key>" follow the selected objects.
//
// Selection rules: indexes past the end are dropped; with avoidsEmptySelection (the default) a
// non-empty content keeps at least one selected object; new content keeps the selected objects
// that it still holds (preservesSelection, the default); added objects become the selection
// (selectsInsertedObjects, the default).
// Main thread only.
#pragma once

#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/index_set.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/array.h"

constexpr NSUInteger NSNotFound = static_cast<NSUInteger>(-1) >> 1;

class NSArrayController : public NSObject, public NSKeyValueCoding, public NSBindingOwner {
public:
    // Empty content; the creator holds one reference.
    NSArrayController();
    ~NSArrayController() override;
    CFTypeID typeID() const override;
    const NSKeyValueKeys& keyValueKeys() const override;

    // The content (retained, not copied); never null. Not owned by the caller.
    CFArrayRef content() const;
    void setContent(CFArrayRef content);
    CFArrayRef arrangedObjects() const { return content(); }

    // Never null. Not owned by the caller.
    NSIndexSet* selectionIndexes() const;
    // False when the selection did not change.
    bool setSelectionIndexes(NSIndexSet* indexes);
    NSUInteger selectionIndex() const;
    bool setSelectionIndex(NSUInteger index);
    // A new array, released by the caller.
    CFArrayRef copySelectedObjects() const;
    bool setSelectedObjects(CFArrayRef objects);
    // The selection proxy. Not owned by the caller.
    NSObject* selection() const;

    // Editing: the content is replaced by a new array (and pushed to the "contentArray" binding).
    void addObject(CFTypeRef object);
    void insertObject_atArrangedObjectIndex(CFTypeRef object, NSUInteger index);
    void removeObjectAtArrangedObjectIndex(NSUInteger index);
    void removeObject(CFTypeRef object);
    bool canRemove() const;
    // The same in one change each: the objects inserted so that they stand at the indexes of the
    // new arrangement (as many indexes as objects, else nothing), removed at the indexes, added at
    // the end, or removed wherever they stand (by identity).
    void insertObjects_atArrangedObjectIndexes(CFArrayRef objects, NSIndexSet* indexes);
    void removeObjectsAtArrangedObjectIndexes(NSIndexSet* indexes);
    void addObjects(CFArrayRef objects);
    void removeObjects(CFArrayRef objects);

    bool avoidsEmptySelection() const { return avoidsEmptySelection_; }
    void setAvoidsEmptySelection(bool avoids) { avoidsEmptySelection_ = avoids; }
    bool preservesSelection() const { return preservesSelection_; }
    void setPreservesSelection(bool preserves) { preservesSelection_ = preserves; }
    bool selectsInsertedObjects() const { return selectsInsertedObjects_; }
    void setSelectsInsertedObjects(bool selects) { selectsInsertedObjects_ = selects; }

private:
    void replaceContent(CFArrayRef content, std::vector<NSUInteger> selection);
    // The content replaced by the values and pushed to the "contentArray" binding.
    void editContent(const std::vector<const void*>& values, std::vector<NSUInteger> selection);
    std::vector<NSUInteger> validSelection(std::vector<NSUInteger> indexes) const;

    CFRef<CFArrayRef> content_;
    CFRef<NSIndexSet*> selection_;
    mutable CFRef<NSObject*> proxy_;
    bool avoidsEmptySelection_ = true;
    bool preservesSelection_ = true;
    bool selectsInsertedObjects_ = true;
};
