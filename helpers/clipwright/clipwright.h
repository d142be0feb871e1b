// Clipwright: exports one movie in a process of its own, without a window.
//   Clipwright movie_path export_path compression_options_path
// The options file is a property-list dictionary: "movie_type" (0 or absent: the movie is written
// flattened; otherwise the export type), "manufacturer_type" and "movie_settings" (the encoders'
// settings as atoms, platform/media/export/export_settings.h; an options file whose settings are refused
// counts as not valid). Up to 7 attempts are made; failed loads and writes wait 1, 2, ... 7 seconds. Progress, completion and the final
// error are posted as distributed notifications ("com.ostrell.export_progress", "..._done",
// "..._error"). Exit status 0 after a written movie; kExportDiskFullStatus when the export's drive
// is full (not tried again); 1 otherwise. The written file appears only
// complete (fresh name, then renamed) and gets the user's umask.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"

#include <functional>
#include <string>
#include <vector>

// What the program does to the outside, injectable for tests.
struct ClipwrightServices {
    // Posts a distributed notification with no object; immediate: delivered at once.
    std::function<void(CFStringRef name, CFDictionaryRef userInfo, bool immediate)> post;
    std::function<void(int seconds)> sleep;
    std::function<double()> now;                     // seconds since 1970
    std::function<void(const std::string& line)> log;
};

// The delegate of the movie being written: posts the progress of the current attempt.
class movie_export_delegate : public NSObject, public QTMovieDelegate {
public:
    // The delegate of the export of the source movie at path.
    movie_export_delegate(CFStringRef path, const ClipwrightServices& services);
    CFTypeID typeID() const override;

    bool cancel_export = false;
    CFRef<CFStringRef> movie_path;
    double start_time() const { return start_time_; }
    // Starts an attempt: its time, and progress counted afresh.
    void setStart_time(double time)
    {
        start_time_ = time;
        lastPosted_ = -1;
    }

    // In the progress phase (1) posts "com.ostrell.export_progress"; answers whether to go on.
    bool movie_shouldContinueOperation_withPhase_atPercent_withAttributes(QTMovie* movie, long phase, double percent,
                                                                          CFDictionaryRef attributes);
    bool movie_shouldContinueOperation_atPercent(QTMovie* movie, double fraction) override;

private:
    const ClipwrightServices& services_;
    double start_time_ = 0;
    double lastPosted_ = -1;
};

// Runs the program on its arguments (after the program's own path); the exit status.
int Clipwright_main(const std::vector<std::string>& arguments, const ClipwrightServices& services);
