// Inside the platform layer only: what the widgets of a movie view paint, and the two widgets.
#pragma once

#include "platform/appkit/view_widget_qt.h"
#include "platform/media/movie_view.h"
#include "platform/media/video_frame.h"

#include <QRectF>

#include <memory>
#include <vector>

class QDropEvent;
class QPainter;

// One picture of the movie at its current time: a track's frame and where it goes in the widget.
struct MoviePicture {
    std::shared_ptr<const platform::media::VideoFrame> frame;
    QRectF target;   // widget coordinates (y down)
};

struct QTMovieViewPainting {
    // The pictures of the movie's player now, back to front, placed in the widget.
    static std::vector<MoviePicture> currentPictures(QTMovieView& view);
    // Black over the movie area (the pictures drawn as images when asked), then the controller bar.
    static void paintMovieArea(QTMovieView& view, QPainter& painter, bool withPictures);
    static void paintControllerBar(QTMovieView& view, QPainter& painter);
};

namespace platform::media {

// The widgets of movie views take drags of local files and hand drops to the view.
void acceptFileDrag(QDropEvent* event);
void dropFiles(QTMovieView* view, QDropEvent* event);

// Whether an OpenGL context can be made on this display (asked once per process).
bool openGLAvailable();

// The widget of a movie view that draws frames through OpenGL (movie_view_gl.cpp).
QWidget* makeMovieGLWidget(QTMovieView* view, QWidget* parent);
// The OpenGL widget no longer reaches its view (which is going away).
void detachMovieGLWidget(QWidget* widget);

// The widget of a movie view that paints frames as images, then the view's drawRect.
class MovieImageWidget : public ViewWidget {
public:
    MovieImageWidget(QTMovieView* view, QWidget* parent) : ViewWidget(view, parent) { setAcceptDrops(true); }
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace platform::media
