// Pictures appended to movie files as frames (the picture between the clips of an intercut movie,
// the picture of a card): eight samples of one frame's duration each, at the end of the movie's
// first video track of the frame's size and codec (a new track without one). Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/still_frame.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"

// Refusals of Append_4_FRAME_PIC_to_Movie_on_DISK.
enum : OSErr {
    kPictureFramesNoPicture = -100,
    kPictureFramesNoCodec = -101,
    kPictureFramesNoWidth = -102,
    kPictureFramesCannotWrite = -103,   // the codec cannot compress, or the file cannot be written
    kPictureFramesNotClosed = -105,     // the movie could not be written back
};

// Appends the picture, drawn over black into frame (0, 0, height, width) and deinterlaced when
// deinterlace is set, to the reference movie in the file, in frames of the media time
// scale / 25 (100 units above a scale of 2499; at least 1). A codec name holding "HDV 1080i" makes
// the codec 'icod'. The frames' media lies in a new file beside the movie. 0, a refusal above, or
// the error of reading the movie.
[[nodiscard]] OSErr Append_4_FRAME_PIC_to_Movie_on_DISK(const FSSpec* movieFile, const platform::media::StillFrame* picture,
                                          OSType codecType, ConstStr255Param codecName, OSType trackKey,
                                          TimeScale mediaScale, Rect frame, bool deinterlace);
