// The capture window's level meters and preview sizes: how many meters show, how wide their
// panel is and where it goes, how full a meter is for a sound level, and the preview scale steps.
#pragma once

#include "platform/appkit/geometry.h"

#include <optional>

// Meters shown: the "KQRecorderDisplayChannels" count when set and the sound has that many
// channels, else every channel of the sound (at most 16).
int recorderShownMeterCount(int displayChannels, int soundChannels);
// The audio panel's frame for that many meters: 32 + 16 per further meter wide (70 without any),
// its left edge kept unless the panel would then pass the superview's right edge.
NSRect recorderAudioPanelFrame(NSRect panel, int shown, double superviewWidth);
// How full a meter is (0 to 1) for an average power in dB: empty at -55 dB and below, full at 0.
double recorderMeterValue(double averagePowerDB);

struct KQMeterColor {
    double red, green, blue, alpha;
    bool operator==(const KQMeterColor&) const = default;
};

// The range, marks and colours of a level meter; the marks and colours keep their
// single-precision values.
struct KQMeterBands {
    double minValue = 0.0;
    double maxValue = 1.0;
    double warning = 0.7f;
    double critical = 0.9f;
    double blurProprtion = 0.05f;   // half-width of each colour blend, as a fraction of the range
    KQMeterColor normalColor{0.4053497f, 0.8194275f, 0.0, 1.0};
    KQMeterColor warningColor{0.9645067f, 0.8105354f, 0.0, 1.0};
    KQMeterColor criticalColor{0.719635f, 0.04295349f, 0.0, 1.0};
};

// How a meter draws a level: the fraction of its height filled and the one colour of the bar,
// green below the warning mark, yellow between the marks, red above, blended near each mark.
struct KQMeterFill {
    double fraction;
    KQMeterColor color;
};
// Nothing is drawn at or below the range's minimum or for an empty range.
std::optional<KQMeterFill> recorderMeterFill(const KQMeterBands& bands, double level);

// The preview scale one step down from the ratio of the shown picture to the video (0.25 to 2).
double recorderReducedPreviewScale(double ratio);
// The preview scale one step up.
double recorderIncreasedPreviewScale(double ratio);
