#include "movie_accessibility.h"

#include "core/window_types.h"
#include "movie_display.h"
#include "source_movie_window.h"
#include "platform/appkit/timer.h"
#include "ui/accessibility_groups.h"
#include "ui/window_registry.h"

#include <array>
#include <optional>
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
};
const Movie_Player_Names kSourceMovieNames{CFSTR("Movie Player"), CFSTR("MovieResizeButtonMin"),
                                               CFSTR("MovieResizeButtonMinIdentifier"), CFSTR("MovieResizeButtonMax"),
                                               CFSTR("MovieResizeButtonMaxIdentifier")};
const Movie_Player_Names kDisplayNames{CFSTR("Instance Movie Player"), CFSTR("InstanceMovieResizeButtonMin"),
                                           CFSTR("InstanceMovieResizeButtonMinIdentifier"),
                                           CFSTR("InstanceMovieResizeButtonMax"),
                                           CFSTR("InstanceMovieResizeButtonMaxIdentifier")};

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

// The two resize buttons, their frames on the screen.
void setupMoviePlayerGroup(NSWindow* window, SInt32 type, const Movie_Player_Names& names)
{
    KQAccessibility* group = movieGroupOf(window);
    if (!KQAccessibility::validForAutomateTesting() || !group || windowType_F(window) != type)
        return;
    const std::optional<std::array<NSRect, 2>> icons = resizeIconsOf(window, type);
    if (!icons)
        return;
    const NSRect frame = window->frame();
    const std::array<std::pair<CFStringRef, CFStringRef>, 2> titles{std::pair{names.min, names.minIdentifier},
                                                                    std::pair{names.max, names.maxIdentifier}};
    std::vector<CFRef<NSAccessibilityElement*>> made;
    for (size_t i = 0; i < titles.size(); ++i) {
        auto button = CFRef<NSAccessibilityElement*>::adopt(new NSAccessibilityElement(NSAccessibilityRole::button, titles[i].first));
        button->setIdentifier(titles[i].second);
        const NSRect icon = (*icons)[i];
        button->setFrame(NSMakeRect(frame.origin.x + icon.origin.x, frame.origin.y + icon.origin.y, icon.size.width,
                                    icon.size.height));
        made.push_back(std::move(button));
    }
    group->setChildrenToGroup({made[0].get(), made[1].get()});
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
