#include "drawing/sketchwork/framed_container.h"
#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/sort_descriptor.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CFRef<ZBFramedObject*> framedAt(double x, double y, double w, double h, UInt64 orderIndex = 0)
{
    CFRef<ZBFramedObject*> object = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject(CGRectMake(x, y, w, h)));
    if (orderIndex)
        object->setOrderIndex(orderIndex);
    return object;
}

CFRef<CFArrayRef> listOf(std::vector<ZBFramedObject*> objects)
{
    std::vector<const void*> values(objects.begin(), objects.end());
    for (auto& value : values)
        value = static_cast<const NSObject*>(static_cast<const ZBFramedObject*>(value));
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
}

// The members' order indexes in list order.
std::vector<UInt64> orderOf(const ZBFramedContainer* container)
{
    std::vector<UInt64> indexes;
    for (CFIndex i = 0; i < CFArrayGetCount(container->objects()); ++i)
        indexes.push_back(ZBOrderIndexOfItem(static_cast<const NSObject*>(CFArrayGetValueAtIndex(container->objects(), i))));
    return indexes;
}

struct Lettered {
    CFRef<ZBFramedContainer*> container = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer());
    std::vector<CFRef<ZBFramedObject*>> items;   // A to F, order indexes 1 to 6

    Lettered()
    {
        std::vector<ZBFramedObject*> raw;
        for (int i = 0; i < 6; ++i) {
            items.push_back(framedAt(i * 10, 0, 5, 5, i + 1));
            raw.push_back(items.back().get());
        }
        container->addObjects(listOf(raw));
    }
    NSObject* item(char letter) { return items[letter - 'A'].get(); }
    std::string letters() const
    {
        std::string text;
        for (CFIndex i = 0; i < CFArrayGetCount(container->objects()); ++i)
            for (std::size_t k = 0; k < items.size(); ++k)
                if (CFArrayGetValueAtIndex(container->objects(), i) == static_cast<const NSObject*>(items[k].get()))
                    text += static_cast<char>('A' + k);
        return text;
    }
};

TEST(SortMaster, LookupsAnswerTheNotFoundValueAtTheEnds)
{
    Lettered list;
    EXPECT_EQ(list.container->priorOrderIndexForOrderIndex(1), kZBSortMasterNotFound);
    EXPECT_EQ(list.container->priorOrderIndexForOrderIndex(4), 3u);
    EXPECT_EQ(list.container->priorOrderIndexForOrderIndex(7), kZBSortMasterNotFound);
    EXPECT_EQ(list.container->nextOrderIndexAfterOrderIndex(6), kZBSortMasterNotFound);
    EXPECT_EQ(list.container->nextOrderIndexAfterOrderIndex(0), 1u);
    CFRef<ZBFramedContainer*> empty = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer());
    EXPECT_EQ(empty->nextOrderIndex(), 1u);
}

TEST(SortMaster, PlacesItemsAsTheWorkedExamplesAndUndoesEachPlacement)
{
    struct Case {
        char item;
        char after;   // 0: first
        const char* order;
    };
    for (const Case& c : {Case{'C', 'E', "ABDECF"}, Case{'E', 'B', "ABECDF"}, Case{'E', 0, "EABCDF"}, Case{'F', 0, "FABCDE"}}) {
        Lettered list;
        CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
        list.container->setUndoManager(undo.get());
        list.container->placeUserItem_afterItem(list.item(c.item), c.after ? list.item(c.after) : nullptr);
        EXPECT_EQ(list.letters(), c.order) << c.item << " after " << c.after;
        EXPECT_EQ(orderOf(list.container.get()), (std::vector<UInt64>{1, 2, 3, 4, 5, 6}));
        undo->undo();
        EXPECT_EQ(list.letters(), "ABCDEF") << c.item << " after " << c.after;
    }
}

TEST(SortMaster, MovesAtTheEndsDoNothing)
{
    Lettered list;
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    list.container->setUndoManager(undo.get());
    list.container->placeUserItem_afterItem(list.item('B'), list.item('B'));
    list.container->decreaseOrderIndexOfItem(list.item('A'));
    list.container->increaseOrderIndexOfItem(list.item('F'));
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(list.letters(), "ABCDEF");
    list.container->increaseOrderIndexOfItem(list.item('A'));
    EXPECT_EQ(list.letters(), "BACDEF");
    list.container->moveItemToGreatestOrderIndex(list.item('B'));
    EXPECT_EQ(list.letters(), "ACDEFB");
}

TEST(SortDescriptor, CopiesAreIndependentAndArchivesTakeOnlyKnownKeys)
{
    CFRef<ZBSortDescriptor*> byCode = CFRef<ZBSortDescriptor*>::adopt(ZBSortDescriptor::sortDescriptorWithName_key_ascending_selector(
        CFSTR("by code"), CFSTR("codeName"), true, CFSTR("caseInsensitiveCompare:")));
    NSSortDescriptor* platformDescriptor = byCode->sortDescriptorObject();
    CFRef<ZBSortDescriptor*> copy = CFRef<ZBSortDescriptor*>::adopt(byCode->copyWithZone());
    copy->setKey(CFSTR("fillColor"));
    EXPECT_EQ(byCode->sortDescriptorObject(), platformDescriptor);
    copy->setKey(CFSTR("dangerousKeyPath"));
    EXPECT_EQ(CFStringToUTF8(copy->key()), "fillColor");

    auto read = [](CFDataRef data) {
        return static_cast<ZBSortDescriptor*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
            {&kZBSortDescriptorArchiveClass}, data, nullptr));
    };
    CFRef<CFDataRef> data = sketchworktest::archive(byCode.get());
    ZBSortDescriptor* back = read(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(CFStringToUTF8(back->name()), "by code");
    EXPECT_TRUE(back->isAscending());
    EXPECT_TRUE(CFEqual(back->sortDescriptorObject(), platformDescriptor));
    EXPECT_TRUE(CFEqual(sketchworktest::archive(back), data));

    // A stored descriptor naming a key or comparison the framework does not sort by does not decode.
    struct StoredDescriptor : public NSObject, public NSCoding {
        CFRef<NSSortDescriptor*> descriptor;
        const char* classNameForKeyedArchiver() const override { return "ZBSortDescriptor"; }
        void encodeWithCoder(NSCoder* coder) const override
        {
            coder->encodeObject_forKey(descriptor.get(), ZBSortDescriptorDescriptorKey);
        }
        CFTypeID typeID() const override { return 1; }
    };
    CFRef<StoredDescriptor*> stored = CFRef<StoredDescriptor*>::adopt(new StoredDescriptor());
    for (auto [key, selector] : {std::pair{"window.close", "compare:"}, std::pair{"orderIndex", "performClose:"}}) {
        stored->descriptor = CFRef<NSSortDescriptor*>::adopt(new NSSortDescriptor(
            CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key)), true, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(selector))));
        EXPECT_EQ(read(sketchworktest::archive(stored.get())), nullptr) << key << " " << selector;
    }
    // Without a name the descriptor has none.
    stored->descriptor = CFRef<NSSortDescriptor*>::adopt(new NSSortDescriptor(CFSTR("orderIndex"), true, CFSTR("compare:")));
    ZBSortDescriptor* unnamed = read(sketchworktest::archive(stored.get()));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name(), nullptr);
    EXPECT_EQ(CFStringToUTF8(unnamed->key()), "orderIndex");
}

TEST(FramedContainer, AddsAndDeletesWithOneNotificationPerBatchAndUndo)
{
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    CFRef<ZBFramedContainer*> container = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer());
    container->setUndoManager(undo.get());
    CFRef<ZBFramedObject*> first = framedAt(10, 10, 5, 5, 5);
    CFRef<ZBFramedObject*> second = framedAt(30, 40, 10, 10);
    std::vector<std::string> posted;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        nullptr, static_cast<const NSObject*>(container.get()),
        [&](const NSNotification& note) { posted.push_back(CFStringToUTF8(note.name())); });

    container->addObject(framedAt(0, 0, 1, 1).get());
    EXPECT_TRUE(posted.empty());
    container->deleteObjects(container->objects());
    container->userAddObjects(listOf({first.get(), second.get()}));
    EXPECT_EQ(posted, (std::vector<std::string>{"ZBSortMasterDidUpdateSortingNotification",
                                                "ZBSortMasterDidUpdateSortingNotification",
                                                "ZBFramedContainerDidAddObjectsNotification"}));
    EXPECT_EQ(orderOf(container.get()), (std::vector<UInt64>{5, 6}));
    EXPECT_EQ(second->container(), container.get());
    EXPECT_EQ(second->undoManager(), undo.get());
    EXPECT_EQ(container->objectsFrame(), CGRectMake(0, 0, 40, 50));

    undo->undo();
    EXPECT_EQ(CFArrayGetCount(container->objects()), 0);
    EXPECT_EQ(posted.back(), "ZBFramedContainerDidRemoveObjectsNotification");
    undo->redo();
    EXPECT_EQ(orderOf(container.get()), (std::vector<UInt64>{5, 6}));
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    EXPECT_TRUE(container->isPositionFree(CGRectMake(15, 10, 5, 5)));
    EXPECT_FALSE(container->isPositionFree(CGRectMake(14, 10, 5, 5)));
}

TEST(FramedContainer, ArchivesItsObjectsAndRefusesForeignMembers)
{
    CFRef<ZBFramedContainer*> outer = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer(CGRectMake(5, 5, 100, 100)));
    CFRef<ZBFramedContainer*> inner = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer(CGRectMake(1, 2, 50, 50)));
    CFRef<ZBFramedObject*> leaf = framedAt(3, 4, 5, 6);
    inner->addObjects(listOf({leaf.get()}));
    outer->addObjects(listOf({inner.get()}));
    EXPECT_EQ(leaf->positionInContainer(outer.get()).x, 4);
    EXPECT_TRUE(outer->containsObject(leaf.get()));
    EXPECT_TRUE(leaf->isNestedIn(outer.get()));

    const auto allowed = {&kZBFramedContainerArchiveClass, &kZBFramedObjectArchiveClass};
    CFRef<CFDataRef> data = sketchworktest::archive(outer.get());
    auto* read = static_cast<ZBFramedContainer*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(allowed, data, nullptr));
    ASSERT_TRUE(read);
    ASSERT_EQ(CFArrayGetCount(read->objects()), 1);
    auto* readInner = dynamic_cast<ZBFramedContainer*>(
        static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(read->objects(), 0))));
    ASSERT_TRUE(readInner);
    EXPECT_EQ(readInner->container(), read);
    EXPECT_EQ(readInner->objectsFrame(), CGRectMake(0, 0, 8, 10));
    EXPECT_TRUE(CFEqual(sketchworktest::withoutKey(data, ZBObjectHashCodingKey),
                        sketchworktest::withoutKey(sketchworktest::archive(read), ZBObjectHashCodingKey)));

    // A list holding a class outside the library's fails the whole reading.
    CFRef<CFMutableArrayRef> foreign = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFRef<sketchworktest::HandWrittenObject*> stranger = CFRef<sketchworktest::HandWrittenObject*>::adopt(
        new sketchworktest::HandWrittenObject("NSTask", {}));
    CFArrayAppendValue(foreign.get(), static_cast<const NSObject*>(stranger.get()));
    struct ForeignList : public NSObject, public NSCoding {
        CFArrayRef list;
        const char* classNameForKeyedArchiver() const override { return "ZBFramedContainer"; }
        void encodeWithCoder(NSCoder* coder) const override { coder->encodeObject_forKey(list, ZBFramedContainerObjectsCodingKey); }
        CFTypeID typeID() const override { return 1; }
    };
    CFRef<ForeignList*> carrier = CFRef<ForeignList*>::adopt(new ForeignList());
    carrier->list = foreign.get();
    EXPECT_EQ(NSKeyedUnarchiver::unarchivedObjectOfClasses(allowed, sketchworktest::archive(carrier.get()), nullptr), nullptr);
}

TEST(LayerObject, NarrowsAndForwardsToTheMembersThatSupportAnInterface)
{
    CFRef<ZBFramedObject*> a = framedAt(0, 0, 1, 1);
    CFRef<ZBFramedObject*> b = framedAt(0, 0, 2, 2);
    CFRef<ZBFramedContainer*> c = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer(CGRectMake(0, 0, 3, 3)));
    CFRef<ZBLayerObject*> empty = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(listOf({})));
    EXPECT_EQ(empty->queryInterface(ZBFramedObjectInterfaceRef()), nullptr);
    CFRef<ZBLayerObject*> one = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(listOf({a.get()})));
    EXPECT_EQ(one->queryInterface(ZBFramedObjectInterfaceRef()), a.get());

    // Narrowing keeps the members that conform, in order.
    CFRef<ZBLayerObject*> all = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(listOf({a.get(), c.get(), b.get()})));
    const void* members[] = {static_cast<const NSObject*>(a.get()), static_cast<const NSObject*>(empty.get()),
                             static_cast<const NSObject*>(c.get())};
    CFRef<CFArrayRef> mixed = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, members, 3, &kCFTypeArrayCallBacks));
    CFRef<ZBLayerObject*> group = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(mixed));
    auto* narrowed = dynamic_cast<ZBLayerObject*>(group->queryInterface(ZBFramedObjectInterfaceRef()));
    ASSERT_TRUE(narrowed);
    ASSERT_EQ(CFArrayGetCount(narrowed->array()), 2);
    EXPECT_EQ(CFArrayGetValueAtIndex(narrowed->array(), 1), static_cast<const NSObject*>(c.get()));
    EXPECT_EQ(all->queryInterface(ZBFillObjectInterfaceRef()), nullptr);

    // Operations reach every member that has them; the caller gets the last one's result.
    EXPECT_TRUE(all->forward(&ZBFramedObjectInterface::setUserLocked, true));
    EXPECT_TRUE(a->isLocked() && b->isLocked() && c->isLocked());
    EXPECT_EQ(all->forward(&ZBFramedObjectInterface::frame), CGRectMake(0, 0, 2, 2));
    EXPECT_EQ(all->forward(&ZBFramedContainerInterface::objectsFrame), CGRectZero);
    EXPECT_EQ(empty->forward(&ZBFramedObjectInterface::frame), std::nullopt);
    EXPECT_FALSE(all->didReturnDifferentValues());
}

}  // namespace
