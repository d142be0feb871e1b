// The cell of one link between code buttons (a CWLink) in a code window's button area. The
// geometry of the link's type lives in a link cell type object: the exclusive link is a plain line,
// the activation link a line with an arrow head at its middle, the deactivation link a dashed line
// with that arrow head. The cell follows the link's type and the frames and types of both end
// buttons (the ends lie at the centres of the buttons' frames); an end without a button floats
// at a point the view sets. Coordinates are the area view's. Main thread only.
#pragma once

#include "codewindow/code_area_cell.h"
#include "codewindow/code_link.h"
#include "platform/appkit/services/key_value_observing.h"

#include <array>
#include <memory>

// The geometry and drawing of one link type between two points.
class CodeButtonLinkCellType_XB {
public:
    virtual ~CodeButtonLinkCellType_XB() = default;
    // A new cell type for the link type; null, logged, for a value outside 0 to 2.
    static std::unique_ptr<CodeButtonLinkCellType_XB> f_cellTypeForLinkType(CWLinkType type);

    NSPoint p_fromPoint() const { return m_fromPoint; }
    void setP_fromPoint(NSPoint point) { m_fromPoint = point; }
    NSPoint p_toPoint() const { return m_toPoint; }
    void setP_toPoint(NSPoint point) { m_toPoint = point; }

    virtual CWLinkType p_linkType() const = 0;
    virtual NSRect p_drawingRect() const = 0;
    // On the current graphics context.
    virtual void f_draw() const = 0;
    // Whether the point is on the drawn link; the distance (when asked for) is set on a hit.
    virtual bool f_hitTestAtPoint_distance(NSPoint point, float* distance) const = 0;

protected:
    NSPoint m_fromPoint{};
    NSPoint m_toPoint{};
};

class CodeButtonExclusiveLinkCellType_XB : public CodeButtonLinkCellType_XB {
public:
    // Drawn in the label colour when either end button is a Label button.
    bool p_isAttachedToLabel() const { return m_isAttachedToLabel; }
    void setP_isAttachedToLabel(bool attached) { m_isAttachedToLabel = attached; }

    CWLinkType p_linkType() const override { return CWLinkType_Exclusive; }
    NSRect p_drawingRect() const override;
    void f_draw() const override;
    bool f_hitTestAtPoint_distance(NSPoint point, float* distance) const override;

private:
    bool m_isAttachedToLabel = false;
};

// Activation and deactivation links: a line with an arrow head at the middle.
class CodeButtonArrowLinkCellType_XB : public CodeButtonLinkCellType_XB {
public:
    NSRect p_drawingRect() const override;
    bool f_hitTestAtPoint_distance(NSPoint point, float* distance) const override;
    // The corners of the arrow head: its point 6 points past the midpoint towards the to point,
    // its base 6 points before it, 12 points wide.
    std::array<NSPoint, 3> prv_arrowHeadPath() const;
};

class CodeButtonActivationLinkCellType_XB : public CodeButtonArrowLinkCellType_XB {
public:
    CWLinkType p_linkType() const override { return CWLinkType_Activation; }
    void f_draw() const override;
};

class CodeButtonDeactivationLinkCellType_XB : public CodeButtonArrowLinkCellType_XB {
public:
    CWLinkType p_linkType() const override { return CWLinkType_Deactivation; }
    void f_draw() const override;
};

class CodeButtonLinkCell_XB : public CodeAreaControlCell_XB, private NSKeyValueObserver {
public:
    // A new cell for the link in the view (the caller releases it); null, logged, when either is
    // missing or the object is not a CWLink.
    static CodeButtonLinkCell_XB* initWithObjectValue_controlView(NSObject* link, NSView* view);
    // Not a valid way to make a cell: logged, and null.
    static CodeButtonLinkCell_XB* init();
    ~CodeButtonLinkCell_XB() override;

    CWLink* link() const;
    // The link is fixed: logged as an error, nothing changes.
    void setObjectValue(NSObject* object) override;
    // Null for a link type outside 0 to 2. Not owned by the caller.
    const CodeButtonLinkCellType_XB* cellType() const { return m_cellType.get(); }

    // The centre of the end's button frame, or the end's floating point without a button.
    NSPoint p_fromPoint() const;
    NSPoint p_toPoint() const;
    // Keep the point; when that end has no button the link's end moves there (redrawn).
    void setP_floatingToPoint(NSPoint point);
    void setP_floatingFromPoint(NSPoint point);

    // The cell type's rectangle, grown by 5 points on every side while highlighted.
    NSRect p_drawingRect() const override;
    bool f_hitTestAtPoint(NSPoint point) const override;
    // Rectangle selection never takes links.
    bool f_hitTestWithRect(NSRect) const override { return false; }
    NSCursor* p_hoverCursor() const override;
    // Nothing when hidden or without a cell type; a highlighted link gets an outline around it.
    void drawWithFrame_inView(NSRect frame, NSView* view) override;
    // A change redraws the area before and after, which the highlight widens.
    void setHighlighted(bool highlighted) override;

    bool p_isHidden() const { return m_isHidden; }
    void setP_isHidden(bool hidden);

private:
    CodeButtonLinkCell_XB(CWLink* link, NSView* view);
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                       void* context) override;
    void prv_updateCellType();
    void copyEndPoints();
    void redraw() const;

    std::unique_ptr<CodeButtonLinkCellType_XB> m_cellType;
    NSPoint m_floatingToPoint{};
    NSPoint m_floatingFromPoint{};
    bool m_isHidden = false;
};
