#include "movie_accessibility.h"

#include "core/window_types.h"
#include "movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/services/timer.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/accessibility_groups.h"
#include "ui/windows/window_registry.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kMovieAccessibilityDelay = 1.5;
const char kMovieGroupKey = 0;

struct Movie_Player_Names {
    CFStringRef group;
    CFStringRef min;
    CFStringRef minIdentifier;
    CFStringRef max;
    CFStringRef maxIdentifier;
    CFStringRef angle;
    CFStringRef audio;
};
const Movie_Player_Names kSourceMovieNames{CFSTR("Movie Player"), CFSTR("MovieResizeButtonMin"),
                                               CFSTR("MovieResizeButtonMinIdentifier"), CFSTR("MovieResizeButtonMax"),
                                               CFSTR("MovieResizeButtonMaxIdentifier"), CFSTR("TimelineMovieAngle"),
                                               CFSTR("TimelineMovieAudio")};
const Movie_Player_Names kDisplayNames{CFSTR("Instance Movie Player"), CFSTR("InstanceMovieResizeButtonMin"),
                                           CFSTR("InstanceMovieResizeButtonMinIdentifier"),
                                           CFSTR("InstanceMovieResizeButtonMax"),
                                           CFSTR("InstanceMovieResizeButtonMaxIdentifier"), CFSTR("InstanceMovieAngle"),
                                           CFSTR("InstanceMovieAudio")};

KQAccessibility* movieGroupOf(NSWindow* window)
{
    return static_cast<KQAccessibility*>(const_cast<void*>(window->associatedObject(&kMovieGroupKey)));
}

// The ribbon's resize icons (minimise, maximise) in window coordinates; none without the window's
// movie object.
std::optional<std::array<NSRect, 2>> resizeIconsOf(NSWindow* window, SInt32 type)
{
    WindowRef ref = window->windowRef_();
    if (type == SOURCE_MOVIE_WINDOW) {
        const auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(ref, SOURCE_MOVIE_WINDOW));
        if (!source)
            return std::nullopt;
        return std::array{source->MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MIN_Image(),
                          source->MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image()};
    }
    const Movie_Display_Class__* display = Movie_Display_Object(ref);
    if (!display)
        return std::nullopt;
    return std::array{display->ribbon_Size_Down_Rect, display->ribbon_Size_Up_Rect};
}

CFRef<NSAccessibilityElement*> buttonElement(NSWindow* window, CFStringRef title, CFStringRef identifier, NSRect inWindow)
{
    auto button = CFRef<NSAccessibilityElement*>::adopt(new NSAccessibilityElement(NSAccessibilityRole::button, title));
    button->setIdentifier(identifier);
    const NSRect frame = window->frame();
    button->setFrame(NSOffsetRect(inWindow, frame.origin.x, frame.origin.y));
    return button;
}

// One element per rectangle string of the areas, identified by the index of the string's first
// occurrence.
void addAreaElements(std::vector<CFRef<NSAccessibilityElement*>>& made, NSWindow* window, CFStringRef title, CFArrayRef areas)
{
    const CFIndex count = CFArrayGetCount(areas);
    for (CFIndex n = 0; n < count; ++n) {
        const auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(areas, n));
        const CFIndex first = CFArrayGetFirstIndexOfValue(areas, CFRangeMake(0, count), text);
        const auto identifier = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(first)));
        made.push_back(buttonElement(window, title, identifier.get(), NSRectFromString(text)));
    }
}

// The two resize buttons, then the angle and audio areas, their frames on the screen.
void setupMoviePlayerGroup(NSWindow* window, SInt32 type, const Movie_Player_Names& names)
{
    KQAccessibility* group = movieGroupOf(window);
    if (!KQAccessibility::validForAutomateTesting() || !group || windowType_F(window) != type)
        return;
    const std::optional<std::array<NSRect, 2>> icons = resizeIconsOf(window, type);
    if (!icons)
        return;
    std::vector<CFRef<NSAccessibilityElement*>> made;
    made.push_back(buttonElement(window, names.min, names.minIdentifier, (*icons)[0]));
    made.push_back(buttonElement(window, names.max, names.maxIdentifier, (*icons)[1]));
    if (const auto* host = dynamic_cast<NSWindow_Carbon_replacement_YL*>(window)) {
        addAreaElements(made, window, names.angle, host->numberOfAngleRects.get());
        addAreaElements(made, window, names.audio, host->numberOfAudioRects.get());
    }
    std::vector<NSAccessibilityElement*> children;
    for (const auto& element : made)
        children.push_back(element.get());
    group->setChildrenToGroup(children);
}

// Hangs the group under the window; false when it cannot have one.
bool makeMovieGroup(NSWindow* window, SInt32 type, const Movie_Player_Names& names)
{
    if (!window || !KQAccessibility::validForAutomateTesting() || windowType_F(window) != type || movieGroupOf(window))
        return false;
    const auto group = CFRef<KQAccessibility*>::adopt(new KQAccessibility(window, names.group));
    window->setAssociatedObject(&kMovieGroupKey, group.get());
    group->setAccessibilityHierarchy([window, type, &names] { setupMoviePlayerGroup(window, type, names); });
    NSWindow_setAccessibilityElementsReader(window, [](NSWindow* read) {
        if (KQAccessibility* found = movieGroupOf(read))
            found->reloadAccessibilityHierarchy();
    });
    return true;
}

}  // namespace

void Movie_Accessibility_Schedule(NSWindow* window)
{
    if (!window || !KQAccessibility::validForAutomateTesting())
        return;
    const NSInteger number = window->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(kMovieAccessibilityDelay, false, [number](NSTimer*) {
        NSWindow* still = NSWindow::windowWithWindowNumber(number);
        if (!still)
            return;
        if (windowType_F(still) == SOURCE_MOVIE_WINDOW)
            initializeAccessibilityTimelineMoviePlayer(still);
        else
            initializeAccessibilityInstanceMoviePlayer(still);
    });
}

void initializeAccessibilityTimelineMoviePlayer(NSWindow* window)
{
    makeMovieGroup(window, SOURCE_MOVIE_WINDOW, kSourceMovieNames);
}

void initializeAccessibilityInstanceMoviePlayer(NSWindow* window)
{
    if (makeMovieGroup(window, MOVIE_DISPLAY_WINDOW, kDisplayNames))
        movieGroupOf(window)->reloadAccessibilityHierarchy();
}
