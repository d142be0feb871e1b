// Views of the capture windows, made in code: each added to its content view, which holds it.
#pragma once

#include "core/text/translation.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"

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

// A text line that the analyst cannot edit.
inline NSTextField* addCaptureLabel(NSView* content, NSRect frame)
{
    NSTextField* label = addCaptureView(content, new NSTextField(frame));
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setEditable(false);
    return label;
}

inline NSPopUpButton* addCapturePopUp(NSView* content, NSRect frame, CFStringRef action, NSResponder* target)
{
    NSPopUpButton* popUp = addCaptureView(content, new NSPopUpButton(frame, false));
    popUp->setTarget(target);
    popUp->setAction(action);
    return popUp;
}
