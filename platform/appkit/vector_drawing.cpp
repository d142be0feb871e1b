#include "platform/appkit/vector_drawing.h"

#include "platform/appkit/services/modules.h"

namespace platform {

std::unique_ptr<VectorDrawing> readVectorDrawing(const QByteArray& bytes)
{
    static const auto read = reinterpret_cast<ReadVectorDrawingFunction>(moduleEntry("libqmsvg.so", "quill_read_vector_drawing"));
    return std::unique_ptr<VectorDrawing>(read ? read(&bytes) : nullptr);
}

}  // namespace platform
