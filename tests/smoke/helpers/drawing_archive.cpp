// Writes the keyed archive of a 320 × 240 drawing that shows one yellow filled rectangle at
// (40, 40), 160 × 100, for its whole length: the drawing data a timeline file keeps on an instance.
// Usage: drawing_archive <file>
#include "platform/cf/keyed_archive.h"
#include "support/timed_drawing.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawing_archive <file>\n");
        return 2;
    }
    NSAutoreleasePool pool;
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(320, 240));
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(40, 40, 160, 100), 1, 0.9, 0).get());
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(drawing.get(), nullptr));
    if (!data)
        return 1;
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
    return out ? 0 : 1;
}
