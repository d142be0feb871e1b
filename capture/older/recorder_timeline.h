// The older recorder's capture timeline: each recorder's package gets its timeline through the
// capture timeline hand-off (capture/capture_timeline.h), hidden until its first part, grown part by
// part with the repeated stretch of each part left out, and completed when the capture ends. The
// recorder's default timeline link. Main thread.
#pragma once

#include "capture/older/recorder_wx.h"

RecorderTimelineLink& olderRecorderCaptureTimeline();
