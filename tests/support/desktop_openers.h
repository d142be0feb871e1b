// Waiting for the desktop openers (xdg-open) that a command started, for test programs that link
// the toolkit.
#pragma once

#include "support/environment.h"

#include <QCoreApplication>
#include <QProcess>

namespace testsupport {

// Waits for the desktop openers that a command started (the manual, a web page) to end, then runs
// what they queued: an opener that finds no program tells the user so in the test that started it,
// not in a later one. False when one is still running at the bound.
inline bool waitForDesktopOpeners(double boundSeconds = 10.0 * kSlowdown)
{
    const auto openersEnded = [] {
        return QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty();
    };
    if (openersEnded())
        return true;
    const bool ended = runUntil(openersEnded, boundSeconds);
    QCoreApplication::sendPostedEvents();
    return ended;
}

}  // namespace testsupport
