#include "platform/appkit/views/view_opacity.h"

#include "platform/appkit/views/view.h"
#include "platform/cf/number.h"

#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

const char kOpacityKey = 0;

}  // namespace

CGFloat NSView_alphaValue(const NSView* view)
{
    double alpha = 1;
    if (const CFTypeRef stored = view ? view->associatedObject(&kOpacityKey) : nullptr)
        CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberDoubleType, &alpha);
    return alpha;
}

void NSView_setAlphaValue(NSView* view, CGFloat alpha)
{
    if (!view)
        return;
    const double held = std::clamp<double>(alpha, 0, 1);
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &held));
    view->setAssociatedObject(&kOpacityKey, held == 1 ? nullptr : number.get());
    platform::applyViewOpacity(view);
}

namespace platform {

void applyViewOpacity(NSView* view)
{
    QWidget* widget = view->widget_();
    if (!widget)
        return;
    const CGFloat alpha = NSView_alphaValue(view);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (alpha >= 1) {
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

}  // namespace platform
