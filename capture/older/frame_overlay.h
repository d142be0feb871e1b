// The frame overlay of a grabber window: every grabbed video frame is decompressed into an
// offscreen world over the window's video rectangle, drawn over (a red line from the corner), and
// copied into the window. The window owns the grabber named in the record; disposing the record
// leaves it open.
#pragma once

#include "platform/media/capture/capture_session.h"
#include "platform/media/offscreen_world.h"
#include "platform/media/capture/sequence_grabber.h"

struct MungDataRecord {
    WindowRef window = nullptr;
    Rect bounds{0, 0, 0, 0};
    GWorldPtr offscreen = nullptr;              // 32-bit ARGB over the bounds
    ComponentInstance grabber = nullptr;
    ImageSequence decompression = nullptr;      // grabbed frames into the offscreen world
    ImageSequence draw = nullptr;               // the offscreen world into the window
    long draw_size = 0;                         // bytes of one offscreen picture
    SInt64 last_time = 0;
    SInt64 time_scale = 0;
    SInt32 frame_count = 0;
    bool grabbing = false;
};

// A record whose offscreen world is erased to black; null when the world cannot be made.
MungDataRecord* InitializeMungData(WindowRef window, const Rect& bounds, ComponentInstance grabber);
// One grabbed sample: counts the frame (a time below the last restarts the count at 1) and, for a
// video frame with an offscreen world, draws it with the overlay into the window. -1 without a
// record; else the last decompression's result (0 when none ran).
[[nodiscard]] OSErr MungGrabDataProc(const platform::media::CaptureSample& sample, MungDataRecord* record);
// The draw sequence from the offscreen world to the window, and the bytes of one picture.
[[nodiscard]] OSErr MakeImageSequenceForGWorld(GWorldPtr world, WindowRef destination, long* drawSize, ImageSequence* sequence);
void DisposeMungData(MungDataRecord* record);
