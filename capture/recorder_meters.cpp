#include "capture/recorder_meters.h"

#include <algorithm>

namespace {

constexpr int kMostMeters = 16;
constexpr double kSilentDB = 55.0;

}  // namespace

int recorderShownMeterCount(int displayChannels, int soundChannels)
{
    const int channels = std::clamp(soundChannels, 0, kMostMeters);
    return displayChannels != 0 && channels >= displayChannels ? displayChannels : channels;
}

NSRect recorderAudioPanelFrame(NSRect panel, int shown, double superviewWidth)
{
    panel.size.width = shown > 0 ? 32 + 16 * (shown - 1) : 70;
    if (panel.origin.x + panel.size.width > superviewWidth)
        panel.origin.x = std::max(0.0, superviewWidth - panel.size.width);
    return panel;
}

double recorderMeterValue(double averagePowerDB)
{
    return std::max(0.0, averagePowerDB + kSilentDB) / kSilentDB;
}

double recorderReducedPreviewScale(double ratio)
{
    const double r = ratio * 0.999;   // a preview exactly at a step goes to the next
    return r > 2 ? 2 : r > 1 ? 1 : r > 0.5 ? 0.5 : 0.25;
}

double recorderIncreasedPreviewScale(double ratio)
{
    const double r = ratio * 1.001;
    return r < 0.25 ? 0.25 : r < 0.5 ? 0.5 : r < 1 ? 1 : 2;
}
