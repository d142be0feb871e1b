// The array controller, and the selection proxy that answers for the selected objects together.
#include "platform/appkit/services/array_controller.h"

#include "platform/appkit/services/key_value_observing.h"

#include <algorithm>

namespace {

constexpr CFTypeID kArrayControllerTypeID = 0x41524354;   // 'ARCT'
constexpr CFTypeID kSelectionProxyTypeID = 0x53454C50;    // 'SELP'

CFRef<CFArrayRef> emptyArray() { return CFRef<CFArrayRef>::adopt(CFArrayCreate(kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks)); }

// The selected objects as one object: reads give their common value or a marker, writes go to
// each of them, and changes of their observed keys are announced as the proxy's.
class SelectionProxy final : public NSObject, public NSKeyValueCoding, public NSKeyValueObserver {
public:
    explicit SelectionProxy(CFArrayRef objects) : objects_(CFRef<CFArrayRef>::retain(objects)) {}
    CFTypeID typeID() const override { return kSelectionProxyTypeID; }

    bool valueForUndefinedKey(CFStringRef key, CFRef<CFTypeRef>& value) const override
    {
        const std::vector<const void*>& objects = objects_->values();
        if (objects.empty()) {
            value = CFRef<CFTypeRef>::retain(NSNoSelectionMarker());
            return true;
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const auto one = platform::kvc::lookUp(static_cast<const NSObject*>(objects[i]), key->characters());
            if (!one) {
                value = CFRef<CFTypeRef>::retain(NSNotApplicableMarker());
                return true;
            }
            if (i == 0) {
                value = *one;
            } else if (!(value.get() == one->get() || (value && *one && CFEqual(value.get(), one->get())))) {
                value = CFRef<CFTypeRef>::retain(NSMultipleValuesMarker());
                return true;
            }
        }
        return true;
    }

    bool setValue_forUndefinedKey(CFTypeRef value, CFStringRef key) override
    {
        bool all = true;
        for (const void* object : objects_->values())
            all = setValue_forKey(static_cast<NSObject*>(const_cast<void*>(object)), value, key) && all;
        return all;
    }

    void keyWillBeObserved(CFStringRef key) override
    {
        for (const void* object : objects_->values())
            addObserver_forKeyPath_options_context(static_cast<NSObject*>(const_cast<void*>(object)), this, key,
                                                   NSKeyValueObservingOptionPrior, nullptr);
    }

    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef change, void*) override
    {
        if (CFDictionaryContainsKey(change, NSKeyValueChangeNotificationIsPriorKey))
            willChangeValueForKey(this, keyPath);
        else
            didChangeValueForKey(this, keyPath);
    }

private:
    CFRef<CFArrayRef> objects_;
};

}  // namespace

NSArrayController::NSArrayController() : content_(emptyArray()), selection_(CFRef<NSIndexSet*>::adopt(new NSIndexSet)) {}

NSArrayController::~NSArrayController() = default;

CFTypeID NSArrayController::typeID() const { return kArrayControllerTypeID; }

const NSKeyValueKeys& NSArrayController::keyValueKeys() const
{
    using C = NSArrayController;
    static const NSKeyValueKeys keys =
        NSKeyValueKeys()
            .property("content", &C::content, &C::setContent)
            .property("contentArray", &C::content, &C::setContent)
            .affectedBy("contentArray", {"content"})
            .property("arrangedObjects", &C::arrangedObjects)
            .affectedBy("arrangedObjects", {"content"})
            .add("selectionIndexes",
                 [](const NSObject& o) { return CFRef<CFTypeRef>::retain(static_cast<const C&>(o).selectionIndexes()); },
                 [](NSObject& o, CFTypeRef value) {
                     NSIndexSet* set = nullptr;
                     if (!platform::kvc::unbox(value, set)) {
                         platform::kvc::logRefusedValue("selectionIndexes");
                         return false;
                     }
                     const auto empty = CFRef<NSIndexSet*>::adopt(new NSIndexSet);
                     static_cast<C&>(o).setSelectionIndexes(set ? set : empty.get());
                     return true;
                 })
            .add("selectionIndex",
                 [](const NSObject& o) { return platform::kvc::boxInteger(static_cast<long long>(static_cast<const C&>(o).selectionIndex())); },
                 [](NSObject& o, CFTypeRef value) {
                     long long index = 0;
                     if (!platform::kvc::unboxInteger(value, index)) {
                         platform::kvc::logRefusedValue("selectionIndex");
                         return false;
                     }
                     static_cast<C&>(o).setSelectionIndex(static_cast<NSUInteger>(index));
                     return true;
                 })
            .affectedBy("selectionIndex", {"selectionIndexes"})
            .add("selectedObjects",
                 [](const NSObject& o) { return CFRef<CFTypeRef>::adopt(static_cast<const C&>(o).copySelectedObjects()); },
                 [](NSObject& o, CFTypeRef value) {
                     CFArrayRef objects = nullptr;
                     if (!platform::kvc::unbox(value, objects)) {
                         platform::kvc::logRefusedValue("selectedObjects");
                         return false;
                     }
                     static_cast<C&>(o).setSelectedObjects(objects);
                     return true;
                 })
            .affectedBy("selectedObjects", {"selectionIndexes", "content"})
            .add("selection", [](const NSObject& o) { return CFRef<CFTypeRef>::retain(static_cast<const C&>(o).selection()); })
            .affectedBy("selection", {"selectionIndexes", "content"})
            .property("canRemove", &C::canRemove)
            .affectedBy("canRemove", {"selectionIndexes"});
    return keys;
}

CFArrayRef NSArrayController::content() const { return content_.get(); }

void NSArrayController::setContent(CFArrayRef content)
{
    std::vector<NSUInteger> kept;
    if (preservesSelection_ && content) {
        for (NSUInteger index : selection_->indexes()) {
            const void* object = content_->values()[index];
            const auto& values = content->values();
            const auto found = std::find(values.begin(), values.end(), object);
            if (found != values.end())
                kept.push_back(static_cast<NSUInteger>(found - values.begin()));
        }
    }
    replaceContent(content, std::move(kept));
}

NSIndexSet* NSArrayController::selectionIndexes() const { return selection_.get(); }

bool NSArrayController::setSelectionIndexes(NSIndexSet* indexes)
{
    std::vector<NSUInteger> valid = validSelection(indexes ? indexes->indexes() : std::vector<NSUInteger>{});
    if (valid == selection_->indexes())
        return false;
    const NSKeyValueChangeScope change(this, CFSTR("selectionIndexes"));
    selection_ = CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(valid)));
    proxy_ = {};
    return true;
}

NSUInteger NSArrayController::selectionIndex() const
{
    return selection_->count() ? selection_->indexes().front() : NSNotFound;
}

bool NSArrayController::setSelectionIndex(NSUInteger index)
{
    const auto set = CFRef<NSIndexSet*>::adopt(index == NSNotFound ? new NSIndexSet : new NSIndexSet({index}));
    return setSelectionIndexes(set);
}

CFArrayRef NSArrayController::copySelectedObjects() const
{
    std::vector<const void*> objects;
    for (NSUInteger index : selection_->indexes())
        objects.push_back(content_->values()[index]);
    return CFArrayCreate(kCFAllocatorDefault, objects.data(), static_cast<CFIndex>(objects.size()), &kCFTypeArrayCallBacks);
}

bool NSArrayController::setSelectedObjects(CFArrayRef objects)
{
    std::vector<NSUInteger> indexes;
    const auto& values = content_->values();
    for (const void* object : objects ? objects->values() : std::vector<const void*>{}) {
        const auto found = std::find(values.begin(), values.end(), object);
        if (found != values.end())
            indexes.push_back(static_cast<NSUInteger>(found - values.begin()));
    }
    const auto set = CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(indexes)));
    return setSelectionIndexes(set);
}

NSObject* NSArrayController::selection() const
{
    if (!proxy_) {
        const auto selected = CFRef<CFArrayRef>::adopt(copySelectedObjects());
        proxy_ = CFRef<NSObject*>::adopt(new SelectionProxy(selected));
    }
    return proxy_.get();
}

void NSArrayController::addObject(CFTypeRef object)
{
    insertObject_atArrangedObjectIndex(object, content_->values().size());
}

void NSArrayController::insertObject_atArrangedObjectIndex(CFTypeRef object, NSUInteger index)
{
    if (!object || index > content_->values().size())
        return;
    std::vector<const void*> values = content_->values();
    values.insert(values.begin() + static_cast<long>(index), object);
    std::vector<NSUInteger> selection;
    if (selectsInsertedObjects_) {
        selection.push_back(index);
    } else {
        for (NSUInteger i : selection_->indexes())
            selection.push_back(i >= index ? i + 1 : i);
    }
    editContent(values, std::move(selection));
}

void NSArrayController::removeObjectAtArrangedObjectIndex(NSUInteger index)
{
    if (index >= content_->values().size())
        return;
    std::vector<const void*> values = content_->values();
    values.erase(values.begin() + static_cast<long>(index));
    std::vector<NSUInteger> selection;
    for (NSUInteger i : selection_->indexes())
        if (i != index)
            selection.push_back(i > index ? i - 1 : i);
    if (selection.empty() && !values.empty() && selection_->containsIndex(index))
        selection.push_back(std::min<NSUInteger>(index, values.size() - 1));
    editContent(values, std::move(selection));
}

void NSArrayController::removeObject(CFTypeRef object)
{
    const auto& values = content_->values();
    const auto found = std::find(values.begin(), values.end(), object);
    if (found != values.end())
        removeObjectAtArrangedObjectIndex(static_cast<NSUInteger>(found - values.begin()));
}

bool NSArrayController::canRemove() const { return selection_->count() > 0; }

void NSArrayController::insertObjects_atArrangedObjectIndexes(CFArrayRef objects, NSIndexSet* indexes)
{
    if (!objects || !indexes || indexes->count() != objects->values().size())
        return;
    const std::vector<const void*>& old = content_->values();
    const std::vector<NSUInteger>& places = indexes->indexes();
    const NSUInteger total = old.size() + places.size();
    if (!places.empty() && places.back() >= total)
        return;
    std::vector<const void*> values;
    std::vector<NSUInteger> newPlaceOfOld;
    values.reserve(total);
    for (NSUInteger i = 0, inserted = 0, kept = 0; i < total; ++i) {
        if (inserted < places.size() && places[inserted] == i) {
            values.push_back(objects->values()[inserted++]);
        } else {
            newPlaceOfOld.push_back(i);
            values.push_back(old[kept++]);
        }
    }
    std::vector<NSUInteger> selection = places;
    if (!selectsInsertedObjects_) {
        selection.clear();
        for (NSUInteger i : selection_->indexes())
            selection.push_back(newPlaceOfOld[i]);
    }
    editContent(values, std::move(selection));
}

void NSArrayController::removeObjectsAtArrangedObjectIndexes(NSIndexSet* indexes)
{
    if (!indexes || indexes->count() == 0)
        return;
    const std::vector<const void*>& old = content_->values();
    std::vector<const void*> values;
    std::vector<NSUInteger> selection;
    bool removedSelected = false;
    for (NSUInteger i = 0; i < old.size(); ++i) {
        const bool selected = selection_->containsIndex(i);
        if (indexes->containsIndex(i)) {
            removedSelected = removedSelected || selected;
            continue;
        }
        if (selected)
            selection.push_back(values.size());
        values.push_back(old[i]);
    }
    if (values.size() == old.size())
        return;
    if (selection.empty() && !values.empty() && removedSelected)
        selection.push_back(std::min<NSUInteger>(indexes->indexes().front(), values.size() - 1));
    editContent(values, std::move(selection));
}

void NSArrayController::addObjects(CFArrayRef objects)
{
    const NSUInteger count = objects ? objects->values().size() : 0;
    std::vector<NSUInteger> places;
    for (NSUInteger i = 0; i < count; ++i)
        places.push_back(content_->values().size() + i);
    const auto indexes = CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(places)));
    insertObjects_atArrangedObjectIndexes(objects, indexes);
}

void NSArrayController::removeObjects(CFArrayRef objects)
{
    std::vector<NSUInteger> places;
    const auto& values = content_->values();
    for (NSUInteger i = 0; objects && i < values.size(); ++i)
        if (std::find(objects->values().begin(), objects->values().end(), values[i]) != objects->values().end())
            places.push_back(i);
    const auto indexes = CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(places)));
    removeObjectsAtArrangedObjectIndexes(indexes);
}

void NSArrayController::editContent(const std::vector<const void*>& values, std::vector<NSUInteger> selection)
{
    const auto content = CFRef<CFArrayRef>::adopt(CFArrayCreate(kCFAllocatorDefault, const_cast<const void**>(values.data()),
                                                                static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
    replaceContent(content, std::move(selection));
    propagateValue_forBinding(this, content_.get(), NSContentArrayBinding);
}

void NSArrayController::replaceContent(CFArrayRef content, std::vector<NSUInteger> selection)
{
    const NSKeyValueChangeScope contentChange(this, CFSTR("content"));
    const NSKeyValueChangeScope selectionChange(this, CFSTR("selectionIndexes"));
    content_ = content ? CFRef<CFArrayRef>::retain(content) : emptyArray();
    selection_ = CFRef<NSIndexSet*>::adopt(new NSIndexSet(validSelection(std::move(selection))));
    proxy_ = {};
}

std::vector<NSUInteger> NSArrayController::validSelection(std::vector<NSUInteger> indexes) const
{
    const NSUInteger count = content_->values().size();
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(), [count](NSUInteger i) { return i >= count; }),
                  indexes.end());
    if (indexes.empty() && avoidsEmptySelection_ && count > 0)
        indexes.push_back(0);
    return indexes;
}
