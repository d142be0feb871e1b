// The disk area of the file dialogs.
#include "documents/file_dialog_area.h"

#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "movie/media_info.h"
#include "platform/toolbox/volumes.h"
#include "timeline/documents/volume_checks.h"

#include <algorithm>
#include <cmath>

SInt32 g_extra_offset_disk_info_Nav_serv = 0;
Movie g_the_Movie_being_saved = nullptr;

namespace {

constexpr double kNothingShown = -999;
constexpr double kDVMegabytesPerSecond = 3.8;
constexpr long kLastDriveNumber = 49;
constexpr SInt16 kTextInset = 5;
constexpr SInt16 kBarHeight = 12;
// Totals this close to the largest are the largest disk's own (its figures come by two roads).
constexpr double kSameSize = 0.9999;
constexpr CGTextStyle kPlain{11, false, false};
constexpr CGTextStyle kBold{11, false, true};
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kDarkRed{30000, 10000, 10000};
constexpr RGBColor kGreen{0, 40000, 0};
constexpr RGBColor kAreaGrey{59110, 59110, 59110};
constexpr RGBColor kUsedRed{50000, 36000, 36000};
constexpr RGBColor kFreeGreen{30000, 50000, 30000};
constexpr RGBColor kBeyondGrey{50000, 50000, 50000};
constexpr const char* kReferenceFormats[] = {"QuillMatch reference to original movie",
                                             "Brindlecast reference to original movie",
                                             "RavelStone reference to original movie",
                                             "MoviePlayer reference to original movie"};

CGRect cgRect(const NavCBRec& callback, const Rect& r)
{
    return CGRectMake(r.left, callback.contextHeight - r.bottom, r.right - r.left, r.bottom - r.top);
}

void fillColour(const NavCBRec& callback, const RGBColor& colour)
{
    CGContextSetRGBFillColor(callback.context, colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1);
}

void paint(const NavCBRec& callback, const Rect& r, const RGBColor& colour)
{
    fillColour(callback, colour);
    CGContextFillRect(callback.context, cgRect(callback, r));
}

// Text runs drawn one after another along a baseline.
class TextLine {
public:
    TextLine(const NavCBRec& callback, SInt16 h, SInt16 v) : callback_(callback), x_(h), y_(callback.contextHeight - v) {}

    TextLine& text(const std::string& utf8, const RGBColor& colour, const CGTextStyle& style = kPlain)
    {
        fillColour(callback_, colour);
        const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
        x_ += CGContextShowTextAtPoint(callback_.context, string.get(), style, CGPoint{x_, y_});
        return *this;
    }

private:
    const NavCBRec& callback_;
    CGFloat x_;
    CGFloat y_;
};

std::string areaText(CFStringRef english)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english)).get());
}

// Three significant places, at most four decimals, trailing zeros dropped.
std::string figure(double value)
{
    Str255 text;
    Double_to_pString_F_sig_places(value, 3, 4, 1, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

double largestTotalMB()
{
    double largest = 0;
    for (long drive = 1; drive <= kLastDriveNumber; ++drive) {
        Str255 name{};
        FSVolumeRefNum vRefNum = 0;
        SInt32 locked = 0;
        double freeMB = 0, totalMB = 0;
        UInt32 blocks = 0;
        if (Get_Info_About_Volume(drive, name, vRefNum, locked, freeMB, totalMB, blocks) != noErr)
            break;
        largest = std::max(largest, totalMB);
    }
    return largest;
}

bool isReferenceFormat(const std::string& name)
{
    const auto chosen = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
    return std::any_of(std::begin(kReferenceFormats), std::end(kReferenceFormats), [&](const char* format) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(format));
        return CFStringCompare(chosen.get(), text.get(), kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) ==
               kCFCompareEqualTo;
    });
}

void drawDiskLine(const NavCBRec& callback, const Rect& area, SInt16 baseline, const VolumeParameters& volume)
{
    const double totalGB = volume.totalBytes / 1024.0 / 1024.0 / 1024.0;
    const double freeGB = volume.freeBytes / 1024.0 / 1024.0 / 1024.0;
    const DV_Time dv = Disk_Space_DV_Time(freeGB);
    TextLine line(callback, area.left + kTextInset, baseline);
    line.text(areaText(volume.locked ? CFSTR("LOCKED Disk:") : CFSTR("Disk:")) + " ", kBlack)
        .text(volume.name, kBlack, kBold)
        .text(",", kBlack)
        .text("   " + areaText(CFSTR("Used:")) + " ", kDarkRed)
        .text(figure(totalGB - freeGB), kDarkRed, kBold)
        .text(" GB,", kDarkRed)
        .text("   " + areaText(CFSTR("Free:")) + " ", kGreen)
        .text(figure(freeGB), kGreen, kBold)
        .text(" GB. ", kGreen);
    std::string time = "(";
    if (dv.hours > 0)
        time += std::to_string(dv.hours) + " hr" + (dv.hours >= 2 ? "s" : "") + ", ";
    line.text(time + std::to_string(dv.minutes) + " mins of DV)", kGreen);
}

void drawMovieLine(const NavCBRec& callback, const Rect& area, SInt16 baseline, double freeGB)
{
    TextLine line(callback, area.left + kTextInset, baseline);
    if (isReferenceFormat(g_format_menuName_Nav_Serv)) {
        line.text(areaText(CFSTR("References are small files that RELY on the original movie.")), kBlack);
        return;
    }
    const double movieMB = GetMovie_Size_MB(g_the_Movie_being_saved);
    line.text(areaText(CFSTR("Estimated size required to save stand alone movie")) + ": ", kBlack)
        .text(figure(movieMB / 1024), kBlack, kBold)
        .text(" GB  (" + figure(movieMB) + " MB). ", kBlack);
    if (movieMB / 1024 > freeGB)
        line.text(" " + areaText(CFSTR("INSUFFICIENT free space on this disk.")), kBlack);
}

}  // namespace

DV_Time Disk_Space_DV_Time(double freeGB)
{
    const double minutes = freeGB * 1024 / kDVMegabytesPerSecond / 60;
    DV_Time time;
    time.hours = static_cast<SInt32>(minutes / 60);
    time.minutes = static_cast<SInt32>(minutes - 60.0 * time.hours);
    return time;
}

void Draw_Disk_Space_used_Bar(const NavCBRec& callback, double freeMB, double totalMB, double largestMB, Rect r)
{
    if (totalMB <= 0 || largestMB <= 0)
        return;
    paint(callback, r, kBlack);
    const Rect inner{static_cast<SInt16>(r.top + 1), static_cast<SInt16>(r.left + 1), static_cast<SInt16>(r.bottom - 1),
                     static_cast<SInt16>(r.right - 1)};
    paint(callback, inner, kBeyondGrey);
    const double width = inner.right - inner.left;
    const double share = totalMB / largestMB;
    const auto x1 = static_cast<SInt16>(std::min<double>(inner.right, inner.left + (totalMB - freeMB) / totalMB * share * width));
    SInt16 x2 = static_cast<SInt16>(std::min<double>(inner.right, x1 + freeMB / totalMB * share * width));
    if (totalMB >= largestMB * kSameSize)
        x2 = inner.right;
    paint(callback, Rect{inner.top, inner.left, inner.bottom, x1}, kUsedRed);
    paint(callback, Rect{inner.top, x1, inner.bottom, x2}, kFreeGreen);
}

SInt32 Draw_default_Location_disk_space_in_Nav_Services_Custom_Rect(NavCBRec* callback, SInt32)
{
    if (!callback || !callback->context)
        return -1;
    const Rect area = callback->customRect;
    if (area.top <= 0 || area.bottom <= 0)
        return 0;
    VolumeParameters volume;
    if (callback->location.empty() || GetVolumeParametersForPath(callback->location, &volume) != noErr) {
        g_last_vRefNum_and_size = kNothingShown;
        return 0;
    }
    const double shown = static_cast<double>(volume.vRefNum) * static_cast<double>(volume.freeBytes / 1024);
    if (g_last_vRefNum_and_size != 0 && g_last_vRefNum_and_size == shown)
        return 0;
    g_last_vRefNum_and_size = shown;
    const Rect inset{static_cast<SInt16>(area.top + 2), static_cast<SInt16>(area.left + 2),
                     static_cast<SInt16>(area.bottom - 2), static_cast<SInt16>(area.right - 2)};
    CGContextSaveGState(callback->context);
    CGContextClipToRect(callback->context, cgRect(*callback, inset));
    paint(*callback, inset, kAreaGrey);
    const auto sample = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Disk"));
    const auto fontHeight = static_cast<SInt16>(CGTextMeasure(sample.get(), kPlain).height);
    const auto diskBaseline = static_cast<SInt16>(area.top + fontHeight + g_extra_offset_disk_info_Nav_serv);
    drawDiskLine(*callback, area, diskBaseline, volume);
    const double freeMB = volume.freeBytes / 1024.0 / 1024.0;
    const Rect bar{static_cast<SInt16>(diskBaseline + 17 - fontHeight), static_cast<SInt16>(area.left + 2),
                   static_cast<SInt16>(diskBaseline + 17 - fontHeight + kBarHeight), static_cast<SInt16>(area.right - 2)};
    Draw_Disk_Space_used_Bar(*callback, freeMB, volume.totalBytes / 1024.0 / 1024.0, largestTotalMB(), bar);
    if (g_the_Movie_being_saved)
        drawMovieLine(*callback, area, static_cast<SInt16>(area.top + fontHeight), freeMB / 1024);
    CGContextRestoreGState(callback->context);
    return 0;
}
