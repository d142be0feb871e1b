// The highlighter of the buttons of one type.
#include "codewindow/button_type_highlighter.h"

#include <vector>

namespace {

constexpr CFTypeID kButtonTypeHighlighterTypeID = 0x4B425448;   // 'KBTH'

}  // namespace

CFRef<CFMutableArrayRef> KQCodeWindowButtonTypeHighligher::f_orderCodeButtons_andButtonLinks_highlightMarker(
    CFArrayRef buttons, CFArrayRef, CFStringRef marker) const
{
    auto order = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    std::vector<const void*> standingOut;
    for (std::size_t i = 0; buttons && i < buttons->values().size(); ++i) {
        const void* value = buttons->values()[i];
        const auto* button = dynamic_cast<const CWButton*>(static_cast<const NSObject*>(value));
        if (!button || button->p_codeButtonType() != _buttonType)
            continue;
        if (_buttonType == CWButtonType_Code && !button->p_hasLagTime())
            standingOut.push_back(value);
        else
            CFArrayAppendValue(order.get(), value);
    }
    if (_buttonType == CWButtonType_Code) {
        CFArrayAppendValue(order.get(), marker);
        for (const void* value : standingOut)
            CFArrayAppendValue(order.get(), value);
    }
    return order;
}

CodeAreaControlHighlighter_XB* KQCodeWindowButtonTypeHighligher::copyWithZone() const
{
    return new KQCodeWindowButtonTypeHighligher(_buttonType);
}

CFTypeID KQCodeWindowButtonTypeHighligher::typeID() const
{
    return kButtonTypeHighlighterTypeID;
}
