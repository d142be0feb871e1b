#include "ui/notification_capturer.h"

XBNotificationCapturer::XBNotificationCapturer(CFStringRef name, const void* sender, Predicate predicate)
    : m_state(std::make_shared<State>())
{
    m_state->predicate = std::move(predicate);
    m_observer = NSNotificationCenter::defaultCenter()->addObserver(
        name, sender, [state = m_state](const NSNotification& notification) { state->received(notification); });
}

XBNotificationCapturer::~XBNotificationCapturer()
{
    NSNotificationCenter::defaultCenter()->removeObserver(m_observer);
}

void XBNotificationCapturer::State::received(const NSNotification& notification)
{
    const std::lock_guard<std::mutex> held(lock);
    if (captured || (predicate && !predicate(notification)))
        return;
    captured = XBCapturedNotification{CFRef<CFStringRef>::retain(notification.name()), notification.object(),
                                      CFRef<CFDictionaryRef>::retain(notification.userInfo())};
    condition.notify_all();
}

XBCapturedNotification XBNotificationCapturer::wait()
{
    std::unique_lock<std::mutex> held(m_state->lock);
    m_state->condition.wait(held, [this] { return m_state->captured.has_value(); });
    return *m_state->captured;
}

bool XBNotificationCapturer::hasCaptured()
{
    const std::lock_guard<std::mutex> held(m_state->lock);
    return m_state->captured.has_value();
}
