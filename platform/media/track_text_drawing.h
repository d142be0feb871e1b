// Inside the platform layer only: the samples that a movie's enabled text tracks show at a time, and
// how a movie view draws them in their tracks' rectangles.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/text_media.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace platform::media {

struct TextMedia;

// A text sample decoded for display: its text and descriptor.
struct DisplayedText {
    QString text;
    TextDescription description;
};

// A text track at a time: its layer, its rectangle in the movie's coordinates (its dimensions moved
// and scaled by its matrix) and the sample it shows, null when it shows none.
struct TrackText {
    std::shared_ptr<const DisplayedText> sample;
    SInt16 layer = 0;
    QRectF rect;
};

// Decodes each shown sample once: a track keeps its decoded sample while it shows the same one.
class TrackTextCache {
public:
    // The movie's enabled text tracks, and its enabled timecode tracks set to show their timecode,
    // with a non-empty rectangle, in track order, with the samples
    // they show at the movie time; a sample marked not to be displayed shows nothing.
    std::vector<TrackText> tracksAt(Movie movie, SInt64 time);

private:
    struct Entry {
        std::shared_ptr<const TextMedia> media;
        std::size_t index = 0;
        std::shared_ptr<const DisplayedText> sample;
    };

    std::map<const TrackRecord*, Entry> entries_;
};

// Draws the sample into target, the track's rectangle in widget coordinates, scale widget points
// per movie point across and down: the background over the text box, the highlight, then the lines
// (broken at carriage returns and line feeds) in the shipped font, justified, clipped to the box.
void drawTrackText(QPainter& painter, const DisplayedText& text, const QRectF& target, QSizeF scale);

}  // namespace platform::media
