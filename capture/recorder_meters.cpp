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

namespace {

KQMeterColor blend(const KQMeterColor& from, const KQMeterColor& to, double fraction)
{
    const auto mix = [fraction](double a, double b) { return a + (b - a) * fraction; };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.alpha, to.alpha)};
}

}  // namespace

std::optional<KQMeterFill> recorderMeterFill(const KQMeterBands& bands, double level)
{
    const double min = bands.minValue;
    const double max = bands.maxValue;
    if (min >= max || min >= level)
        return std::nullopt;
    const auto fraction = [min, max](double x) { return (x - min) / (max - min); };
    const double v = fraction(std::min(level, max));
    const double b = bands.blurProprtion;
    const double critical = std::clamp(fraction(bands.critical), 0.0, 1.0);
    const double criticalHigh = critical == 0 ? 0 : std::min(critical + b, 1.0);
    const double criticalLow = std::min(std::max(critical - b, 0.0), criticalHigh);
    const double warning = std::clamp(fraction(bands.warning), 0.0, 1.0);
    const double warningHigh = warning == 0 ? 0 : std::min(std::min(warning + b, 1.0), criticalLow);
    const double warningLow = std::min(std::max(warning - b, 0.0), warningHigh);

    KQMeterColor color = bands.criticalColor;
    if (v <= warningLow)
        color = bands.normalColor;
    else if (v < warningHigh)
        color = blend(bands.normalColor, bands.warningColor, (v - warningLow) / (warningHigh - warningLow));
    else if (v <= criticalLow)
        color = bands.warningColor;
    else if (v < criticalHigh)
        color = blend(bands.warningColor, bands.criticalColor, (v - criticalLow) / (criticalHigh - criticalLow));
    return KQMeterFill{v, color};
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
