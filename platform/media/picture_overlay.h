// A picture laid over the pictures of a movie being written (movie_flatten.h), such as a drawing
// burnt into them: made once from an image placed in the picture, kept as the runs of its pixels
// that are not fully transparent, and blended into each picture in the picture's own form, 8-bit
// planar YUV of any chroma subsampling (full or limited range, BT.601, or BT.709 where the picture
// says so) or packed RGB, without converting the picture. An overlay may also be made of others
// laid one over another, bottom first, as separate pictures composite. The cost of a blend follows
// the pixels drawn, not the picture's size. Immutable once made; any thread.
#pragma once

#include "platform/appkit/graphics.h"

#include <memory>
#include <mutex>
#include <vector>

struct AVFrame;

namespace platform::media {

class PictureOverlay {
public:
    // The image as an overlay of width x height (the image scaled to that size when it has another);
    // null for a null image or size, or an image without a pixel that is not fully transparent.
    static std::shared_ptr<const PictureOverlay> fromImage(CGImageRef image, int width, int height);
    // The image scaled to the rectangle (pixels from the top left, taken to whole pixels) of a
    // picture of width x height; what falls outside the picture is left out. Null as above, and
    // for an image wholly outside the picture.
    static std::shared_ptr<const PictureOverlay> fromImage(CGImageRef image, CGRect placed, int width, int height);
    // The overlays laid one over another, the first lowest; nulls and those of another size than the
    // first are left out. Null when none is left.
    static std::shared_ptr<const PictureOverlay> layered(std::vector<std::shared_ptr<const PictureOverlay>> parts);
    ~PictureOverlay();
    PictureOverlay(const PictureOverlay&) = delete;
    PictureOverlay& operator=(const PictureOverlay&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Blends the overlay over a frame of its size; false, with the frame unchanged, for a frame of
    // another size or of a pixel format it cannot blend into.
    bool blendInto(AVFrame* frame) const;

private:
    PictureOverlay(int width, int height);

    // Premultiplied pixels (red, green, blue, alpha) of the runs, row after row.
    struct Run {
        int y = 0;
        int x = 0;
        int length = 0;
        std::size_t first = 0;   // index of the run's first pixel
    };
    // The overlay in the form of one kind of frame: per plane, runs of samples with their weight
    // (alpha) and their premultiplied value times 255.
    struct PlaneRuns {
        std::vector<Run> runs;
        std::vector<UInt8> alpha;
        std::vector<UInt16> value;
    };
    struct Layout;
    const Layout* layoutFor(const AVFrame& frame) const;
    // Blends this overlay's own pixels; the frame is of its size and a form it blends into.
    void blendOwn(AVFrame* frame) const;

    int width_;
    int height_;
    std::vector<Run> runs_;
    std::vector<UInt8> pixels_;   // 4 bytes a pixel
    std::vector<std::shared_ptr<const PictureOverlay>> parts_;
    mutable std::mutex layoutsLock_;
    mutable std::vector<std::unique_ptr<Layout>> layouts_;
};

}  // namespace platform::media
