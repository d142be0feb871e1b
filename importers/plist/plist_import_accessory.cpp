// The destination accessory of the XML imports over the prompt service's accessory controls.
#include "importers/plist/plist_import_accessory.h"

#include "core/text/translation.h"
#include "core/window_calls.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/toolbox/windows/window.h"

#include <algorithm>

namespace {

// The last path component of the window's title without its extension; "" without a title.
std::string timelineTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    if (CopyWindowTitleAsCFString_(window, &title) != noErr || !title)
        return {};
    std::string text = CFStringToUTF8(title);
    CFRelease(title);
    text = text.substr(text.find_last_of('/') == std::string::npos ? 0 : text.find_last_of('/') + 1);
    if (const std::size_t dot = text.find_last_of('.'); dot != std::string::npos && dot > 0)
        text.erase(dot);
    return text;
}

}  // namespace

void PListImporterAccessoryViewController::populateTimelineMenu()
{
    titles_ = {CFStringToUTF8(KQTranslate(CFSTR("New"), nullptr))};
    windows_ = {nullptr};
    std::vector<WindowRef> visible;
    For_Each_Timeline([&](Time_Line__& timeline) {
        if (timeline.window_ref() && IsWindowVisible(timeline.window_ref()))
            visible.push_back(timeline.window_ref());
    });
    if (visible.empty())
        return;
    titles_.push_back(CFStringToUTF8(KQTranslate(CFSTR("Front"), nullptr)));
    windows_.push_back(visible.front());
    for (WindowRef window : visible) {
        const std::string title = timelineTitle(window);
        if (title.empty() || std::find(titles_.begin(), titles_.end(), title) != titles_.end())
            continue;
        titles_.push_back(title);
        windows_.push_back(window);
    }
}

platform::AccessoryView PListImporterAccessoryViewController::view() const
{
    platform::AccessoryControl separate;
    separate.kind = platform::AccessoryControl::Kind::checkBox;
    separate.label = CFStringToUTF8(KQTranslate(CFSTR("Create a separate timeline for each period"), nullptr));
    separate.choice = separate_ ? 1 : 0;
    platform::AccessoryControl destination;
    destination.kind = platform::AccessoryControl::Kind::popUp;
    destination.label = CFStringToUTF8(KQTranslate(CFSTR("Import into timeline:"), nullptr));
    destination.items = titles_;
    destination.choice = chosen_;
    destination.enabledBy = 0;
    destination.enabledByChoice = 0;
    destination.enabled = titles_.size() > 1;
    return {separate, destination};
}

void PListImporterAccessoryViewController::takeAnswer(const platform::AccessoryView& answered)
{
    if (answered.size() < 2)
        return;
    separate_ = answered[0].choice == 1;
    chosen_ = std::clamp(answered[1].choice, 0, static_cast<int>(windows_.size()) - 1);
}

WindowRef PListImporterAccessoryViewController::destinationTimeline() const
{
    if (chosen_ <= 0 || chosen_ >= static_cast<int>(windows_.size()))
        return nullptr;
    WindowRef window = windows_[static_cast<std::size_t>(chosen_)];
    return timelineOfWindow(window) ? window : nullptr;
}
