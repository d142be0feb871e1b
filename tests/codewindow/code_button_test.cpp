// Buttons, links and labels tree nodes as models: defaults, the frame rules, copies and equality.
#include "codewindow/code_button.h"
#include "codewindow/code_link.h"
#include "codewindow/labels_tree.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/cf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

TEST(CodeButton, NewButtonHasTheDefaults)
{
    CWButton::setDefaultButtonName(CFSTR("Play"));
    auto button = adopt(CWButton::init());
    CWButton::setDefaultButtonName(CFSTR("Code Button"));
    EXPECT_EQ(button->p_frame(), CGRectMake(0, 0, 100, 32));
    const CGFloat* grey = CGColorGetComponents(button->p_backgroundCGColor());
    EXPECT_FLOAT_EQ(grey[0], 0.84f);
    EXPECT_FLOAT_EQ(grey[3], 1);
    EXPECT_TRUE(CGColorEqualToColor(button->p_borderCGColor(), adopt(CGColorCreateGenericRGB(0, 0, 0, 1))));
    EXPECT_EQ(button->p_borderWidth(), 1);
    EXPECT_EQ(button->p_lagTime(), 1);
    EXPECT_TRUE(button->p_lagTimeIsReactive());
    EXPECT_FALSE(button->p_hasLagTime());
    EXPECT_TRUE(CFEqual(button->p_defaultOutput(), CFSTR("?")));
    EXPECT_TRUE(CFEqual(button->p_primaryName(), CFSTR("Play")));
    EXPECT_EQ(CFArrayGetCount(button->p_renames()), 0);
    EXPECT_TRUE(button->p_nameColor()->isEqual(NSColor::blackColor()));
    auto* hotkeyColour = static_cast<const NSColor*>(
        CFDictionaryGetValue(button->p_hotkeyStringAttributes(), NSForegroundColorAttributeName));
    EXPECT_FLOAT_EQ(hotkeyColour->redComponent(), 0.612);
}

TEST(CodeButton, FrameIsMadeIntegralAndKeptWhileLocked)
{
    struct Case {
        const char* name;
        bool locked;
        CGRect set;
        CGRect stored;
    };
    const Case cases[] = {
        {"fractions", false, CGRectMake(10.4, 20.6, 99.5, 31.2), CGRectMake(10, 20, 100, 32)},
        {"negative size", false, CGRectMake(10, 10, -5.5, 4), CGRectMake(4, 10, 6, 4)},
        {"locked", true, CGRectMake(10.4, 20.6, 99.5, 31.2), CGRectMake(0, 0, 100, 32)},
    };
    for (const Case& c : cases) {
        auto button = adopt(CWButton::init());
        button->setP_frameIsLocked(c.locked);
        button->setP_frame(c.set);
        EXPECT_EQ(button->p_frame(), c.stored) << c.name;
    }
}

TEST(CodeButton, CopyIsAnotherButtonWithTheSameValues)
{
    auto button = adopt(CWButton::init());
    button->setP_identifier(CFSTR("b-1"));
    button->setP_frame(CGRectMake(5, 6, 70, 20));
    button->setP_frameIsLocked(true);
    button->setP_outputColor(NSColor::whiteColor());
    auto copy = adopt(button->copyWithZone());
    EXPECT_FALSE(copy->isEqual(button));
    EXPECT_TRUE(CFEqual(copy->p_identifier(), CFSTR("b-1")));
    EXPECT_EQ(copy->p_frame(), CGRectMake(5, 6, 70, 20));
    EXPECT_TRUE(copy->p_frameIsLocked());
    EXPECT_TRUE(copy->p_outputColor()->isEqual(NSColor::whiteColor()));
}

// Counts the changes it is told of.
class ChangeCounter : public NSKeyValueObserver {
public:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override { ++count; }
    int count = 0;
};

TEST(CodeButton, TheScriptFollowsTheButton)
{
    auto button = CFRef<CWButton*>::adopt(CWButton::init());
    script_data_WX* script = button->p_scriptData();
    ASSERT_TRUE(script);
    EXPECT_EQ(script->code_button(), button.get());
    button->setP_primaryName(CFSTR("Pass"));
    EXPECT_TRUE(CFEqual(script->script_title(), CFSTR("Pass")));

    script->setScript_code(CFSTR("SHOW(1)"));
    auto copy = CFRef<CWButton*>::adopt(button->copyWithZone());
    EXPECT_NE(copy->p_scriptData(), script);
    EXPECT_EQ(copy->p_scriptData()->script_code(), u"SHOW(1)");
    EXPECT_EQ(copy->p_scriptData()->code_button(), copy.get());

    CFRef<script_data_WX*> kept = CFRef<script_data_WX*>::retain(script);
    button = {};
    EXPECT_EQ(kept->code_button(), nullptr);
}

TEST(CodeButton, KeysChangeWithTheKeysTheyDependOn)
{
    auto button = adopt(CWButton::init());
    const struct {
        const char* observed;
        std::function<void(CWButton*)> change;
    } cases[] = {
        {"p_frameWidth", [](CWButton* b) { b->setP_frame(CGRectMake(0, 0, 140, 32)); }},
        {"p_frame", [](CWButton* b) { b->setP_frameOriginY(7); }},
        {"p_backgroundNSColor", [](CWButton* b) { b->setP_backgroundCGColor(nullptr); }},
        {"p_borderCGColor", [](CWButton* b) { b->setP_borderNSColor(NSColor::whiteColor()); }},
        {"p_nameColor", [](CWButton* b) { b->setP_nameStringAttributes(nullptr); }},
        {"p_outputColor", [](CWButton* b) { b->setP_outputColor(NSColor::whiteColor()); }},
    };
    for (const auto& c : cases) {
        ChangeCounter counter;
        auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.observed));
        addObserver_forKeyPath_options_context(button, &counter, key, 0, nullptr);
        c.change(button);
        EXPECT_GE(counter.count, 1) << c.observed;
        removeObserver_forKeyPath(button, &counter, key);
    }

    ASSERT_TRUE(setValue_forKey(button, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Goal")).get(), CFSTR("p_primaryName")));
    EXPECT_TRUE(CFEqual(valueForKey(button, CFSTR("p_primaryName")).get(), CFSTR("Goal")));
    CGRect frame;
    ASSERT_TRUE(CGRectMakeWithDictionaryRepresentation(
        static_cast<CFDictionaryRef>(valueForKey(button, CFSTR("p_frame")).get()), &frame));
    EXPECT_EQ(frame, button->p_frame());
}

TEST(CodeLink, EqualityFollowsTypeAndDirection)
{
    auto x = adopt(CWButton::init());
    auto y = adopt(CWButton::init());
    auto link = [](CWLinkType type, CWButton* from, CWButton* to) {
        auto made = adopt(CWLink::init());
        made->setType(type);
        made->setFromButton(from);
        made->setToButton(to);
        return made;
    };
    struct Case {
        const char* name;
        CFRef<CWLink*> a;
        CFRef<CWLink*> b;
        bool equal;
    };
    const Case cases[] = {
        {"exclusive swapped", link(CWLinkType_Exclusive, x, y), link(CWLinkType_Exclusive, y, x), true},
        {"activation swapped", link(CWLinkType_Activation, x, y), link(CWLinkType_Activation, y, x), false},
        {"same ends, other type", link(CWLinkType_Activation, x, y), link(CWLinkType_Deactivation, x, y), false},
        {"copy", link(CWLinkType_Deactivation, x, y), adopt(link(CWLinkType_Deactivation, x, y)->copyWithZone()), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->isEqual(c.b), c.equal) << c.name;
        if (c.equal)
            EXPECT_EQ(c.a->hash(), c.b->hash()) << c.name;
    }

    auto fresh = adopt(CWLink::init());
    EXPECT_EQ(fresh->type(), CWLinkType_Activation);
    fresh->setType(3);
    EXPECT_EQ(fresh->type(), CWLinkType_Activation);
}

TEST(LabelsTree, CopiesAreDeepAndEqual)
{
    auto leaf = adopt(CWLabelsTreeNode::initWithLabel(CFSTR("C"), nullptr));
    const void* children[] = {leaf.get()};
    auto childList = adopt(CFArrayCreate(nullptr, children, 1, &kCFTypeArrayCallBacks));
    auto node = adopt(CWLabelsTreeNode::initWithLabel(CFSTR("B"), childList));
    auto copy = adopt(node->copyWithZone());
    EXPECT_TRUE(copy->isEqual(node));
    EXPECT_NE(CFArrayGetValueAtIndex(copy->childNodes(), 0), leaf.get());
    static_cast<CWLabelsTreeNode*>(const_cast<void*>(CFArrayGetValueAtIndex(copy->childNodes(), 0)))->setLabel(CFSTR("D"));
    EXPECT_FALSE(copy->isEqual(node));
    node->setChildNodes(nullptr);
    EXPECT_EQ(CFArrayGetCount(node->childNodes()), 0);
}

}  // namespace

namespace {

std::string csvOfTree(CFArrayRef nodes)
{
    return CFStringToUTF8(CWLabelsTreeNode::saveToCSVLabelsTreeContents(nodes));
}

CFRef<CFArrayRef> treeOfCSV(const char* text)
{
    NSAutoreleasePool pool;
    auto csv = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return CFRef<CFArrayRef>::adopt(CWLabelsTreeNode::loadFromCSVLabelsTreeContents(csv));
}

TEST(LabelsTree, CSVRowsFollowTheLeaves)
{
    NSAutoreleasePool pool;
    auto node = [](const char* label, std::initializer_list<CWLabelsTreeNode*> children) {
        std::vector<const void*> items(children.begin(), children.end());
        auto list = adopt(CFArrayCreate(nullptr, items.data(), CFIndex(items.size()), &kCFTypeArrayCallBacks));
        auto* made = CWLabelsTreeNode::initWithLabel(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(label)), list);
        for (CWLabelsTreeNode* child : children)
            CFRelease(child);
        return made;
    };
    const void* top[] = {node("A", {node("B", {node("C", {}), node("D", {})}), node("E", {})}), node("F", {})};
    auto tree = adopt(CFArrayCreate(nullptr, top, 2, &kCFTypeArrayCallBacks));
    for (const void* n : top)
        CFRelease(n);

    const std::string csv = csvOfTree(tree);
    EXPECT_EQ(csv, "\"A\",\"B\",\"C\"\n\"\",\"\",\"D\"\n\"\",\"E\"\n\"F\"");
    EXPECT_TRUE(CFEqual(treeOfCSV(csv.c_str()).get(), tree.get()));
    EXPECT_TRUE(CFEqual(treeOfCSV(("\n,,\n" + csv + "\n\n").c_str()).get(), tree.get())) << "blank rows";
    EXPECT_EQ(csvOfTree(adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks))), "");
}

TEST(LabelsTree, CSVLoadsLeniently)
{
    const struct {
        const char* text;
        const char* expected;   // the tree saved again; null for a failed load
    } cases[] = {
        {"A,,C", "\"A\""},
        {"A,B,", "\"A\",\"B\""},
        {",B", nullptr},
        {"A\n,,C", nullptr},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto tree = treeOfCSV(c.text);
        if (!c.expected) {
            EXPECT_FALSE(tree) << c.text;
            continue;
        }
        ASSERT_TRUE(tree) << c.text;
        EXPECT_EQ(csvOfTree(tree), c.expected) << c.text;
    }
    std::string deep;
    for (int i = 0; i <= kLabelsTreeMaxDepth; ++i)
        deep += "x,";
    EXPECT_FALSE(treeOfCSV(deep.c_str())) << "nested too deeply";
}

}  // namespace
