// The tracking area that a mouse-entered, mouse-exited or mouse-moved event is delivered for (a
// view with two areas tells them apart by it, and by their user information).
// A window sent a mouse-exited event of its own (the pointer left the window) tells every area
// that the pointer was in that it left. Main thread only.
#pragma once

class NSEvent;
class NSTrackingArea;

// Null for an event that no tracking area delivers, or once its delivery is over.
NSTrackingArea* NSEvent_trackingArea(const NSEvent* event);
