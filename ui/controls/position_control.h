// A small arrow pad that nudges something (the text of code buttons) by a fixed step: up and down,
// and left and right when horizontal movement is allowed, with a centre square that puts it back.
// Holding an arrow repeats the step (first after 0.5 s, then 50 times a second); Shift makes the
// steps three times larger. The pad tells its delegate by how much to move, then sends its action.
// Coordinates are the pad's bounds, y up. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/timer.h"

#include <vector>

enum PositionControlPart_XB : SInt32 {
    PositionControlPart_None = 0,
    PositionControlPart_Up = 1,
    PositionControlPart_Down = 2,
    PositionControlPart_Left = 3,
    PositionControlPart_Right = 4,
    PositionControlPart_Center = 5,
};

// Both optional: the defaults do nothing.
class PositionControlDelegate_XB {
public:
    virtual ~PositionControlDelegate_XB() = default;
    // Width the horizontal, height the vertical step, in points.
    virtual void f_adjustPositionBySize(NSSize size) {}
    virtual void f_centerPosition() {}
};

class PositionControl_XB : public NSControl, public NSKeyValueCoding {
public:
    // 28 x 28 points.
    PositionControl_XB();
    explicit PositionControl_XB(NSRect frame);
    ~PositionControl_XB() override;
    CFTypeID typeID() const override;

    float p_moveIncrement() const { return m_moveIncrement; }
    void setP_moveIncrement(float increment) { m_moveIncrement = increment; }
    bool p_flipYPosition() const { return m_flipYPosition; }
    void setP_flipYPosition(bool flip) { m_flipYPosition = flip; }
    PositionControlDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(PositionControlDelegate_XB* delegate) { m_delegate = delegate; }
    bool p_allowHorizontalMovement() const { return m_allowHorizontalMovement; }
    void setP_allowHorizontalMovement(bool allow);
    // Repeats while an arrow is held (on when made).
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    SInt32 clickedPart() const { return m_clickedPart; }
    // Whether held-arrow repeats are scheduled.
    bool isRepeating() const { return m_repeat && m_repeat->isValid(); }

    void sizeToFit() override;
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }
    bool acceptsFirstResponder() const override { return false; }
    void mouseDown(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void drawRect(NSRect dirtyRect) override;

    // The parts in their order (up, down, centre, then left and right when allowed), each a
    // closed shape of the current bounds; and the first that holds the point.
    struct Part {
        SInt32 number;
        std::vector<NSPoint> corners;
    };
    std::vector<Part> prv_allParts() const;
    SInt32 partAtPoint(NSPoint point) const;

    // "p_allowHorizontalMovement", for bindings.
    const NSKeyValueKeys& keyValueKeys() const override;

protected:
    // A change of the enabled state redraws the pad.
    void updateWidget_() override;

private:
    void prv_doActionForClickedPart();
    void prv_doMoveActionForClickedPart(SInt32 part);
    void prv_doActionForClickedPartContinually();
    void cancelRepeats();

    SInt32 m_clickedPart = PositionControlPart_None;
    float m_moveIncrement = 2.0f;
    bool m_flipYPosition = false;
    PositionControlDelegate_XB* m_delegate = nullptr;
    bool m_allowHorizontalMovement = false;
    bool m_continuous = true;
    CFRef<NSTimer*> m_repeat;
};
