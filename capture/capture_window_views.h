// Views of the capture windows, made in code: each added to its content view, which holds it.
#pragma once

#include "core/translation.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/view.h"

template <typename View>
View* addCaptureView(NSView* content, View* view)
{
    content->addSubview(view);
    view->release();   // the content view holds it
    return view;
}

inline NSButton* addCaptureButton(NSView* content, NSRect frame, CFStringRef title, CFStringRef action,
                                  NSResponder* target)
{
    NSButton* button = addCaptureView(content, new NSButton(frame));
    button->setTitle(KQTranslate(title, CFSTR("capture window")));
    button->setTarget(target);
    button->setAction(action);
    return button;
}
