// The button area's outward link operations on a shown code window: which links are valid, which
// exist, creating and removing links as undo steps of the document, and a proposed link.
#include "codewindow/shown_code_window.h"

#include <algorithm>

namespace {

class CodeAreaLinks : public ShownCodeWindow {
protected:
    CodeAreaLinks()
    {
        codeA = addButton(CFSTR("A"), CWButtonType_Code, CGRectMake(10, 10, 60, 30));
        codeB = addButton(CFSTR("B"), CWButtonType_Code, CGRectMake(100, 10, 60, 30));
        label = addButton(CFSTR("L"), CWButtonType_Label, CGRectMake(10, 100, 60, 30));
        inactive = addButton(CFSTR("I"), CWButtonType_Inactive, CGRectMake(100, 100, 60, 30));
        unshown = CFRef<CWButton*>::adopt(CWButton::init());
    }
    static CFRef<CWLink*> proposal(CWButton* from, CWButton* to, CWLinkType type)
    {
        auto link = CFRef<CWLink*>::adopt(CWLink::init());
        link->setFromButton(from);
        link->setToButton(to);
        link->setType(type);
        return link;
    }

public:
    CWButton* codeA = nullptr;
    CWButton* codeB = nullptr;
    CWButton* label = nullptr;
    CWButton* inactive = nullptr;
    CFRef<CWButton*> unshown;
};

TEST_F(CodeAreaLinks, ValidityFollowsTheLinkRules)
{
    addLink(codeA, codeB, CWLinkType_Exclusive);
    addLink(label, codeA, CWLinkType_Activation);
    struct Case {
        const char* what;
        CWButton* CodeAreaLinks::*from;
        CWButton* CodeAreaLinks::*to;
        CWLinkType type;
        bool valid;
    };
    const Case cases[] = {
        {"a button to itself", &CodeAreaLinks::codeA, &CodeAreaLinks::codeA, CWLinkType_Activation, false},
        {"to an inactive button", &CodeAreaLinks::codeA, &CodeAreaLinks::inactive, CWLinkType_Activation, false},
        {"no link yet", &CodeAreaLinks::codeB, &CodeAreaLinks::label, CWLinkType_Deactivation, true},
        {"a second link between two code buttons", &CodeAreaLinks::codeA, &CodeAreaLinks::codeB,
         CWLinkType_Activation, false},
        {"the exclusive link again, stored the other way", &CodeAreaLinks::codeB, &CodeAreaLinks::codeA,
         CWLinkType_Exclusive, false},
        {"exclusive beside an activation of a label and a code", &CodeAreaLinks::label, &CodeAreaLinks::codeA,
         CWLinkType_Exclusive, true},
        {"two directed links of a label and a code", &CodeAreaLinks::label, &CodeAreaLinks::codeA,
         CWLinkType_Deactivation, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(area_->f_isLinkValid(proposal(this->*c.from, this->*c.to, c.type).get()), c.valid) << c.what;

    EXPECT_FALSE(area_->f_isLinkValid(proposal(codeA, unshown.get(), CWLinkType_Activation).get())) << "unshown";
    EXPECT_FALSE(area_->f_isLinkValid(proposal(codeA, nullptr, CWLinkType_Activation).get())) << "no to-button";

    // Two links already join the label to the code button: no third.
    addLink(label, codeA, CWLinkType_Exclusive);
    EXPECT_FALSE(area_->f_isLinkValid(proposal(label, codeA, CWLinkType_Deactivation).get()));

    // Existence needs the same type, and an exclusive link counts both ways.
    EXPECT_TRUE(area_->f_doesLinkExist(proposal(codeB, codeA, CWLinkType_Exclusive).get()));
    EXPECT_FALSE(area_->f_doesLinkExist(proposal(codeA, codeB, CWLinkType_Activation).get()));
    EXPECT_FALSE(area_->f_doesLinkExist(proposal(codeA, label, CWLinkType_Activation).get()));
}

TEST_F(CodeAreaLinks, CreatingAndRemovingAreEachOneUndoStep)
{
    startUndoCounting();
    auto link = proposal(codeA, codeB, CWLinkType_Activation);
    area_->f_createLink(link.get());
    ASSERT_EQ(document_->countOfP_codeButtonLinks(), 1u);
    EXPECT_EQ(document_->objectInP_codeButtonLinksAtIndex(0), link.get());
    EXPECT_TRUE(area_->f_doesLinkExist(link.get()));

    undo()->undo();
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 0u);
    EXPECT_FALSE(undo()->canUndo());
    undo()->redo();
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 1u);

    area_->f_removeLink(link.get());
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 0u);
    undo()->undo();
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 1u);

    // An invalid link is refused and adds nothing.
    area_->f_createLink(proposal(codeA, codeA, CWLinkType_Activation).get());
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 1u);
}

TEST_F(CodeAreaLinks, AProposedLinkLeavesNoTrace)
{
    select({codeB});
    auto link = proposal(codeA, label, CWLinkType_Activation);
    area_->f_highlightProposedLink(link.get());
    EXPECT_TRUE(area_->prv_cellForObject(label)->isHighlighted());
    EXPECT_NE(area_->tempVar(TEMP_VAR_PROPOSED_NEW_LINK_CELL), nullptr);
    EXPECT_TRUE(area_->tempVarIsTrue(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB));

    area_->f_highlightProposedLink(nullptr);
    EXPECT_FALSE(area_->prv_cellForObject(label)->isHighlighted());
    EXPECT_TRUE(area_->prv_cellForObject(codeB)->isHighlighted());
    EXPECT_EQ(area_->tempVar(TEMP_VAR_PROPOSED_NEW_LINK_CELL), nullptr);
    EXPECT_FALSE(area_->tempVarIsTrue(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB));
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 0u);
}

TEST_F(CodeAreaLinks, HighlightingLinksOfATypeRestoresTheFormerHighlighter)
{
    area_->setP_highlighter(nullptr);   // no link mode: the other links are left out
    auto activation = addLink(codeA, codeB, CWLinkType_Activation);
    auto exclusive = addLink(label, codeA, CWLinkType_Exclusive);
    const void* highlighted = codeA;
    const auto buttons = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &highlighted, 1, &kCFTypeArrayCallBacks));
    area_->f_highlightLinksOfType_forButtons(CWLinkType_Activation, buttons.get());
    const CFRef<CFArrayRef> order = area_->prv_orderedObjectsWithHighlightMarker();
    const auto& values = order->values();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), activation);
    EXPECT_EQ(std::find(values.begin(), values.end(), exclusive), values.end());

    area_->f_stopHighlightingLinks();
    EXPECT_EQ(area_->p_highlighter(), nullptr);
    EXPECT_EQ(area_->tempVar(TEMP_VAR_REMEMBERED_HIGHLIGHTER), nullptr);
}

TEST_F(CodeAreaLinks, OtherButtonsAreTheUnselectedOnes)
{
    select({codeA, codeB, label, inactive});
    EXPECT_EQ(CFArrayGetCount(area_->f_allOtherCodeButtons().get()), 0);
    select({codeA});
    EXPECT_EQ(CFArrayGetCount(area_->f_allOtherCodeButtons().get()), 3);
}

}  // namespace
