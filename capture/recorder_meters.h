// The capture window's level meters and preview sizes: how many meters show, how wide their
// panel is and where it goes, how full a meter is for a sound level, and the preview scale steps.
#pragma once

#include "platform/appkit/geometry.h"

// Meters shown: the "KQRecorderDisplayChannels" count when set and the sound has that many
// channels, else every channel of the sound (at most 16).
int recorderShownMeterCount(int displayChannels, int soundChannels);
// The audio panel's frame for that many meters: 32 + 16 per further meter wide (70 without any),
// its left edge kept unless the panel would then pass the superview's right edge.
NSRect recorderAudioPanelFrame(NSRect panel, int shown, double superviewWidth);
// How full a meter is (0 to 1) for an average power in dB: empty at -55 dB and below, full at 0.
double recorderMeterValue(double averagePowerDB);
// The preview scale one step down from the ratio of the shown picture to the video (0.25 to 2).
double recorderReducedPreviewScale(double ratio);
// The preview scale one step up.
double recorderIncreasedPreviewScale(double ratio);
