// Inside the platform layer only: what the widgets of a movie view paint, and the two widgets.
#pragma once

#include "platform/appkit/views/view_widget_qt.h"
#include "platform/media/movie_view.h"
#include "platform/media/track_text_drawing.h"
#include "platform/media/video_frame.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

class QDropEvent;
class QPainter;

// One picture of the movie at its current time: a track's frame (and its RGB picture when the
// player converted one) and where it goes in the widget.
struct MoviePicture {
    std::shared_ptr<const platform::media::VideoFrame> frame;
    QRectF target;   // widget coordinates (y down)
    SInt16 layer = 0;
    Track track = nullptr;
    std::shared_ptr<const platform::media::RGBFrame> image;
    double opacity = 1;   // the picture's weight over those behind it
};

// One text track's sample at the movie's current time, where it goes in the widget and the widget
// points per movie point.
struct MovieText {
    std::shared_ptr<const platform::media::DisplayedText> sample;
    QRectF target;
    QSizeF scale;
    SInt16 layer = 0;
};

// What the movie area shows now, each list back to front.
struct MovieContent {
    std::vector<MoviePicture> pictures;
    std::vector<MovieText> texts;
};

struct QTMovieViewPainting {
    // The pictures and texts of the movie now, placed in the widget: together the tracks'
    // rectangles fill the picture rectangle.
    static MovieContent currentContent(QTMovieView& view);
    // Black over the movie area, then (when asked) the content back to front by layer: pictures
    // through drawPicture, texts with the painter, a picture before a text of the same layer.
    // Without drawPicture the pictures are drawn as images, and the player is told their sizes so
    // that it converts the next frames at those sizes as it decodes them.
    static void paintMovieArea(QTMovieView& view, QPainter& painter, bool withContent,
                               const std::function<void(const MoviePicture&)>& drawPicture = {});
    static void paintControllerBar(QTMovieView& view, QPainter& painter);
};

namespace platform::media {

// The widgets of movie views take drags of local files and hand drops to the view.
void acceptFileDrag(QDropEvent* event);
void dropFiles(QTMovieView* view, QDropEvent* event);

// Whether movie views draw through OpenGL here: a context can be made on this display and it draws
// on a graphics card, or QUILL_SOFTWARE_OPENGL is set (asked once per process).
bool openGLAvailable();

// The widget of a movie view that draws frames through OpenGL; null when its module is missing. The
// widget lives in a module of its own (libqmmoviegl, movie_view_gl.cpp), opened by the first such
// widget, so that start-up loads neither it nor Qt's OpenGL libraries.
QWidget* makeMovieGLWidget(QTMovieView* view, QWidget* parent);
// The OpenGL widget no longer reaches its view (which is going away).
void detachMovieGLWidget(QWidget* widget);
// The module's entries, by these names.
using MakeMovieGLWidgetFunction = QWidget* (*)(QTMovieView* view, QWidget* parent);
using DetachMovieGLWidgetFunction = void (*)(QWidget* widget);

// The widget of a movie view that paints frames as images, then the view's drawRect.
class MovieImageWidget : public ViewWidget {
public:
    MovieImageWidget(QTMovieView* view, QWidget* parent) : ViewWidget(view, parent) { setAcceptDrops(true); }
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace platform::media
