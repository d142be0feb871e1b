// KQTimelinePersistentInstance: an instance found again by its timeline window and unique id.
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "objects/timeline_wrappers.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kTimelinePersistentInstanceTypeID = 0x4B515049;   // 'KQPI'

}  // namespace

KQTimelinePersistentInstance::KQTimelinePersistentInstance(CFStringRef uniqueId, NSInteger windowNumber)
    : uniqueId_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, uniqueId))),
      windowNumber_(windowNumber)
{
}

KQTimelinePersistentInstance* KQTimelinePersistentInstance::initWithTimelineInstance(
    const KQTimelineInstanceWrapper* instance)
{
    if (!instance || !instance->timeline()) {
        assertionFailed("instance");
        return nullptr;
    }
    NSWindow* window = NSWindow::fromWindowRef(instance->timeline()->window_ref());
    return new KQTimelinePersistentInstance(instance->uniqueId(), window ? window->windowNumber() : 0);
}

KQTimelinePersistentInstance* KQTimelinePersistentInstance::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

KQTimelineInstanceWrapper* KQTimelinePersistentInstance::getInstance() const
{
    // The window is found again by its number, which no later window takes.
    NSWindow* window = windowNumber_ ? NSWindow::windowWithWindowNumber(windowNumber_) : nullptr;
    if (!window || windowType_F(window->windowRef_()) != TIMELINE_WINDOW)
        return nullptr;
    auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window->windowRef_(), TIMELINE_WINDOW));
    if (!timeline || timeline->is_closing())
        return nullptr;
    KQTimelineInstanceWrapper* found = nullptr;
    KQTimelineWrapper::wrap(timeline)->eachInstance([&](KQTimelineInstanceWrapper* instance, bool& stop) {
        if (CFEqual(instance->uniqueId(), uniqueId_.get())) {
            found = autoreleased(instance->copyWithZone());
            stop = true;
        }
    });
    return found;
}

CFTypeID KQTimelinePersistentInstance::typeID() const
{
    return kTimelinePersistentInstanceTypeID;
}
