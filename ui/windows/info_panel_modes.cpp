#include "ui/windows/info_panel_modes.h"

#include "core/text/translation.h"
#include "platform/appkit/views/window.h"

#include <limits>

NSString* KQInspectorMode::inspectorTitle() const
{
    return KQTranslate(CFSTR("Inspector"), nullptr);
}

NSSize KQInspectorMode::maxSize() const
{
    constexpr CGFloat largest = std::numeric_limits<float>::max();
    return NSMakeSize(largest, largest);
}

NSInteger KQInspectorMode::windowLevel() const
{
    return NSFloatingWindowLevel;
}

const NSKeyValueKeys& KQInspectorMode::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property("isResizable", &KQInspectorMode::isResizable);
        table.property("inspectorTitle", &KQInspectorMode::inspectorTitle);
        table.property("windowLevel", &KQInspectorMode::windowLevel);
        return table;
    }();
    return keys;
}
