// The SVG module: drawings through Qt's SVG renderer.
#include "platform/appkit/vector_drawing.h"

#include <QSvgRenderer>

#include <type_traits>

namespace {

class SvgDrawing : public platform::VectorDrawing {
public:
    explicit SvgDrawing(const QByteArray& bytes) : renderer_(bytes) {}
    bool drawable() const { return renderer_.isValid() && !renderer_.defaultSize().isEmpty(); }
    QSize size() const override { return renderer_.defaultSize(); }
    void render(QPainter& painter, const QRectF& box) override { renderer_.render(&painter, box); }

private:
    QSvgRenderer renderer_;
};

}  // namespace

extern "C" platform::VectorDrawing* quill_read_vector_drawing(const QByteArray* bytes)
{
    static_assert(std::is_same_v<decltype(&quill_read_vector_drawing), platform::ReadVectorDrawingFunction>);
    auto drawing = std::make_unique<SvgDrawing>(*bytes);
    return drawing->drawable() ? drawing.release() : nullptr;
}
