// Atom containers of exporter settings: finding and changing single settings, copying a subtree,
// the texts of codes and atoms, and refusing malformed containers.
#include "moviemaking/export/atoms.h"

#include <gtest/gtest.h>

namespace {

constexpr QTAtomType code(const char (&text)[5])
{
    return (UInt32(UInt8(text[0])) << 24) | (UInt32(UInt8(text[1])) << 16) | (UInt32(UInt8(text[2])) << 8) | UInt8(text[3]);
}

// 'vide' (4 bytes), then 'save' holding 'fast' (one byte 1) and 'hint' with two children.
QTAtomContainer exporterSettings()
{
    QTAtomContainer settings;
    settings.insertChild(kParentAtomIsContainer, code("vide"), 1, std::vector<UInt8>{0, 0, 0, 1});
    QTAtom save = settings.insertChild(kParentAtomIsContainer, code("save"), 1, std::nullopt);
    settings.insertChild(save, code("fast"), 1, std::vector<UInt8>{1});
    QTAtom hint = settings.insertChild(save, code("hint"), 1, std::nullopt);
    settings.insertChild(hint, code("mtu "), 1, std::vector<UInt8>{0x05, 0xDC});
    settings.insertChild(hint, code("name"), 1, std::vector<UInt8>{3, 'a', 'b', 'c'});
    return settings;
}

TEST(Atoms, FastStartIsFoundAndSwitchedOffInTheContainerItself)
{
    QTAtomContainer settings = exporterSettings();
    auto wrapper = AtomContainer_WX::withQTAtomContainer(&settings);
    ASSERT_EQ(wrapper->count(), 2u);
    ASSERT_TRUE(wrapper->get_fast());
    EXPECT_EQ(wrapper->get_fast()->data(), std::vector<UInt8>{1});
    EXPECT_EQ(wrapper->get_hint()->count(), 2u);

    EXPECT_TRUE(wrapper->set_data_for_type({0}, "fast"));
    EXPECT_FALSE(wrapper->set_data_for_type({0}, "none"));
    auto reread = QTAtomContainer::fromBytes(settings.bytes().data(), settings.bytes().size());
    ASSERT_TRUE(reread);
    EXPECT_EQ(AtomContainer_WX::withQTAtomContainer(&*reread)->get_fast()->data(), std::vector<UInt8>{0});

    QTAtomContainer withoutSave;
    withoutSave.insertChild(kParentAtomIsContainer, code("fast"), 1, std::vector<UInt8>{1});
    auto bare = AtomContainer_WX::withQTAtomContainer(&withoutSave);
    EXPECT_FALSE(bare->get_fast());
    EXPECT_FALSE(bare->get_hint());
}

TEST(Atoms, DataOfAnotherLengthKeepsTheTreeWhole)
{
    QTAtomContainer settings = exporterSettings();
    auto wrapper = AtomContainer_WX::withQTAtomContainer(&settings);
    const std::vector<UInt8> longer(300, 7);
    ASSERT_TRUE(wrapper->set_data_for_type(longer, "vide"));
    auto reread = QTAtomContainer::fromBytes(settings.bytes().data(), settings.bytes().size());
    ASSERT_TRUE(reread);
    auto again = AtomContainer_WX::withQTAtomContainer(&*reread);
    EXPECT_EQ(again->objectAtIndex(0)->data(), longer);
    EXPECT_EQ(again->get_fast()->data(), std::vector<UInt8>{1});
    EXPECT_EQ(again->get_hint()->objectAtIndex(0)->data(), (std::vector<UInt8>{0x05, 0xDC}));
    EXPECT_FALSE(again->get_hint()->set_data({1}));   // a parent holds no data
}

TEST(Atoms, HintCopyIsAContainerOfItsOwn)
{
    QTAtomContainer settings = exporterSettings();
    auto bytes = AtomContainer_WX::withQTAtomContainer(&settings)->get_hint()->atom_data();
    ASSERT_TRUE(bytes);
    auto copy = QTAtomContainer::fromBytes(bytes->data(), bytes->size());
    ASSERT_TRUE(copy);
    auto wrapper = AtomContainer_WX::withQTAtomContainer(&*copy);
    ASSERT_EQ(wrapper->count(), 1u);
    EXPECT_EQ(wrapper->objectAtIndex(0)->type(), "hint");
    EXPECT_EQ(wrapper->objectAtIndex(0)->count(), 2u);
    EXPECT_FALSE(wrapper->get_fast());
}

TEST(Atoms, TextsOfCodesAtomsAndPaths)
{
    const std::pair<UInt32, const char*> codes[] = {
        {code("save"), "save"}, {1, "$00$00$00$01"}, {0x7F202041, "$7f  A"}, {0, ""}, {0xFF616263, "$ffabc"}};
    for (const auto& [value, text] : codes)
        EXPECT_EQ(OSTypeToNSString(value), text);
    const UInt8 empty[] = {0};
    EXPECT_EQ(PStringToNSString(empty), "**NO NAME**");

    QTAtomContainer settings = exporterSettings();
    auto wrapper = AtomContainer_WX::withQTAtomContainer(&settings);
    auto hint = wrapper->get_hint();
    EXPECT_EQ(hint->value(), "Children: 2");
    EXPECT_EQ(hint->size(), "-");
    EXPECT_EQ(hint->objectAtIndex(1)->value(), " 'abc' <03616263>");
    EXPECT_EQ(wrapper->objectAtIndex(0)->value(), " 1 <00000001>");
    EXPECT_EQ(wrapper->objectAtIndex(0)->size(), "4");
    EXPECT_EQ(wrapper->print(),
              " Type:vide Size:4 Value: 1 <00000001>\n"
              " Type:save Size:- Value:Children: 2\n"
              "      Type:fast Size:1 Value:<01>\n"
              "      Type:hint Size:- Value:Children: 2\n"
              "           Type:mtu  Size:2 Value:<05dc>\n"
              "           Type:name Size:4 Value: 'abc' <03616263>\n");

    struct Case {
        const char* receiver;
        const char* path;
        bool child;
    };
    const Case paths[] = {
        {"/A/b/c", "/a/B", true}, {"/a", "/a/B", false}, {"/a/b", "/a/b/", true},
        {"/a/bc", "/a/b", false}, {"/a/./b/../b/c", "/a/b", true}, {"/a/b", "", false},
    };
    for (const auto& c : paths)
        EXPECT_EQ(isChildOf(c.receiver, c.path), c.child) << c.receiver << " in " << c.path;
}

TEST(Atoms, MalformedContainersAreRefused)
{
    const std::vector<UInt8> good = exporterSettings().bytes();
    ASSERT_TRUE(QTAtomContainer::fromBytes(good.data(), good.size()));
    // Offsets: container header 0, root 12, 'vide' 32 (size 24), 'save' 56.
    auto patched = [&](std::size_t at, std::vector<UInt8> value) {
        std::vector<UInt8> bytes = good;
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    const std::vector<std::vector<UInt8>> bad = {
        {good.begin(), good.end() - 1},           // truncated
        patched(32, {0, 0, 0, 0}),                // zero size
        patched(32, {0, 0, 0, 19}),               // smaller than a header
        patched(32, {0x7F, 0, 0, 0}),             // beyond the parent
        patched(12 + 14, {0, 3}),                 // more children than fill the root
        patched(12 + 14, {0, 1}),                 // fewer children than fill the root
        patched(56 + 14, {0xFF, 0xFF}),
        {},
    };
    for (std::size_t index = 0; index < bad.size(); ++index)
        EXPECT_FALSE(QTAtomContainer::fromBytes(bad[index].data(), bad[index].size())) << index;

    // Nesting deeper than any settings need.
    QTAtomContainer deep;
    QTAtom parent = kParentAtomIsContainer;
    for (int level = 0; level < 40; ++level)
        parent = deep.insertChild(parent, code("nest"), 1, std::nullopt);
    EXPECT_FALSE(QTAtomContainer::fromBytes(deep.bytes().data(), deep.bytes().size()));
}

}  // namespace
