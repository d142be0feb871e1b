// Whether movie views draw through OpenGL, and their OpenGL widgets from the module that holds them.
#include "platform/media/movie_view_qt.h"

#include "platform/appkit/services/modules.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace platform::media {

namespace {

constexpr char kMovieGLModule[] = "libqmmoviegl.so";

// Whether the context draws on the processor (Mesa's llvmpipe, softpipe or swrast), where converting
// frames to images costs a fraction of texturing and composing the window on it.
bool softwareRenderer(QOpenGLContext& context)
{
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString name = QString::fromLatin1(renderer ? renderer : "").toLower();
    return name.contains(QLatin1String("llvmpipe")) || name.contains(QLatin1String("softpipe"))
        || name.contains(QLatin1String("swrast")) || name.contains(QLatin1String("software"));
}

}  // namespace

bool openGLAvailable()
{
    static const bool available = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return false;
        QOpenGLContext context;
        QOffscreenSurface surface;
        surface.create();
        if (!context.create() || !surface.isValid() || !context.makeCurrent(&surface))
            return false;
        return !softwareRenderer(context) || qEnvironmentVariableIsSet("QUILL_SOFTWARE_OPENGL");
    }();
    return available;
}

QWidget* makeMovieGLWidget(QTMovieView* view, QWidget* parent)
{
    static const auto make = reinterpret_cast<MakeMovieGLWidgetFunction>(moduleEntry(kMovieGLModule, "quill_make_movie_gl_widget"));
    return make ? make(view, parent) : nullptr;
}

void detachMovieGLWidget(QWidget* widget)
{
    static const auto detach =
        reinterpret_cast<DetachMovieGLWidgetFunction>(moduleEntry(kMovieGLModule, "quill_detach_movie_gl_widget"));
    if (detach)
        detach(widget);
}

}  // namespace platform::media
