// Code window files: buttons, links and documents survive a save and a read with every field;
// stored values out of range read as their defaults; damaged and hostile files are refused.
#include "codewindow/document_data.h"
#include "codewindow/labels_tree.h"
#include "codewindow/text_attributes.h"
#include "platform/appkit/text/font.h"
#include "tests/codewindow/archive_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace codewindow_test;

namespace {

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

CFRef<CGImageRef> twoByTwoImage()
{
    const UInt8 pixels[16] = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 10, 20, 30, 40};
    auto bytes = adopt(CFDataCreate(nullptr, pixels, 16));
    return adopt(platform::newImageWithPremultipliedRGBA(2, 2, bytes));
}

CFRef<CFDictionaryRef> attributes(CFStringRef fontName, CGFloat size, const NSColor* colour)
{
    CFRef<CFMutableDictionaryRef> dictionary =
        adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(dictionary, NSFontAttributeName, NSFont::fontWithName_size(fontName, size));
    CFDictionarySetValue(dictionary, NSForegroundColorAttributeName, colour);
    CFDictionarySetValue(dictionary, NSUnderlineStyleAttributeName, integer(1));
    return CFRef<CFDictionaryRef>::retain(dictionary.get());
}

// A button with every stored field away from its default (colours in whole steps of 1/255).
CFRef<CWButton*> customButton(CFStringRef name)
{
    auto button = adopt(CWButton::init());
    button->setP_identifier(CFSTR("id-7"));
    button->setP_frame(CGRectMake(10, 20, 130, 40));
    button->setP_backgroundCGColor(adopt(CGColorCreateGenericRGB(0.2, 0.4, 0.6, 1)));
    button->setP_textOffset(CGPointMake(3, -4));
    button->setP_backgroundCGImage(twoByTwoImage());
    button->setP_nameStringAttributes(attributes(CFSTR("Serif"), 14, NSColor::colorWithDeviceRed_green_blue_alpha(0.25, 0.5, 0.75, 1)));
    button->setP_codeButtonType(CWButtonType_Label);
    button->setP_opacity(0.5f);
    button->setP_primaryName(name);
    button->setP_secondaryName(CFSTR("Group"));
    button->setP_toolTip(CFSTR("tip"));
    button->setP_showTitle(false);
    button->setP_borderCGColor(adopt(CGColorCreateGenericRGB(0.8, 0.2, 0, 1)));
    button->setP_borderWidth(2.5f);
    button->setP_showIdentifiers(false);
    button->setP_hasCustomLeadTime(true);
    button->setP_customLeadTime(0.75);
    button->setP_hasLagTime(true);
    button->setP_lagTimeIsReactive(false);
    button->setP_lagTime(2.5);
    button->setP_blockLabels(true);
    button->setP_blockLabelsUnlessLastDown(true);
    button->setP_wrapText(true);
    button->setP_showLiveTranscription(true);
    button->setP_showLiveTranscriptionOnActivation(false);
    auto leaf = adopt(CWLabelsTreeNode::initWithLabel(CFSTR("Left"), nullptr));
    auto children = arrayOf({leaf.get()});
    auto branch = adopt(CWLabelsTreeNode::initWithLabel(CFSTR("Side"), static_cast<CFArrayRef>(children.get())));
    button->setP_renames(static_cast<CFArrayRef>(arrayOf({branch.get()}).get()));
    button->setP_autoloadRenames(true);
    button->setP_autoloadRenamesURL(adopt(CFURLCreateWithString(nullptr, CFSTR("file:///tmp/names.csv"), nullptr)));
    button->setP_actionType(CWActionType_Togglable);
    button->setP_applyLabelBeforeDeactivations(true);
    button->setP_blockDeactivateAll(true);
    button->setP_outputStringAttributes(attributes(CFSTR("Mono"), 9, NSColor::blackColor()));
    button->setP_hotkeyStringAttributes(attributes(CFSTR("Sans"), 11, NSColor::whiteColor()));
    auto hotkey = adopt(Hotkey_XB::initWithKeyEvent(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("k"), CFSTR("k"), false, 40)));
    button->setP_hotkey(hotkey);
    button->setP_showOutput(true);
    button->setP_defaultOutput(CFSTR("-"));
    button->setP_showHotkey(true);
    button->setP_populateTimeline(true);
    button->p_scriptData()->setScript_code(CFSTR("SHOW(COUNT(WHERE(LABEL = \"Goal\")))"));
    button->p_scriptData()->setScript_regular_expression(true);
    button->setP_frameIsLocked(true);
    return button;
}

bool sameImage(CGImageRef a, CGImageRef b)
{
    if (!a || !b)
        return a == b;
    auto bytesA = adopt(platform::newPremultipliedRGBAOfImage(a));
    auto bytesB = adopt(platform::newPremultipliedRGBAOfImage(b));
    return CGImageGetWidth(a) == CGImageGetWidth(b) && CFEqual(bytesA.get(), bytesB.get());
}

bool sameText(CFStringRef a, CFStringRef b)
{
    return a == b || (a && b && CFEqual(a, b));
}

void expectSameButton(const CWButton* a, const CWButton* b)
{
    EXPECT_TRUE(sameText(a->p_identifier(), b->p_identifier()));
    EXPECT_EQ(a->p_frame(), b->p_frame());
    EXPECT_TRUE(CGColorEqualToColor(a->p_backgroundCGColor(), b->p_backgroundCGColor()));
    EXPECT_EQ(a->p_textOffset(), b->p_textOffset());
    EXPECT_TRUE(sameImage(a->p_backgroundCGImage(), b->p_backgroundCGImage()));
    EXPECT_TRUE(CFEqual(a->p_nameStringAttributes(), b->p_nameStringAttributes()));
    EXPECT_EQ(a->p_codeButtonType(), b->p_codeButtonType());
    EXPECT_EQ(a->p_opacity(), b->p_opacity());
    EXPECT_TRUE(sameText(a->p_primaryName(), b->p_primaryName()));
    EXPECT_TRUE(sameText(a->p_secondaryName(), b->p_secondaryName()));
    EXPECT_TRUE(sameText(a->p_toolTip(), b->p_toolTip()));
    EXPECT_EQ(a->p_showTitle(), b->p_showTitle());
    EXPECT_TRUE(CGColorEqualToColor(a->p_borderCGColor(), b->p_borderCGColor()));
    EXPECT_EQ(a->p_borderWidth(), b->p_borderWidth());
    EXPECT_EQ(a->p_showIdentifiers(), b->p_showIdentifiers());
    EXPECT_EQ(a->p_hasCustomLeadTime(), b->p_hasCustomLeadTime());
    EXPECT_EQ(a->p_customLeadTime(), b->p_customLeadTime());
    EXPECT_EQ(a->p_hasLagTime(), b->p_hasLagTime());
    EXPECT_EQ(a->p_lagTimeIsReactive(), b->p_lagTimeIsReactive());
    EXPECT_EQ(a->p_lagTime(), b->p_lagTime());
    EXPECT_EQ(a->p_blockLabels(), b->p_blockLabels());
    EXPECT_EQ(a->p_blockLabelsUnlessLastDown(), b->p_blockLabelsUnlessLastDown());
    EXPECT_EQ(a->p_wrapText(), b->p_wrapText());
    EXPECT_EQ(a->p_showLiveTranscription(), b->p_showLiveTranscription());
    EXPECT_EQ(a->p_showLiveTranscriptionOnActivation(), b->p_showLiveTranscriptionOnActivation());
    EXPECT_TRUE(CFEqual(a->p_renames(), b->p_renames()));
    EXPECT_EQ(a->p_autoloadRenames(), b->p_autoloadRenames());
    EXPECT_TRUE((!a->p_autoloadRenamesURL() && !b->p_autoloadRenamesURL()) ||
                (a->p_autoloadRenamesURL() && b->p_autoloadRenamesURL() &&
                 CFEqual(CFURLGetString(a->p_autoloadRenamesURL()), CFURLGetString(b->p_autoloadRenamesURL()))));
    EXPECT_EQ(a->p_actionType(), b->p_actionType());
    EXPECT_EQ(a->p_applyLabelBeforeDeactivations(), b->p_applyLabelBeforeDeactivations());
    EXPECT_EQ(a->p_blockDeactivateAll(), b->p_blockDeactivateAll());
    EXPECT_TRUE(CFEqual(a->p_outputStringAttributes(), b->p_outputStringAttributes()));
    EXPECT_TRUE(CFEqual(a->p_hotkeyStringAttributes(), b->p_hotkeyStringAttributes()));
    EXPECT_TRUE((!a->p_hotkey() && !b->p_hotkey()) || (a->p_hotkey() && a->p_hotkey()->isEqual(b->p_hotkey())));
    EXPECT_EQ(a->p_showOutput(), b->p_showOutput());
    EXPECT_TRUE(sameText(a->p_defaultOutput(), b->p_defaultOutput()));
    EXPECT_EQ(a->p_frameIsLocked(), b->p_frameIsLocked());
    EXPECT_EQ(a->p_showHotkey(), b->p_showHotkey());
    EXPECT_EQ(a->p_populateTimeline(), b->p_populateTimeline());
    EXPECT_EQ(a->p_scriptData()->script_code(), b->p_scriptData()->script_code());
    EXPECT_EQ(a->p_scriptData()->script_regular_expression(), b->p_scriptData()->script_regular_expression());
    EXPECT_TRUE(sameText(a->p_scriptData()->script_title(), a->p_primaryName()));
    EXPECT_EQ(a->p_scriptData()->code_button(), a);
}

CFRef<CWDocument*> reread(const CWDocument* document)
{
    auto bytes = adopt(document->saveToData());
    EXPECT_TRUE(bytes);
    return adopt(CWDocument::initWithData(bytes));
}

const CWButton* buttonAt(const CWDocument* document, CFIndex index)
{
    return static_cast<const CWButton*>(CFArrayGetValueAtIndex(document->buttons(), index));
}

TEST(CodeWindowFile, ButtonsKeepEveryFieldThroughTheFile)
{
    auto custom = customButton(CFSTR("Shot"));
    auto document = adopt(CWDocument::init());
    document->setButtons(static_cast<CFArrayRef>(arrayOf({custom.get()}).get()));

    auto back = reread(document);
    ASSERT_TRUE(back);
    ASSERT_EQ(CFArrayGetCount(back->buttons()), 1);
    expectSameButton(buttonAt(back, 0), custom);
}

TEST(CodeWindowFile, LinksReferToTheDocumentsOwnButtons)
{
    auto a = customButton(CFSTR("A"));
    auto b = adopt(CWButton::init());
    auto c = adopt(CWButton::init());
    auto document = adopt(CWDocument::init());
    document->setButtons(static_cast<CFArrayRef>(arrayOf({a.get(), b.get(), c.get()}).get()));
    const std::tuple<CWLinkType, CWButton*, CWButton*> made[] = {
        {CWLinkType_Exclusive, a, b}, {CWLinkType_Activation, b, c}, {CWLinkType_Deactivation, c, a}};
    CFRef<CFMutableArrayRef> links = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& [type, from, to] : made) {
        auto link = adopt(CWLink::init());
        link->setType(type);
        link->setFromButton(from);
        link->setToButton(to);
        CFArrayAppendValue(links, link.get());
    }
    document->setLinks(links);

    auto back = reread(document);
    ASSERT_TRUE(back);
    ASSERT_EQ(CFArrayGetCount(back->links()), 3);
    const CFIndex ends[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (CFIndex i = 0; i < 3; ++i) {
        auto* link = static_cast<const CWLink*>(CFArrayGetValueAtIndex(back->links(), i));
        EXPECT_EQ(link->type(), std::get<0>(made[i]));
        EXPECT_EQ(link->fromButton(), buttonAt(back, ends[i][0])) << i;
        EXPECT_EQ(link->toButton(), buttonAt(back, ends[i][1])) << i;
    }
}

TEST(CodeWindowFile, DocumentSettingsSurvive)
{
    auto document = adopt(CWDocument::init());
    document->setIsReadOnly(true);
    document->setRememberedWindowFrame(CGRectMake(40, 50, 600, 420));
    document->setWindowOpacity(0.75f);
    document->setLinkVisibility(CWLinkVisibility_Above);
    document->setDefaultLeadTime(1.5);
    document->setMergeInstancesDuringCoding(true);
    document->setBackgroundColor(adopt(CGColorCreateGenericRGB(0, 51 / 255.0, 102 / 255.0, 1)));
    document->setBackgroundImage(twoByTwoImage());
    document->setBackgroundImageFillType(CWImageFillType_Tile);
    document->setShowIPadGuides(true);

    auto back = reread(document);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isReadOnly());
    EXPECT_EQ(back->rememberedWindowFrame(), CGRectMake(40, 50, 600, 420));
    EXPECT_EQ(back->windowOpacity(), 0.75f);
    EXPECT_EQ(back->linkVisibility(), CWLinkVisibility_Above);
    EXPECT_EQ(back->defaultLeadTime(), 1.5);
    EXPECT_TRUE(back->mergeInstancesDuringCoding());
    EXPECT_TRUE(CGColorEqualToColor(back->backgroundColor(), document->backgroundColor()));
    EXPECT_TRUE(sameImage(back->backgroundImage(), document->backgroundImage()));
    EXPECT_EQ(back->backgroundImageFillType(), CWImageFillType_Tile);
    EXPECT_TRUE(back->showIPadGuides());
}

TEST(CodeWindowFile, TranslucentColourIsStableFromSaveToSave)
{
    auto button = adopt(CWButton::init());
    button->setP_backgroundCGColor(adopt(CWCGColorCreateWithRGBA(0.5f, 0.3f, 0.9f, 0.5f)));
    auto document = adopt(CWDocument::init());
    document->setButtons(static_cast<CFArrayRef>(arrayOf({button.get()}).get()));

    auto once = reread(document);
    ASSERT_TRUE(once);
    auto twice = reread(once);
    ASSERT_TRUE(twice);
    const CGFloat* first = CGColorGetComponents(buttonAt(once, 0)->p_backgroundCGColor());
    const CGFloat* second = CGColorGetComponents(buttonAt(twice, 0)->p_backgroundCGColor());
    const CGFloat original[4] = {0.5, 0.3, 0.9, 0.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(first[i], original[i], 1.0 / 255) << i;
        EXPECT_EQ(second[i], first[i]) << i;
    }
}

TEST(CodeWindowFile, WritesThroughAFreshFileAndReadsItBack)
{
    const auto folder = std::filesystem::temp_directory_path() / ("cw-file-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "match.CWcode2WQ").string();
    auto document = adopt(CWDocument::init());
    document->setDefaultLeadTime(2);
    ASSERT_TRUE(CWCodeWindowFileWriteContents(adopt(document->saveToData()), path));

    auto back = adopt(CWDocument::initWithData(adopt(CWCodeWindowFileCopyContents(path))));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->defaultLeadTime(), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------- stored values

CFRef<CWDocument*> readCrafted(RawObject* adoptedRoot)
{
    auto root = adopt(adoptedRoot);
    return adopt(CWDocument::initWithData(fileOf(root)));
}

CFRef<CWButton*> readCraftedButton(std::initializer_list<RawObject::Entry> entries)
{
    auto button = adopt(RawObject::make("CWButton", entries));
    auto document = readCrafted(RawObject::make("CWDocument", {{"m_buttons", arrayOf({button.get()})}}));
    if (!document || CFArrayGetCount(document->buttons()) != 1)
        return {};
    return CFRef<CWButton*>::retain(const_cast<CWButton*>(buttonAt(document, 0)));
}

TEST(CodeWindowFile, StoredButtonValuesOutOfRangeReadAsDefaults)
{
    struct Case {
        const char* name;
        RawObject::Entry entry;
        bool (*holds)(const CWButton*);
    };
    const Case cases[] = {
        {"opacity above 1", {"m_buttonOpacity", real(1.7)}, [](const CWButton* b) { return b->p_opacity() == 1; }},
        {"opacity below 0", {"m_buttonOpacity", real(-0.2)}, [](const CWButton* b) { return b->p_opacity() == 0; }},
        {"type 4", {"m_codeButtonType", integer(4)}, [](const CWButton* b) { return b->p_codeButtonType() == CWButtonType_Inactive; }},
        {"type 7", {"m_codeButtonType", integer(7)}, [](const CWButton* b) { return b->p_codeButtonType() == CWButtonType_Inactive; }},
        {"action type 2", {"m_actionType", integer(2)}, [](const CWButton* b) { return b->p_actionType() == CWActionType_NonTogglable; }},
        {"no border by the older flag", {"m_hasBorder", boolean(false)}, [](const CWButton* b) { return b->p_borderWidth() == 0; }},
        {"neither border key", {"m_showTitle", boolean(true)}, [](const CWButton* b) { return b->p_borderWidth() == 1; }},
        {"no primary name", {"m_showTitle", boolean(true)}, [](const CWButton* b) -> bool { return CFEqual(b->p_primaryName(), CFSTR("")); }},
        {"colour without alpha", {"m_backgroundColor.cw", dictionaryOf({{"r", real(1)}, {"g", real(0)}, {"b", real(0)}})},
         [](const CWButton* b) { return CGColorGetComponents(b->p_backgroundCGColor())[0] == CGFloat(0.84f); }},
        {"renames URL of the web", {"m_autoloadRenamesURL", CFRef<CFTypeRef>::retain(CFSTR("https://example.org/a.csv"))},
         [](const CWButton* b) { return b->p_autoloadRenamesURL() == nullptr; }},
    };
    for (const Case& c : cases) {
        auto button = readCraftedButton({c.entry});
        ASSERT_TRUE(button) << c.name;
        EXPECT_TRUE(c.holds(button)) << c.name;
    }
}

TEST(CodeWindowFile, AButtonOfAnOlderFileGetsAnEmptyScriptOfItsOwn)
{
    auto button = readCraftedButton({{"m_primaryName", CFRef<CFTypeRef>::retain(CFSTR("Shot"))}});
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->p_scriptData()->script_code().empty());
    EXPECT_FALSE(button->p_scriptData()->script_regular_expression());
    EXPECT_TRUE(sameText(button->p_scriptData()->script_title(), CFSTR("Shot")));
    EXPECT_EQ(button->p_scriptData()->code_button(), button.get());
}

TEST(CodeWindowFile, StoredDocumentValuesOutOfRangeReadAsDefaults)
{
    auto document = readCrafted(RawObject::make(
        "CWDocument", {{"m_linkVisibilityMode", integer(5)}, {"m_windowOpacity", real(-1)}, {"m_defaultLeadTime", real(-3)}}));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->linkVisibility(), CWLinkVisibility_Below);
    EXPECT_EQ(document->windowOpacity(), 0);
    EXPECT_EQ(document->defaultLeadTime(), 0);
    EXPECT_TRUE(CGColorEqualToColor(document->backgroundColor(), adopt(CWCGColorCreateWithRGBA(1, 1, 1, 1))));
    EXPECT_EQ(document->backgroundImageFillType(), CWImageFillType_Fit);
}

TEST(CodeWindowFile, LinksToButtonsOutsideTheDocumentAreDropped)
{
    auto inside = adopt(RawObject::make("CWButton", {}));
    auto outside = adopt(RawObject::make("CWButton", {}));
    auto kept = adopt(RawObject::make("CWLink", {{"m_fromButton", CFRef<CFTypeRef>::retain(inside.get())},
                                                 {"m_toButton", CFRef<CFTypeRef>::retain(inside.get())}}));
    auto stray = adopt(RawObject::make("CWLink", {{"m_fromButton", CFRef<CFTypeRef>::retain(inside.get())},
                                                  {"m_toButton", CFRef<CFTypeRef>::retain(outside.get())}}));
    auto halfMade = adopt(RawObject::make("CWLink", {{"m_fromButton", CFRef<CFTypeRef>::retain(inside.get())}}));
    auto document = readCrafted(RawObject::make(
        "CWDocument", {{"m_buttons", arrayOf({inside.get()})}, {"m_links", arrayOf({kept.get(), stray.get(), halfMade.get()})}}));
    ASSERT_TRUE(document);
    ASSERT_EQ(CFArrayGetCount(document->links()), 1);
    EXPECT_EQ(static_cast<const CWLink*>(CFArrayGetValueAtIndex(document->links(), 0))->toButton(), buttonAt(document, 0));
}

// The file of a document listing one button the given number of times; the archive is edited
// after writing, since the archiver writes no such archive.
CFRef<CFDataRef> fileListingOneButton(CFIndex times)
{
    auto button = adopt(RawObject::make("CWButton", {}));
    auto document = adopt(RawObject::make("CWDocument", {{"m_buttons", arrayOf({button.get()})}}));
    auto archive = adopt(CWCodeWindowFileCopyArchive(fileOf(document)));
    auto plist = adopt(static_cast<CFMutableDictionaryRef>(const_cast<void*>(
        CFPropertyListCreateWithData(nullptr, archive, kCFPropertyListMutableContainers, nullptr, nullptr))));
    auto* objects = static_cast<CFArrayRef>(CFDictionaryGetValue(plist, CFSTR("$objects")));
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i) {
        auto* entry = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFArrayGetValueAtIndex(objects, i)));
        auto* list = CFGetTypeID(entry) == CFDictionaryGetTypeID()
                         ? static_cast<CFArrayRef>(CFDictionaryGetValue(entry, CFSTR("NS.objects")))
                         : nullptr;
        if (!list)
            continue;
        std::vector<const void*> repeated(static_cast<std::size_t>(times), CFArrayGetValueAtIndex(list, 0));
        CFDictionarySetValue(entry, CFSTR("NS.objects"),
                             adopt(CFArrayCreate(nullptr, repeated.data(), times, &kCFTypeArrayCallBacks)).get());
    }
    auto edited = adopt(CFPropertyListCreateData(nullptr, plist, kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    return adopt(CWCodeWindowFileCreateData(edited));
}

// A button listed again is the same button: read once. A file that lists one button 99,000 times
// stands for a far larger document and is refused.
TEST(CodeWindowFile, RepeatedButtonsAreReadOnceAndManyRepeatsAreRefused)
{
    auto twice = adopt(CWDocument::initWithData(fileListingOneButton(2)));
    ASSERT_TRUE(twice);
    EXPECT_EQ(CFArrayGetCount(twice->buttons()), 1);
    EXPECT_FALSE(adopt(CWDocument::initWithData(fileListingOneButton(99000))));
}

// As many buttons, each with every field set, and links as the largest code windows hold.
TEST(CodeWindowFile, ALargeCodeWindowRoundTrips)
{
    constexpr CFIndex kButtons = 1000;
    auto buttons = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    auto links = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFIndex i = 0; i < kButtons; ++i) {
        auto name = adopt(CFStringCreateWithUTF8("Button " + std::to_string(i)));
        CFArrayAppendValue(buttons, customButton(name).get());
    }
    for (CFIndex i = 0; i < kButtons; ++i)
        for (CFIndex step : {1, 7}) {
            auto link = adopt(CWLink::init());
            link->setFromButton(static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(buttons, i))));
            link->setToButton(
                static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(buttons, (i + step) % kButtons))));
            CFArrayAppendValue(links, link.get());
        }
    auto document = adopt(CWDocument::init());
    document->setButtons(buttons);
    document->setLinks(links);

    auto back = reread(document);
    ASSERT_TRUE(back);
    ASSERT_EQ(CFArrayGetCount(back->buttons()), kButtons);
    ASSERT_EQ(CFArrayGetCount(back->links()), 2 * kButtons);
    expectSameButton(buttonAt(back, kButtons - 1), static_cast<const CWButton*>(CFArrayGetValueAtIndex(buttons, kButtons - 1)));
    auto* last = static_cast<const CWLink*>(CFArrayGetValueAtIndex(back->links(), 2 * kButtons - 1));
    EXPECT_EQ(last->fromButton(), buttonAt(back, kButtons - 1));
    EXPECT_EQ(last->toButton(), buttonAt(back, 6));
}

// ---------------------------------------------------------------- damaged files

std::string bytesOf(CFDataRef data)
{
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), std::size_t(CFDataGetLength(data)));
}

CFRef<CFDataRef> dataOf(const std::string& bytes)
{
    return adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size())));
}

void putBigEndian(std::string& bytes, std::size_t at, UInt32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

TEST(CodeWindowFile, DamagedFilesAreRefused)
{
    auto document = adopt(CWDocument::init());
    document->setButtons(static_cast<CFArrayRef>(arrayOf({customButton(CFSTR("X")).get()}).get()));
    const std::string good = bytesOf(adopt(document->saveToData()));
    const UInt32 length = UInt32(CFDataGetLength(adopt(CWCodeWindowFileCopyArchive(dataOf(good)))));

    auto changed = [&](auto edit) {
        std::string bytes = good;
        edit(bytes);
        return bytes;
    };
    auto hostileRoot = [](RawObject* adoptedRoot) { return bytesOf(fileOf(adopt(adoptedRoot))); };
    std::vector<const void*> repeated(kKeyedArchiveMaxObjects + 1, CFSTR("x"));
    auto tooMany = CFRef<CFTypeRef>::adopt(CFArrayCreate(nullptr, repeated.data(), CFIndex(repeated.size()), &kCFTypeArrayCallBacks));
    auto pixels = CFRef<CFTypeRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("\x78\x9c\x03\x00\x00\x00\x00\x01"), 8));
    auto image = [&](SInt64 width, SInt64 height) {
        return hostileRoot(RawObject::make(
            "CWDocument", {{"m_backgroundImage", dictionaryOf({{"data", pixels}, {"width", integer(width)}, {"height", integer(height)}})}}));
    };

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, kCodeWindowFileHeaderBytes)},
        {"bad magic", changed([](std::string& b) { b[0] = 'X'; })},
        {"other version", changed([](std::string& b) { putBigEndian(b, 8, 2); })},
        {"length too big", changed([](std::string& b) { putBigEndian(b, 12, UInt32(kCodeWindowArchiveMaxBytes) + 1); })},
        {"length zero", changed([](std::string& b) { putBigEndian(b, 12, 0); })},
        {"length one short", changed([&](std::string& b) { putBigEndian(b, 12, length - 1); })},
        {"length one long", changed([&](std::string& b) { putBigEndian(b, 12, length + 1); })},
        {"trailing bytes", good + "x"},
        {"truncated stream", good.substr(0, good.size() - 5)},
        {"flipped stream byte", changed([](std::string& b) { b[b.size() / 2] ^= 0x5A; })},
        {"root of a foreign class", hostileRoot(RawObject::make("NSEvent", {}))},
        {"button of a foreign class", hostileRoot(RawObject::make("CWDocument", {{"m_buttons", arrayOf({adopt(RawObject::make("Shell", {})).get()})}}))},
        {"damaged list", hostileRoot(RawObject::make("CWDocument", {{"m_links", object(RawObject::make("NSArray", {}))}}))},
        {"list above the object count", hostileRoot(RawObject::make("CWDocument", {{"m_links", tooMany}}))},
        {"image wider than allowed", image(SInt64(kCGImageMaxSide) + 1, 1)},
        {"image of more pixels than allowed", image(SInt64(kCGImageMaxSide), SInt64(kCGImageMaxSide))},
        {"image pixels of the wrong length", image(3, 2)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(adopt(CWDocument::initWithData(dataOf(bytes)))) << name;
}

}  // namespace
