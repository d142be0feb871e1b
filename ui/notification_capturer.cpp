#include "ui/notification_capturer.h"

XBNotificationCapturer::XBNotificationCapturer(CFStringRef name, const void* sender, Predicate predicate)
    : m_predicate(std::move(predicate))
{
    m_observer = NSNotificationCenter::defaultCenter()->addObserver(
        name, sender, [this](const NSNotification& notification) { notificationReceived(notification); });
}

XBNotificationCapturer::~XBNotificationCapturer()
{
    NSNotificationCenter::defaultCenter()->removeObserver(m_observer);
}

void XBNotificationCapturer::notificationReceived(const NSNotification& notification)
{
    const std::lock_guard<std::mutex> held(m_lock);
    if (m_capturedNotification || (m_predicate && !m_predicate(notification)))
        return;
    m_capturedNotification = XBCapturedNotification{CFRef<CFStringRef>::retain(notification.name()), notification.object(),
                                                    CFRef<CFDictionaryRef>::retain(notification.userInfo())};
    m_condition.notify_all();
}

XBCapturedNotification XBNotificationCapturer::wait()
{
    std::unique_lock<std::mutex> held(m_lock);
    m_condition.wait(held, [this] { return m_capturedNotification.has_value(); });
    return *m_capturedNotification;
}

bool XBNotificationCapturer::hasCaptured()
{
    const std::lock_guard<std::mutex> held(m_lock);
    return m_capturedNotification.has_value();
}
