#include "movie_icon_ribbon.h"

#include "movie/spliced_tracks.h"
#include "movie/user_data_text.h"
#include "platform/appkit/event.h"
#include "platform/appkit/image.h"

#include <cmath>

namespace {

constexpr CGFloat kRibbonSizeIconPadding = 3;
constexpr CGFloat kRibbonIconWidth = 20;
constexpr CGFloat kRibbonIconGap = 10;
constexpr OSType kRibbonZoomMark = 0x5A4F4F4D;      // 'ZOOM'

CGFloat ribbonImageWidth(CFStringRef name)
{
    const NSImage* image = NSImage::imageNamed(name);
    return image ? image->size().width : 0;
}

NSRect ribbonIconAt(const NSRect& row, CGFloat x, CGFloat width)
{
    return NSMakeRect(x, row.origin.y, width, row.size.height);
}

SInt32 ribbonZoomMark(Track track)
{
    double value = 0;
    USER_DATA_TEXT__Get_Movie_Track_Text(track, kRibbonZoomMark, &value);
    return static_cast<SInt32>(value);
}

bool ribbonSomeAngleZoomed(Movie movie)
{
    for (Track track : SPLICED_TRACKS__Video_Tracks(movie, false))
        if (ribbonZoomMark(track) != 0)
            return true;
    return false;
}

}  // namespace

bool MovieIconRibbon_Contains(NSRect r, NSPoint p)
{
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}

NSRect MovieIconRibbonLayout::sizeDown() const
{
    return ribbonIconAt(row, sizeDownX, ribbonImageWidth(CFSTR("movie-frame-min.png")) + kRibbonSizeIconPadding);
}

NSRect MovieIconRibbonLayout::sizeUp() const
{
    const NSRect down = sizeDown();
    return ribbonIconAt(row, down.origin.x + down.size.width, ribbonImageWidth(CFSTR("movie-frame-max.png")) + kRibbonSizeIconPadding);
}

NSRect MovieIconRibbonLayout::angle(SInt32 i) const
{
    const NSRect up = sizeUp();
    return ribbonIconAt(row, up.origin.x + up.size.width + kRibbonIconGap + (i - 1) * kRibbonIconWidth, kRibbonIconWidth);
}

NSRect MovieIconRibbonLayout::sound(SInt32 j) const
{
    const NSRect lastAngle = angle(angles);
    return ribbonIconAt(row, lastAngle.origin.x + kRibbonIconWidth + kRibbonIconGap + (j - 1) * kRibbonIconWidth, kRibbonIconWidth);
}

NSRect MovieIconRibbonLayout::overlayText() const
{
    return sound(sounds);
}

SInt32 MovieIconRibbonLayout::angleAt(NSPoint point) const
{
    if (angles < 2)
        return 0;
    for (SInt32 i = 1; i <= angles; ++i)
        if (MovieIconRibbon_Contains(angle(i), point))
            return i;
    return 0;
}

SInt32 MovieIconRibbonLayout::soundAt(NSPoint point) const
{
    for (SInt32 j = 1; j <= sounds; ++j) {
        const NSRect icon = sound(j);
        if (icon.origin.x > point.x)
            break;
        if (MovieIconRibbon_Contains(icon, point))
            return j;
    }
    return 0;
}

std::vector<Track> MovieIconRibbon_Sound_Tracks(Movie movie)
{
    std::vector<Track> tracks;
    for (long i = 1; movie && i <= GetMovieTrackCount(movie); ++i)
        if (Track track = GetMovieIndTrack(movie, i); GetTrackMediaType(track) == SoundMediaType)
            tracks.push_back(track);
    return tracks;
}

MovieIconRibbonLayout MovieIconRibbon_Layout(Movie movie, NSRect row, CGFloat sizeDownX)
{
    MovieIconRibbonLayout layout;
    layout.row = row;
    layout.sizeDownX = sizeDownX;
    layout.angles = movie ? static_cast<SInt32>(USER_DATA_TEXT__SPLICED_TRACKS__Get_Maximum_SPLICED_POSITION_ACROSS__804(movie)) : 0;
    layout.sounds = static_cast<SInt32>(MovieIconRibbon_Sound_Tracks(movie).size());
    return layout;
}

void MovieIconRibbon_Draw_Image(CFStringRef name, NSRect rect)
{
    const NSImage* image = NSImage::imageNamed(name);
    if (!image)
        return;
    const NSSize size = image->size();
    image->drawInRect(NSMakeRect(std::floor(rect.origin.x + (rect.size.width - size.width) / 2),
                                 std::floor(rect.origin.y + (rect.size.height - size.height) / 2), size.width,
                                 size.height));
}

std::vector<NSRect> MovieIconRibbon_Draw_Angle_Icons(Movie movie, const MovieIconRibbonLayout& layout)
{
    std::vector<NSRect> rects;
    if (layout.angles < 2)
        return rects;
    const bool zoomed = ribbonSomeAngleZoomed(movie);
    for (SInt32 i = 1; i <= layout.angles; ++i) {
        Track track = USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(movie, i);
        const bool hidden = zoomed && track && ribbonZoomMark(track) == 0;
        rects.push_back(layout.angle(i));
        MovieIconRibbon_Draw_Image(hidden ? CFSTR("spliced_track_video_icon_OFF.png") : CFSTR("spliced_track_video_icon.png"),
                                   rects.back());
    }
    return rects;
}

std::vector<NSRect> MovieIconRibbon_Draw_Sound_Icons(Movie movie, const MovieIconRibbonLayout& layout)
{
    std::vector<NSRect> rects;
    SInt32 j = 0;
    for (Track track : MovieIconRibbon_Sound_Tracks(movie)) {
        rects.push_back(layout.sound(++j));
        MovieIconRibbon_Draw_Image(GetTrackEnabled(track) ? CFSTR("movie-frame-volume-on.png")
                                                          : CFSTR("movie-frame-volume-off.png"),
                                   rects.back());
    }
    return rects;
}

SInt32 MovieIconRibbon_Toggle_Sound_at(Movie movie, const MovieIconRibbonLayout& layout, NSPoint point)
{
    const SInt32 j = layout.soundAt(point);
    const std::vector<Track> tracks = MovieIconRibbon_Sound_Tracks(movie);
    if (j < 1 || j > static_cast<SInt32>(tracks.size()))
        return 0;
    Track track = tracks[static_cast<std::size_t>(j - 1)];
    SetTrackEnabled(track, !GetTrackEnabled(track));
    return j;
}

void MovieIconRibbonContentView::mouseDown(const NSEvent* event)
{
    if (handler_ && window())
        handler_(window(), event);
}
