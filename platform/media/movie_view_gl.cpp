// The OpenGL movie view module: the widget of a movie view that draws through OpenGL: each frame's three planes go to the card as textures of one
// byte per pixel and a shader turns YUV 4:2:0 (BT.601, limited range) into RGB; the controller bar
// and the view's drawRect are painted over them.
#include "platform/media/movie_view_qt.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPaintEvent>

#include "platform/appkit/graphics_qt.h"

#include <array>
#include <type_traits>

namespace platform::media {

namespace {

const char* const kVertexShader = R"(
attribute vec2 position;
attribute vec2 texturePoint;
varying vec2 coordinate;
void main()
{
    coordinate = texturePoint;
    gl_Position = vec4(position, 0.0, 1.0);
})";

const char* const kFragmentShader = R"(
varying highp vec2 coordinate;
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
uniform highp float opacity;
void main()
{
    highp float y = 1.164 * (texture2D(planeY, coordinate).r - 0.0625);
    highp float u = texture2D(planeU, coordinate).r - 0.5;
    highp float v = texture2D(planeV, coordinate).r - 0.5;
    gl_FragColor = vec4(y + 1.596 * v, y - 0.392 * u - 0.813 * v, y + 2.017 * u, opacity);
})";

class MovieGLWidget : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    MovieGLWidget(QTMovieView* view, QWidget* parent) : QOpenGLWidget(parent), view_(view)
    {
        setMouseTracking(true);
        setFocusPolicy(view->acceptsFirstResponder() ? Qt::ClickFocus : Qt::NoFocus);
        setAcceptDrops(true);
    }
    void detach() { view_ = nullptr; }
    ~MovieGLWidget() override
    {
        if (!textures_[0] || !context())
            return;
        makeCurrent();
        glDeleteTextures(3, textures_.data());
        doneCurrent();
    }

protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        program_.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
        program_.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
        program_.bindAttributeLocation("position", 0);
        program_.bindAttributeLocation("texturePoint", 1);
        program_.link();
        glGenTextures(3, textures_.data());
        uploaded_.reset();
        sizes_ = {};
        for (GLuint texture : textures_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }

    void paintGL() override
    {
        if (!view_)
            return;
        QPainter painter(this);
        QTMovieViewPainting::paintMovieArea(*view_, painter, true, [this, &painter](const MoviePicture& picture) {
            painter.beginNativePainting();
            drawFrame(picture.frame, picture.target, picture.opacity);
            painter.endNativePainting();
        });
        QTMovieViewPainting::paintControllerBar(*view_, painter);
        PaintContext context(&painter, height(), view_->isFlipped());
        view_->setNeedsDisplay(false);
        view_->drawRect(view_->bounds());
    }

    void mousePressEvent(QMouseEvent* event) override { send(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { send(event); }
    void mouseMoveEvent(QMouseEvent* event) override { send(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { send(event); }
    void dragEnterEvent(QDragEnterEvent* event) override { acceptFileDrag(event); }
    void dropEvent(QDropEvent* event) override { dropFiles(view_, event); }
    void wheelEvent(QWheelEvent* event) override
    {
        if (view_)
            sendWheelEvent(view_, event);
    }

private:
    void send(QMouseEvent* event)
    {
        if (view_)
            sendMouseEvent(view_, this, event);
    }

    void upload(int plane, const VideoFrame& frame)
    {
        const int width = plane ? (frame.width + 1) / 2 : frame.width;
        const int height = plane ? (frame.height + 1) / 2 : frame.height;
        glActiveTexture(GL_TEXTURE0 + plane);
        glBindTexture(GL_TEXTURE_2D, textures_[plane]);
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool rowLength = !context()->isOpenGLES() || context()->format().majorVersion() >= 3;
        if (rowLength)
            glPixelStorei(GL_UNPACK_ROW_LENGTH, frame.strides[plane]);
        // A texture of the same size is refilled rather than made again.
        const QSize size(width, height);
        if (sizes_[plane] != size) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
            sizes_[plane] = size;
        }
        if (rowLength || frame.strides[plane] == width) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE, GL_UNSIGNED_BYTE, frame.planes[plane]);
        } else {
            std::vector<std::uint8_t> rows(static_cast<size_t>(width) * height);
            for (int row = 0; row < height; ++row)
                std::copy_n(frame.planes[plane] + static_cast<long>(row) * frame.strides[plane], width, rows.data() + static_cast<long>(row) * width);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE, GL_UNSIGNED_BYTE, rows.data());
        }
        if (rowLength)
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);   // the painter's glyph uploads rely on it
    }

    // Draws the frame into target (widget points, y down), at its weight over what is behind it.
    void drawFrame(const std::shared_ptr<const VideoFrame>& picture, const QRectF& target, double opacity)
    {
        const VideoFrame& frame = *picture;
        if (target.isEmpty() || frame.width <= 0 || frame.height <= 0 || !program_.isLinked())
            return;
        if (picture != uploaded_) {
            for (int plane = 0; plane < 3; ++plane)
                upload(plane, frame);
            uploaded_ = picture;
        }
        for (int plane = 0; plane < 3; ++plane) {
            glActiveTexture(GL_TEXTURE0 + plane);
            glBindTexture(GL_TEXTURE_2D, textures_[plane]);
        }
        const double w = width();
        const double h = height();
        const std::array<GLfloat, 8> positions = {
            GLfloat(2 * target.left() / w - 1), GLfloat(1 - 2 * target.top() / h),
            GLfloat(2 * target.right() / w - 1), GLfloat(1 - 2 * target.top() / h),
            GLfloat(2 * target.left() / w - 1), GLfloat(1 - 2 * target.bottom() / h),
            GLfloat(2 * target.right() / w - 1), GLfloat(1 - 2 * target.bottom() / h),
        };
        const std::array<GLfloat, 8> texturePoints = {0, 0, 1, 0, 0, 1, 1, 1};
        program_.bind();
        program_.setUniformValue("planeY", 0);
        program_.setUniformValue("planeU", 1);
        program_.setUniformValue("planeV", 2);
        program_.setUniformValue("opacity", GLfloat(opacity));
        if (opacity < 1) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);   // the picture stays opaque
        }
        program_.enableAttributeArray(0);
        program_.enableAttributeArray(1);
        program_.setAttributeArray(0, GL_FLOAT, positions.data(), 2);
        program_.setAttributeArray(1, GL_FLOAT, texturePoints.data(), 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (opacity < 1)
            glDisable(GL_BLEND);
        program_.disableAttributeArray(0);
        program_.disableAttributeArray(1);
        program_.release();
        glActiveTexture(GL_TEXTURE0);
    }

    QTMovieView* view_;
    QOpenGLShaderProgram program_;
    std::array<GLuint, 3> textures_{};
    // The frame whose planes the textures hold, and the textures' sizes.
    std::shared_ptr<const VideoFrame> uploaded_;
    std::array<QSize, 3> sizes_{};
};

}  // namespace

}  // namespace platform::media

extern "C" QWidget* quill_make_movie_gl_widget(QTMovieView* view, QWidget* parent)
{
    static_assert(std::is_same_v<decltype(&quill_make_movie_gl_widget), platform::media::MakeMovieGLWidgetFunction>);
    return new platform::media::MovieGLWidget(view, parent);
}

extern "C" void quill_detach_movie_gl_widget(QWidget* widget)
{
    static_assert(std::is_same_v<decltype(&quill_detach_movie_gl_widget), platform::media::DetachMovieGLWidgetFunction>);
    if (auto* glWidget = dynamic_cast<platform::media::MovieGLWidget*>(widget))
        glWidget->detach();
}
