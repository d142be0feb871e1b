// Inside the platform layer only: the gate of the application's event delivery through which the
// clicks of platform/appkit/modal_clicks.h are taken before anything else sees them.
#pragma once

class QEvent;
class QObject;

namespace platform {

// True when the event belongs to a click taken while a modal dialog runs a pass: it must not be
// delivered.
bool takenByModalDialog(QObject* receiver, QEvent* event);

}  // namespace platform
