#include "platform/appkit/text_view.h"

NSTextView::NSTextView(NSRect frame) : NSView(frame), string_(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""))) {}

void NSTextView::setString(CFStringRef text)
{
    string_ = CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : CFStringCreateWithUTF8(""));
    links_.clear();
}

void NSTextView::addLink(CFRange range, CFURLRef url)
{
    const CFIndex length = CFStringGetLength(string_.get());
    if (!url || range.location < 0 || range.length <= 0 || range.location + range.length > length)
        return;
    links_.push_back({range, CFRef<CFURLRef>::retain(url)});
}
