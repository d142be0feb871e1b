// What the grabber window's recording knows of its outputs: the data rate remembered per codec and
// picture size in the preferences file "Capture codecs", the size limit it gives each output, the
// free space left, the clearing of data files that never received media, and the data-rate check,
// which only a DV codec can fail (a part is written to one output here, so the check answers no
// problem for every other codec). Main thread.
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <vector>

struct VolumeParameters;

struct GrabberCodecRate {
    UInt32 codec = 0;   // four characters
    SInt32 rate = 0;    // KB/s
    SInt32 width = 0;
    SInt32 height = 0;
    bool operator==(const GrabberCodecRate&) const = default;
};

// The items of a "Capture codecs" text: "<item><codec>..</codec><name>..</name><rate>..</rate>
// <hor>..</hor><vert>..</vert></item>" each followed by CR; unreadable items are skipped.
std::vector<GrabberCodecRate> GRABBER__Read_Codec_Rates(const std::string& text);
std::string GRABBER__Codec_Item(const GrabberCodecRate& item);

// The remembered rate of the codec at that size; 0 when none (or no file).
SInt32 GRABBER__Remembered_Data_Rate(UInt32 codec, SInt32 width, SInt32 height);
// Remembers the average rate of a recording: only a rate from 20 to 1,000,000 KB/s and a known
// codec; the item of the same codec and size is replaced, and the new item comes last. True when
// written.
bool GRABBER__Remember_Data_Rate(UInt32 codec, double averageKBps, SInt32 width, SInt32 height);
// The size limit of one output in KB/s of data: the remembered rate x 1000 / 3600, else 250 for
// "mp4v" and 500 for other codecs; below 20 becomes 20, above 10,000 becomes 500, above 4000 becomes
// 4000.
SInt32 GRABBER__Output_Rate(UInt32 codec, SInt32 rememberedRate);

// Deletes the "data_part_" files of the folder that hold only a header (1 to 12,287 bytes), passing
// over the folder again while a pass deleted something (at most 10 passes). The number deleted.
SInt32 GRABBER__Delete_Unused_Data_Files(const std::string& folder);

// The megabytes free for the outputs writing into the folder.
double GRABBER__MB_Free_for_Outputs(const std::string& folder);

// The size at which a recording closes its part and begins a new one.
constexpr double kGrabberSmallVolumePartMB = 1800;
// Whether parts on the volume end at that size: its file system caps the size of a file (FAT stops
// short of 4 gigabytes), so it lacks the large-file support that lets a part grow on.
bool GRABBER__Volume_Limits_Part_Size(const VolumeParameters& volume);

// The data-rate check of a recording: a drop below a fifth of the expected rate counts an error.
class GrabberDataRateCheck {
public:
    // codec: the recording's compressor; expectedKBps: what its digitizer delivers.
    GrabberDataRateCheck(UInt32 codec, double expectedKBps) : codec_(codec), expected_(expectedKBps) {}
    // freeMB: the free space now; seconds: the clock now. 1 when a problem is to be counted (more
    // than one drop in a row); 0 otherwise, always for codecs other than DV, and within the minimum
    // interval of the last check. *percent: the measured rate as a share of the expected one.
    SInt32 Get_Capture_Data_Rate_VX2(double freeMB, double seconds, double minimumInterval, double* percent);
    SInt32 consecutiveErrors() const { return errors_; }
    // Whether the codec is one the check tests (DV); for others it never reports a problem.
    bool testsCodec() const;

private:
    UInt32 codec_;
    double expected_;
    double lastFree_ = 0;
    double lastTime_ = -1;
    SInt32 errors_ = 0;
};
