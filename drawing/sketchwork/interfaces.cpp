#include "drawing/sketchwork/interfaces.h"

bool ZBInterface::isOrExtends(const ZBInterface* other) const
{
    if (this == other)
        return true;
    for (const ZBInterface* base : extends)
        if (base && base->isOrExtends(other))
            return true;
    return false;
}

namespace sketchwork {

const ZBInterface kZBProtoObjectInterface{"ZBProtoObjectInterface", {}};
const ZBInterface kZBNestedObjectInterface{"ZBNestedObjectInterface", {}};
const ZBInterface kZBHolderInterface{"ZBHolderInterface", {}};
const ZBInterface kZBFramedContainerInterface{"ZBFramedContainerInterface", {&kZBHolderInterface, &kZBNestedObjectInterface}};
const ZBInterface kZBSortableItemInterface{"ZBSortableItemInterface", {}};
const ZBInterface kZBSortMasterInterface{"ZBSortMasterInterface", {}};
const ZBInterface kZBLayerObject{"ZBLayerObject", {}};
const ZBInterface kZBLineVectorInterface{"ZBLineVectorInterface", {}};
const ZBInterface kZBVisualFramedObjectDelegate{"ZBVisualFramedObjectDelegate", {}};
const ZBInterface kZBInPlaceTextEditableObjectInterface{"ZBInPlaceTextEditableObjectInterface", {}};
const ZBInterface kZBCursorHandlerInterface{"ZBCursorHandlerInterface", {}};

namespace {

const ZBInterface kFramedObjectInterface{"ZBFramedObjectInterface", {&kZBProtoObjectInterface, &kZBNestedObjectInterface}};
const ZBInterface kMovableObjectInterface{"ZBMovableObjectInterface", {}};
const ZBInterface kAnimatedVisibleInterface{"ZBAnimatedVisibleInterface", {}};
const ZBInterface kHeldObjectInterface{"ZBHeldObjectInterface", {}};
const ZBInterface kDurationalInterface{"ZBDurationalInterface", {}};
const ZBInterface kDataContainer{"ZBDataContainer", {}};
const ZBInterface kFormBackgroundInterface{"ZBFormBackgroundInterface", {}};
const ZBInterface kFormCountdownTimerInterface{"ZBFormCountdownTimerInterface", {}};
const ZBInterface kDocumentProtectionInterface{"ZBDocumentProtectionInterface", {}};
const ZBInterface kGridVisibilityInterface{"ZBGridVisibilityInterface", {}};
const ZBInterface kSelectableObjectInterface{"ZBSelectableObjectInterface", {}};
const ZBInterface kHighlightableObjectInterface{"ZBHighlightableObjectInterface", {}};
const ZBInterface kCodingObjectInterface{"ZBCodingObjectInterface", {}};
const ZBInterface kVisualCodingObjectInterface{"ZBVisualCodingObjectInterface", {}};
const ZBInterface kRefreshTimerInterface{"ZBRefreshTimerInterface", {}};
const ZBInterface kFillObjectInterface{"ZBFillObjectInterface", {}};
const ZBInterface kBevelInterface{"ZBBevelInterface", {}};
const ZBInterface kStrokeObjectInterface{"ZBStrokeObjectInterface", {}};
const ZBInterface kShapeObjectInterface{"ZBShapeObjectInterface", {}};
const ZBInterface kAutopopulateInterface{"ZBAutopopulateInterface", {}};
const ZBInterface kCodeNameInterface{"ZBCodeNameInterface", {}};
const ZBInterface kCodeNotesInterface{"ZBCodeNotesInterface", {}};
const ZBInterface kTextInterface{"ZBTextInterface", {}};
const ZBInterface kTextAttributesInterface{"ZBTextAttributesInterface", {}};
const ZBInterface kPopupTagsHolderInterface{"ZBPopupTagsHolderInterface", {}};
const ZBInterface kMarginHolderInterface{"ZBMarginHolderInterface", {}};
const ZBInterface kAutoCollapsingInterface{"ZBAutoCollapsingInterface", {}};
const ZBInterface kTimelineInstanceInterface{"ZBTimelineInstanceInterface", {}};
const ZBInterface kTimelineInstanceNudgeInterface{"ZBTimelineInstanceNudgeInterface", {}};
const ZBInterface kStyleContainerInterface{"ZBStyleContainerInterface", {}};
const ZBInterface kMovieAttributesInterface{"ZBMovieAttributesInterface", {}};
const ZBInterface kCopyPasteDuplicateInteface{"ZBCopyPasteDuplicateInteface", {}};
const ZBInterface kLineEndingsInterface{"ZBLineEndingsInterface", {}};
const ZBInterface kSplineInterface{"ZBSplineInterface", {}};
const ZBInterface kGenericColorInterface{"ZBGenericColorInterface", {}};
const ZBInterface kGenericFontInterface{"ZBGenericFontInterface", {}};
const ZBInterface kStreamingOutputInterface{"ZBStreamingOutputInterface", {}};

}  // namespace
}  // namespace sketchwork

ZBInterfaceRef ZBFramedObjectInterfaceRef(void) { return &sketchwork::kFramedObjectInterface; }
ZBInterfaceRef ZBMovableObjectInterfaceRef(void) { return &sketchwork::kMovableObjectInterface; }
ZBInterfaceRef ZBAnimatedVisibleInterfaceRef(void) { return &sketchwork::kAnimatedVisibleInterface; }
ZBInterfaceRef ZBHeldObjectInterfaceRef(void) { return &sketchwork::kHeldObjectInterface; }
ZBInterfaceRef ZBDurationalInterfaceRef(void) { return &sketchwork::kDurationalInterface; }
ZBInterfaceRef ZBDataContainerRef(void) { return &sketchwork::kDataContainer; }
ZBInterfaceRef ZBFormBackgroundInterfaceRef(void) { return &sketchwork::kFormBackgroundInterface; }
ZBInterfaceRef ZBFormCountdownTimerInterfaceRef(void) { return &sketchwork::kFormCountdownTimerInterface; }
ZBInterfaceRef ZBDocumentProtectionInterfaceRef(void) { return &sketchwork::kDocumentProtectionInterface; }
ZBInterfaceRef ZBGridVisibilityInterfaceRef(void) { return &sketchwork::kGridVisibilityInterface; }
ZBInterfaceRef ZBSelectableObjectInterfaceRef(void) { return &sketchwork::kSelectableObjectInterface; }
ZBInterfaceRef ZBHighlightableObjectInterfaceRef(void) { return &sketchwork::kHighlightableObjectInterface; }
ZBInterfaceRef ZBCodingObjectInterfaceRef(void) { return &sketchwork::kCodingObjectInterface; }
ZBInterfaceRef ZBVisualCodingObjectInterfaceRef(void) { return &sketchwork::kVisualCodingObjectInterface; }
ZBInterfaceRef ZBRefreshTimerInterfaceRef(void) { return &sketchwork::kRefreshTimerInterface; }
ZBInterfaceRef ZBFillObjectInterfaceRef(void) { return &sketchwork::kFillObjectInterface; }
ZBInterfaceRef ZBBevelInterfaceRef(void) { return &sketchwork::kBevelInterface; }
ZBInterfaceRef ZBStrokeObjectInterfaceRef(void) { return &sketchwork::kStrokeObjectInterface; }
ZBInterfaceRef ZBShapeObjectInterfaceRef(void) { return &sketchwork::kShapeObjectInterface; }
ZBInterfaceRef ZBAutopopulateInterfaceRef(void) { return &sketchwork::kAutopopulateInterface; }
ZBInterfaceRef ZBCodeNameInterfaceRef(void) { return &sketchwork::kCodeNameInterface; }
ZBInterfaceRef ZBCodeNotesInterfaceRef(void) { return &sketchwork::kCodeNotesInterface; }
ZBInterfaceRef ZBTextInterfaceRef(void) { return &sketchwork::kTextInterface; }
ZBInterfaceRef ZBTextAttributesInterfaceRef(void) { return &sketchwork::kTextAttributesInterface; }
ZBInterfaceRef ZBPopupTagsHolderInterfaceRef(void) { return &sketchwork::kPopupTagsHolderInterface; }
ZBInterfaceRef ZBMarginHolderInterfaceRef(void) { return &sketchwork::kMarginHolderInterface; }
ZBInterfaceRef ZBAutoCollapsingInterfaceRef(void) { return &sketchwork::kAutoCollapsingInterface; }
ZBInterfaceRef ZBTimelineInstanceInterfaceRef(void) { return &sketchwork::kTimelineInstanceInterface; }
ZBInterfaceRef ZBTimelineInstanceNudgeInterfaceRef(void) { return &sketchwork::kTimelineInstanceNudgeInterface; }
ZBInterfaceRef ZBStyleContainerInterfaceRef(void) { return &sketchwork::kStyleContainerInterface; }
ZBInterfaceRef ZBMovieAttributesInterfaceRef(void) { return &sketchwork::kMovieAttributesInterface; }
ZBInterfaceRef ZBCopyPasteDuplicateIntefaceRef(void) { return &sketchwork::kCopyPasteDuplicateInteface; }
ZBInterfaceRef ZBLineEndingsInterfaceRef(void) { return &sketchwork::kLineEndingsInterface; }
ZBInterfaceRef ZBSplineInterfaceRef(void) { return &sketchwork::kSplineInterface; }
ZBInterfaceRef ZBGenericColorInterfaceRef(void) { return &sketchwork::kGenericColorInterface; }
ZBInterfaceRef ZBGenericFontInterfaceRef(void) { return &sketchwork::kGenericFontInterface; }
ZBInterfaceRef ZBStreamingOutputInterfaceRef(void) { return &sketchwork::kStreamingOutputInterface; }

bool ZBQueryableObject::conformsToInterface(ZBInterfaceRef) const { return false; }

ZBQueryableObject* ZBQueryableObject::queryInterface(ZBInterfaceRef interface)
{
    return interface && conformsToInterface(interface) ? this : nullptr;
}

const CFStringRef ZBFillObjectDidChangeNotification = CFSTR("ZBFillObjectDidChangeNotification");
