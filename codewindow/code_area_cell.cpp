#include "codewindow/code_area_cell.h"

#include "core/cocoa_support.h"
#include "platform/appkit/services/class_name.h"
#include "core/logging.h"

using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kAreaCellTypeID = 0x43574345;   // 'CWCE'

}  // namespace

CodeAreaControlCell_XB::CodeAreaControlCell_XB(NSObject* object, NSView* view)
    : m_controlView(view), m_objectValue(CFRef<NSObject*>::retain(object))
{
}

CodeAreaControlCell_XB::~CodeAreaControlCell_XB() = default;

void CodeAreaControlCell_XB::setControlView(NSView*)
{
    XBLogError("controlView is immutable for %s objects", platform::className(this).c_str());
}

void CodeAreaControlCell_XB::setObjectValue(NSObject* object)
{
    m_objectValue = CFRef<NSObject*>::retain(object);
}

NSRect CodeAreaControlCell_XB::p_drawingRect() const
{
    assertionFailed("KQAssertNeverExecuted was executed");
    return NSZeroRect;
}

bool CodeAreaControlCell_XB::f_hitTestAtPoint(NSPoint) const
{
    assertionFailed("KQAssertNeverExecuted was executed");
    return false;
}

bool CodeAreaControlCell_XB::f_hitTestWithRect(NSRect) const
{
    assertionFailed("KQAssertNeverExecuted was executed");
    return false;
}

void CodeAreaControlCell_XB::setUseLayers(bool useLayers)
{
    _useLayers = useLayers;
}

float CodeAreaControlCell_XB::zPosition() const
{
    return _layer ? _layer->zPosition : 0.0f;
}

void CodeAreaControlCell_XB::setZPosition(float position)
{
    if (_layer)
        _layer->zPosition = position;
}

void CodeAreaControlCell_XB::drawWithFrame_inView(NSRect, NSView*) {}

CodeAreaControlCell_XB::Layer& CodeAreaControlCell_XB::makeLayer()
{
    if (!_layer)
        _layer = std::make_unique<Layer>();
    return *_layer;
}

CFTypeID CodeAreaControlCell_XB::typeID() const
{
    return kAreaCellTypeID;
}
