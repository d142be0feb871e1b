// The effects of activating a button through small graphs of buttons and links, and the effects value.
#include "codewindow/coding_graph.h"
#include "platform/cf/cf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct ButtonDef {
    char id;
    CWButtonType type = CWButtonType_Code;
    CWActionType actionType = CWActionType_NonTogglable;
};

// A link end without a button.
constexpr char kNone = '-';

struct LinkDef {
    char from;
    char to;
    CWLinkType type;
};

struct GraphCase {
    const char* name;
    std::vector<ButtonDef> buttons;
    std::vector<LinkDef> links;
    char pressed = 'A';
    bool triggerExclusiveLinks = true;
    // Button ids, in any order.
    std::string activatedCode = "", deactivated = "", activatedLabels = "", activatedActions = "";
    // A failed expectation that the press reports; empty for none.
    std::string report = "";
};

void PrintTo(const GraphCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr CWButtonType Label = CWButtonType_Label;
constexpr CWButtonType Inactive = CWButtonType_Inactive;
constexpr CWButtonType Action = CWButtonType_Action;
constexpr CWActionType Toggle = CWActionType_Togglable;
constexpr CWLinkType Excl = CWLinkType_Exclusive;
constexpr CWLinkType Act = CWLinkType_Activation;
constexpr CWLinkType Deact = CWLinkType_Deactivation;

// The buttons and links of a case as real model objects. Every button has the same name, so that a
// graph keying by name would mix them up.
class Window {
public:
    explicit Window(const GraphCase& c)
        : buttons_(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks))),
          links_(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)))
    {
        for (const ButtonDef& def : c.buttons) {
            auto button = CFRef<CWButton*>::adopt(CWButton::init());
            button->setP_primaryName(CFSTR("Same"));
            button->setP_codeButtonType(def.type);
            button->setP_actionType(def.actionType);
            CFArrayAppendValue(buttons_, button.get());
            byId_[def.id] = button;
        }
        for (const LinkDef& def : c.links) {
            auto link = CFRef<CWLink*>::adopt(CWLink::init());
            link->setType(def.type);
            link->setFromButton(button(def.from));
            link->setToButton(def.to == kNone ? nullptr : button(def.to));
            CFArrayAppendValue(links_, link.get());
        }
    }

    CWButton* button(char id) const { return byId_.at(id).get(); }
    CFArrayRef buttons() const { return buttons_.get(); }
    CFArrayRef links() const { return links_.get(); }

    // The ids of the buttons of the set, sorted.
    std::string ids(const CWButtonSet& set) const
    {
        std::string ids;
        for (const auto& [id, button] : byId_)
            if (set.contains(button.get()))
                ids += id;
        EXPECT_EQ(ids.size(), set.size()) << "a button that is not in the window";
        return ids;
    }

private:
    CFRef<CFMutableArrayRef> buttons_;
    CFRef<CFMutableArrayRef> links_;
    std::map<char, CFRef<CWButton*>> byId_;
};

std::string sorted(std::string ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

const std::vector<ButtonDef> kThreeCodes{{'A'}, {'B'}, {'C'}};

const GraphCase kGraphCases[] = {
    {"CodeWithoutLinks", kThreeCodes, {}, 'A', true, "A", "", "", ""},
    {"LabelWithoutLinks", {{'L', Label}}, {}, 'L', true, "", "", "L", ""},
    {"InactiveButton", {{'I', Inactive}}, {}, 'I', true, "", "", "", "", "KQAssertNeverExecuted was executed"},
    {"ExclusiveChain", kThreeCodes, {{'A', 'B', Excl}, {'C', 'B', Excl}}, 'A', true, "A", "BC", "", ""},
    {"ExclusiveChainFromTheMiddle", kThreeCodes, {{'A', 'B', Excl}, {'C', 'B', Excl}}, 'B', true, "B", "AC", "", ""},
    {"ExclusiveLinksNotTriggered", kThreeCodes, {{'A', 'B', Excl}, {'B', 'C', Excl}}, 'A', false, "A", "", "", ""},
    {"ActivationBeatsExclusion", kThreeCodes, {{'A', 'B', Act}, {'A', 'B', Excl}}, 'A', true, "AB", "", "", ""},
    {"ActivatedButtonExcludesItsOwnGroup", kThreeCodes, {{'A', 'B', Act}, {'B', 'C', Excl}}, 'A', true, "AB", "C", "", ""},
    {"ActivationCycle", kThreeCodes, {{'A', 'B', Act}, {'B', 'C', Act}, {'C', 'A', Act}}, 'A', true, "ABC", "", "", ""},
    {"PressedButtonNotChangedByLinkBack", kThreeCodes, {{'A', 'B', Act}, {'B', 'A', Deact}}, 'A', true, "AB", "", "", ""},
    {"DeactivatedButtonNotFollowed", kThreeCodes, {{'A', 'B', Deact}, {'B', 'C', Act}}, 'A', true, "A", "B", "", ""},
    {"LinkFollowedOnlyFromItsFromButton", kThreeCodes, {{'A', 'B', Act}}, 'B', true, "B", "", "", ""},
    {"FirstDeactivationWins", kThreeCodes, {{'A', 'B', Deact}, {'A', 'C', Act}, {'C', 'B', Act}}, 'A', true, "AC", "B", "", ""},
    {"FirstActivationWins", kThreeCodes, {{'A', 'C', Act}, {'C', 'B', Act}, {'A', 'B', Deact}}, 'A', true, "ABC", "", "", ""},
    {"ExcludedAndDeactivatedOnce", kThreeCodes, {{'A', 'B', Excl}, {'A', 'B', Deact}}, 'A', true, "A", "B", "", ""},
    {"ActivationToLabel", {{'A'}, {'L', Label}}, {{'A', 'L', Act}}, 'A', true, "A", "", "L", ""},
    {"ActivationToMakeMovieAction", {{'A'}, {'M', Action}}, {{'A', 'M', Act}}, 'A', true, "A", "", "", "M"},
    {"DeactivationOfMakeMovieActionRecordsNothing", {{'A'}, {'M', Action}}, {{'A', 'M', Deact}}, 'A', true, "A", "", "", ""},
    {"DeactivationOfToggleAction", {{'A'}, {'T', Action, Toggle}}, {{'A', 'T', Deact}}, 'A', true, "A", "T", "", ""},
    {"ToggleActionExcludesCode", {{'A'}, {'T', Action, Toggle}}, {{'T', 'A', Excl}}, 'T', true, "", "A", "", "T"},
    {"LabelAndMakeMovieNeverExcluded", {{'A'}, {'L', Label}, {'M', Action}}, {{'A', 'L', Excl}, {'M', 'A', Excl}}, 'A', true, "A", "", "", ""},
    {"LinkWithoutToButtonIsSkipped", kThreeCodes, {{'A', kNone, Act}, {'A', 'B', Act}}, 'A', true, "AB", "", "", "", "linkedButton != nil"},
    {"LabelExcludesNothing", {{'A'}, {'L', Label}}, {{'L', 'A', Excl}}, 'L', true, "", "", "L", ""},
};

class CodingGraphEffects : public testing::TestWithParam<GraphCase> {
    NSAutoreleasePool pool_;
};

TEST_P(CodingGraphEffects, OfActivatingTheButton)
{
    const GraphCase& c = GetParam();
    const Window window(c);
    auto graph = CFRef<CodingGraph_XB*>::adopt(CodingGraph_XB::initWithCodeButtons_f_andLinks(window.buttons(), window.links()));
    graph->setTriggerExclusiveLinks(c.triggerExclusiveLinks);

    testing::internal::CaptureStderr();
    const CodingEffects_XB* effects = graph->f_effectsOfActivatingButton(window.button(c.pressed));
    const std::string reports = testing::internal::GetCapturedStderr();

    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(window.ids(effects->p_activatedCodeButtons()), sorted(c.activatedCode));
    EXPECT_EQ(window.ids(effects->p_deactivatedButtons()), sorted(c.deactivated));
    EXPECT_EQ(window.ids(effects->p_activatedLabelButtons()), sorted(c.activatedLabels));
    EXPECT_EQ(window.ids(effects->p_activatedActionButtons()), sorted(c.activatedActions));
    EXPECT_TRUE(effects->p_immediatelyDeactivatedButtons().empty());
    EXPECT_EQ(effects->f_hasNoEffect(), (c.activatedCode + c.deactivated + c.activatedLabels + c.activatedActions).empty());
    if (c.report.empty())
        EXPECT_EQ(reports, "");
    else
        EXPECT_NE(reports.find(c.report), std::string::npos) << reports;
}

INSTANTIATE_TEST_SUITE_P(Graphs, CodingGraphEffects, testing::ValuesIn(kGraphCases),
                         [](const testing::TestParamInfo<GraphCase>& info) { return info.param.name; });

class CodingGraph : public testing::Test {
    NSAutoreleasePool pool_;
};

TEST_F(CodingGraph, ExclusivityIsSymmetricAndTransitive)
{
    const GraphCase c{"", {{'A'}, {'B'}, {'C'}, {'D'}}, {{'A', 'B', Excl}, {'B', 'C', Excl}, {'C', 'D', Act}}, 'A', true};
    const Window window(c);
    auto graph = CFRef<CodingGraph_XB*>::adopt(CodingGraph_XB::initWithCodeButtons_f_andLinks(window.buttons(), window.links()));
    EXPECT_EQ(window.ids(*graph->f_buttonsExclusivelyLinkedToButton(window.button('A'))), "BC");
    EXPECT_EQ(window.ids(*graph->f_buttonsExclusivelyLinkedToButton(window.button('B'))), "AC");
    EXPECT_EQ(window.ids(*graph->f_buttonsExclusivelyLinkedToButton(window.button('C'))), "AB");
    EXPECT_TRUE(graph->f_buttonsExclusivelyLinkedToButton(window.button('D'))->empty());

    testing::internal::CaptureStderr();
    EXPECT_EQ(graph->f_buttonsExclusivelyLinkedToButton(nullptr), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("button != nil"), std::string::npos);
}

TEST_F(CodingGraph, LongActivationChainIsWalkedToItsEnd)
{
    constexpr int kLength = 20000;
    auto buttons = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    auto links = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    std::vector<CFRef<CWButton*>> chain;
    for (int i = 0; i < kLength; ++i) {
        chain.push_back(CFRef<CWButton*>::adopt(CWButton::init()));
        CFArrayAppendValue(buttons, chain.back().get());
        if (i == 0)
            continue;
        auto link = CFRef<CWLink*>::adopt(CWLink::init());
        link->setFromButton(chain[i - 1]);
        link->setToButton(chain[i]);
        CFArrayAppendValue(links, link.get());
    }
    auto graph = CFRef<CodingGraph_XB*>::adopt(CodingGraph_XB::initWithCodeButtons_f_andLinks(buttons, links));
    EXPECT_EQ(graph->f_effectsOfActivatingButton(chain.front())->p_activatedCodeButtons().size(), std::size_t(kLength));
}

TEST_F(CodingGraph, PlainInitialiserIsRefused)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(CodingGraph_XB::init(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Invalid initializer method called"), std::string::npos);
}

TEST_F(CodingGraph, EffectsCopiesCarryTheirDocumentedShare)
{
    auto button = CFRef<CWButton*>::adopt(CWButton::init());
    auto effects = CFRef<MutableCodingEffects_XB*>::adopt(MutableCodingEffects_XB::init());
    auto label = CFRef<KQInstanceLabel*>::adopt(KQInstanceLabel::initWithName_group(CFSTR("Goal"), CFSTR("Result")));
    effects->addedLabelsByButton()[CFRef<CWButton*>::retain(button)] = label;
    EXPECT_TRUE(effects->f_hasNoEffect()) << "label maps do not count as an effect";

    CWButtonSetAdd(effects->p_mutableActivatedCodeButtons(), button);
    effects->setP_cutLagTimesShort(true);
    auto identifier = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("id")));
    effects->setP_labelIdentifier(identifier);
    CFStringAppend(identifier, CFSTR("-changed"));
    EXPECT_TRUE(CFEqual(effects->p_labelIdentifier(), CFSTR("id")));

    auto frozen = CFRef<CodingEffects_XB*>::adopt(effects->copy());
    EXPECT_NE(frozen.get(), effects.get());
    EXPECT_TRUE(frozen->p_activatedCodeButtons().contains(button.get()));
    EXPECT_TRUE(frozen->p_cutLagTimesShort());
    EXPECT_TRUE(CFEqual(frozen->p_labelIdentifier(), CFSTR("id")));
    EXPECT_TRUE(frozen->addedLabelsByButton().empty());
    auto again = CFRef<CodingEffects_XB*>::adopt(frozen->copy());
    EXPECT_EQ(again.get(), frozen.get());

    const CodingEffects_XB* rebuilt = CodingEffects_XB::f_effectsWithEffects(effects);
    EXPECT_TRUE(rebuilt->p_activatedCodeButtons().contains(button.get()));
    EXPECT_EQ(rebuilt->addedLabelsByButton().at(button).get(), label.get());
    EXPECT_FALSE(rebuilt->p_cutLagTimesShort());
    EXPECT_EQ(rebuilt->p_labelIdentifier(), nullptr);
    EXPECT_TRUE(CodingEffects_XB::f_effectsWithEffects(nullptr)->f_hasNoEffect());
}

}  // namespace
