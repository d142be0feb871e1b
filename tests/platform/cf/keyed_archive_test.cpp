// Keyed archives: round trips with shared objects, the binary UID form, and hostile archives
// (unknown classes, bad references, objects containing themselves, deep nesting) refused.
#include "platform/cf/cf.h"
#include "platform/cf/keyed_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A test class: a number and an optional child node.
class Node : public NSObject, public NSCoding {
public:
    explicit Node(SInt64 value, const Node* child = nullptr) : value_(value), child_(CFRef<const Node*>::retain(child)) {}
    CFTypeID typeID() const override { return 0x4E4F4445; }
    const char* classNameForKeyedArchiver() const override { return "Node"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        coder->encodeInt64_forKey(value_, CFSTR("value"));
        coder->encodeObject_forKey(child_.get(), CFSTR("child"));
    }
    static NSObject* decode(NSCoder* coder)
    {
        auto* child = static_cast<const Node*>(coder->decodeObjectOfClass_forKey(kNodeClass, CFSTR("child")));
        return new Node(coder->decodeInt64ForKey(CFSTR("value")), child);
    }
    static const NSKeyedArchiveClass kNodeClass;

    SInt64 value_;
    CFRef<const Node*> child_;
};
const NSKeyedArchiveClass Node::kNodeClass{"Node", &Node::decode};

CFRef<CFDataRef> dataOf(const std::string& text)
{
    return CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::string uid(int n) { return "<dict><key>CF$UID</key><integer>" + std::to_string(n) + "</integer></dict>"; }

// An XML archive whose objects follow "$null"; the root is object 1.
std::string archive(const std::string& objects, const std::string& archiver = "NSKeyedArchiver")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>$archiver</key><string>" + archiver + "</string>"
           "<key>$version</key><integer>100000</integer>"
           "<key>$top</key><dict><key>root</key>" + uid(1) + "</dict>"
           "<key>$objects</key><array><string>$null</string>" + objects + "</array></dict></plist>";
}

std::string nodeClass() { return "<dict><key>$classname</key><string>Node</string></dict>"; }

std::string node(int value, int classUID, int childUID)
{
    return "<dict><key>$class</key>" + uid(classUID) + "<key>value</key><integer>" + std::to_string(value) +
           "</integer><key>child</key>" + uid(childUID) + "</dict>";
}

const Node* unarchive(CFDataRef data, CFErrorRef* error = nullptr)
{
    return static_cast<const Node*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&Node::kNodeClass}, data, error));
}

CFRef<CFDictionaryRef> uidDictionary(int n)
{
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &n));
    const void* keys[] = {CFSTR("CF$UID")};
    const void* values[] = {number.get()};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFRef<CFDictionaryRef> dictionaryOf(std::vector<std::pair<CFStringRef, CFTypeRef>> entries)
{
    std::vector<const void*> keys;
    std::vector<const void*> values;
    for (const auto& [key, value] : entries) {
        keys.push_back(key);
        values.push_back(value);
    }
    return CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(nullptr, keys.data(), values.data(), CFIndex(keys.size()),
                                                            &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// A binary archive, written without the archiver, of an array listing the text "x" the given
// number of times.
CFRef<CFDataRef> textListedTimes(CFIndex times)
{
    const auto element = uidDictionary(3);
    std::vector<const void*> elements(static_cast<std::size_t>(times), element.get());
    auto listed = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, elements.data(), times, &kCFTypeArrayCallBacks));
    const void* chain[] = {CFSTR("NSArray"), CFSTR("NSObject")};
    auto classes = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, chain, 2, &kCFTypeArrayCallBacks));
    const auto array = dictionaryOf({{CFSTR("$class"), uidDictionary(2).get()}, {CFSTR("NS.objects"), listed.get()}});
    const auto arrayClass = dictionaryOf({{CFSTR("$classname"), CFSTR("NSArray")}, {CFSTR("$classes"), classes.get()}});
    const void* entries[] = {CFSTR("$null"), array.get(), arrayClass.get(), CFSTR("x")};
    auto objects = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, entries, 4, &kCFTypeArrayCallBacks));
    int version = 100000;
    auto versionNumber = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &version));
    const auto top = dictionaryOf({{CFSTR("root"), uidDictionary(1).get()}});
    const auto archive = dictionaryOf({{CFSTR("$archiver"), CFSTR("NSKeyedArchiver")},
                                       {CFSTR("$version"), versionNumber.get()},
                                       {CFSTR("$top"), top.get()},
                                       {CFSTR("$objects"), objects.get()}});
    return CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, archive, kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
}

TEST(KeyedArchive, RoundTripKeepsValuesAndWritesRealUIDs)
{
    auto leaf = CFRef<const Node*>::adopt(new Node(7));
    auto root = CFRef<const Node*>::adopt(new Node(-3, leaf));
    CFErrorRef error = nullptr;
    auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root, &error));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), 8), "bplist00");

    const Node* back = unarchive(data);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value_, -3);
    ASSERT_TRUE(back->child_);
    EXPECT_EQ(back->child_->value_, 7);
    EXPECT_FALSE(back->child_->child_);
}

TEST(KeyedArchive, ReadsTheXMLFormWithStringsAndSharedObjects)
{
    // Two nodes referring to the same leaf: decoded once, shared.
    auto data = dataOf(archive(node(1, 2, 3) + nodeClass() + node(2, 2, 4) + node(3, 2, 0)));
    const Node* root = unarchive(data);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->child_->child_->value_, 3);

    auto text = dataOf(archive("<string>hello</string>"));
    auto* string = static_cast<CFStringRef>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kNSStringArchiveClass}, text, nullptr));
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(CFStringToUTF8(string), "hello");
}

TEST(KeyedArchive, RefusesDamagedAndHostileArchives)
{
    const std::string deep = [] {
        std::string objects = nodeClass();
        for (int i = 0; i < kKeyedArchiveMaxDepth + 10; ++i)
            objects += node(i, 2, i + 4);
        return "<dict><key>$class</key>" + uid(2) + "<key>value</key><integer>0</integer><key>child</key>" + uid(3) +
               "</dict>" + objects + node(0, 2, 0);
    }();
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"not an archive", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
        {"other archiver", archive(node(1, 2, 0) + nodeClass(), "Other")},
        {"class not allowed", archive("<dict><key>$class</key>" + uid(2) + "</dict>"
                                      "<dict><key>$classname</key><string>Evil</string></dict>")},
        {"reference outside the objects", archive(node(1, 2, 99) + nodeClass())},
        {"class reference outside", archive(node(1, 9, 0))},
        {"object containing itself", archive(node(1, 2, 1) + nodeClass())},
        {"child of another class", archive(node(1, 2, 3) + nodeClass() + "<string>x</string>")},
        {"child not a reference", archive("<dict><key>$class</key>" + uid(2) + "<key>child</key><integer>3</integer></dict>" + nodeClass())},
        {"nested too deeply", archive(deep)},
    };
    for (const auto& c : cases) {
        CFErrorRef error = nullptr;
        EXPECT_EQ(unarchive(dataOf(c.xml), &error), nullptr) << c.name;
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(CFErrorGetCode(error), kNSCoderReadCorruptError) << c.name;
        CFRelease(error);
    }
}

TEST(KeyedArchive, RefusesObjectsThatCannotBeArchived)
{
    auto date = CFRef<CFDateRef>::adopt(CFDateCreate(nullptr, 0));
    const void* keys[] = {date.get()};
    const void* values[] = {date.get()};
    auto dateKeyed = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (CFTypeRef object : {static_cast<CFTypeRef>(date.get()), static_cast<CFTypeRef>(dateKeyed.get())}) {
        CFErrorRef error = nullptr;
        EXPECT_EQ(NSKeyedArchiver::archivedDataWithRootObject(static_cast<const NSObject*>(object), &error), nullptr);
        ASSERT_NE(error, nullptr);
        CFRelease(error);
    }
}

TEST(KeyedArchive, DictionariesKeyedByNumbersRoundTrip)
{
    NSAutoreleasePool pool;
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &(const int&)3));
    const void* keys[] = {number.get(), CFSTR("name")};
    const void* values[] = {CFSTR("three"), CFSTR("value")};
    auto mixed = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    auto archived = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(mixed, nullptr));
    ASSERT_TRUE(archived);
    auto* back = static_cast<CFDictionaryRef>(static_cast<CFTypeRef>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kNSDictionaryArchiveClass, &kNSStringArchiveClass, &kNSNumberArchiveClass}, archived, nullptr)));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(CFEqual(back, mixed.get()));
}

// Writes two dictionaries that live only while they are written.
class Pair : public NSObject, public NSCoding {
public:
    CFTypeID typeID() const override { return 0x50414952; }
    const char* classNameForKeyedArchiver() const override { return "Pair"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        for (const char* key : {"a", "b"}) {
            CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
            const void* keys[] = {name.get()};
            const void* values[] = {name.get()};
            auto temporary = CFRef<CFDictionaryRef>::adopt(
                CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
            coder->encodeObject_forKey(temporary, name);
        }
    }
    static NSObject* decode(NSCoder* coder)
    {
        auto* pair = new Pair;
        for (const char* key : {"a", "b"}) {
            CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
            auto* value = static_cast<CFDictionaryRef>(static_cast<CFTypeRef>(
                coder->decodeObjectOfClasses_forKey({&kNSDictionaryArchiveClass, &kNSStringArchiveClass}, name)));
            pair->values.push_back(value ? CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(value, name))) : "");
        }
        return pair;
    }
    std::vector<std::string> values;
};

TEST(KeyedArchive, CollectionsRoundTripWithTheirElementsOfAllowedClasses)
{
    NSAutoreleasePool pool;
    auto leaf = CFRef<const Node*>::adopt(new Node(5));
    const UInt8 bytes[3] = {1, 2, 3};
    auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, 3));
    auto real = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &(const double&)2.5));
    const void* keys[] = {CFSTR("node"), CFSTR("data")};
    const void* values[] = {leaf.get(), data.get()};
    auto inner = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const void* items[] = {CFSTR("text"), real.get(), inner.get(), kCFBooleanTrue};
    auto root = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, items, 4, &kCFTypeArrayCallBacks));
    auto archived = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root, nullptr));
    ASSERT_TRUE(archived);

    auto* back = static_cast<CFArrayRef>(static_cast<CFTypeRef>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kNSArrayArchiveClass, &kNSDictionaryArchiveClass, &kNSStringArchiveClass, &kNSNumberArchiveClass,
         &kNSDataArchiveClass, &Node::kNodeClass},
        archived, nullptr)));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(CFArrayGetCount(back), 4);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(back, 0), CFSTR("text")));
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(back, 1), real.get()));
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(back, 3), kCFBooleanTrue));
    auto* dictionary = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(back, 2));
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dictionary, CFSTR("data")), data.get()));
    EXPECT_EQ(static_cast<const Node*>(CFDictionaryGetValue(dictionary, CFSTR("node")))->value_, 5);

    CFErrorRef error = nullptr;
    EXPECT_EQ(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kNSArrayArchiveClass, &kNSStringArchiveClass,
                                                             &kNSNumberArchiveClass, &kNSDictionaryArchiveClass, &kNSDataArchiveClass},
                                                            archived, &error),
              nullptr) << "a node where nodes are not allowed";
    ASSERT_NE(error, nullptr);
    CFRelease(error);

    EXPECT_EQ(NSKeyedUnarchiver::unarchivedObjectOfClasses({&kNSArrayArchiveClass, &kNSStringArchiveClass},
                                                            textListedTimes(kKeyedArchiveMaxObjects + 1), nullptr),
              nullptr) << "more elements than objects allowed";
}

// Shared objects are referred to again at most as often as objects are made (plus an allowance):
// an archive naming one object 99,000 times would decode to a graph far larger than itself.
TEST(KeyedArchive, ObjectsReferredToFarMoreOftenThanObjectsAreMadeAreRefused)
{
    NSAutoreleasePool pool;
    auto archived = [](std::vector<const void*> elements) {
        auto array = CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, elements.data(), CFIndex(elements.size()), &kCFTypeArrayCallBacks));
        return CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(array, nullptr));
    };
    auto decoded = [](CFDataRef data, CFErrorRef* error) {
        return static_cast<CFArrayRef>(static_cast<CFTypeRef>(
            NSKeyedUnarchiver::unarchivedObjectOfClasses({&kNSArrayArchiveClass, &kNSStringArchiveClass}, data, error)));
    };

    // 20,000 texts, each listed twice.
    std::vector<CFRef<CFStringRef>> texts;
    std::vector<const void*> twice;
    for (int i = 0; i < 20000; ++i)
        texts.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(i))));
    for (int round = 0; round < 2; ++round)
        for (const auto& text : texts)
            twice.push_back(text.get());
    CFArrayRef back = decoded(archived(twice), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CFArrayGetCount(back), 40000);
    EXPECT_EQ(CFArrayGetValueAtIndex(back, 20000), CFArrayGetValueAtIndex(back, 0));

    // One text listed as often as the allowance lets, then 99,000 times: the archiver does not
    // write such an archive and the unarchiver refuses it.
    for (const auto& [times, accepted] : {std::pair{kKeyedArchiveSharedReferenceAllowance, true}, std::pair{CFIndex(99000), false}}) {
        std::vector<const void*> repeated(static_cast<std::size_t>(times), CFSTR("x"));
        EXPECT_EQ(archived(repeated) != nullptr, accepted) << times;
        CFErrorRef error = nullptr;
        EXPECT_EQ(decoded(textListedTimes(times), &error) != nullptr, accepted) << times;
        if (accepted)
            continue;
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(CFErrorGetCode(error), kNSCoderReadCorruptError);
        CFRelease(error);
    }
}

// More objects than unarchiving takes are not written: the archiver stops at the limit.
TEST(KeyedArchive, MoreObjectsThanUnarchivingTakesAreNotWritten)
{
    NSAutoreleasePool pool;
    auto texts = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFIndex i = 0; i < kKeyedArchiveMaxObjects; ++i)
        CFArrayAppendValue(texts, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(i))).get());
    CFErrorRef error = nullptr;
    EXPECT_FALSE(CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(texts, &error)));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListWriteInvalidError);
    CFRelease(error);
}

TEST(KeyedArchive, ObjectsThatLiveOnlyWhileWrittenStayApart)
{
    NSAutoreleasePool pool;
    auto pair = CFRef<Pair*>::adopt(new Pair);
    auto archived = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(pair, nullptr));
    static const NSKeyedArchiveClass pairClass{"Pair", &Pair::decode};
    auto* back = static_cast<const Pair*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&pairClass}, archived, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->values, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
