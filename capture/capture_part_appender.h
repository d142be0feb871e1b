// The per-timeline appender of captured movie parts: a queue of parts (URL, cut time, added flag),
// the stages that follow the first part (resize, then show the timeline), and a repeating 1 s timer
// whose tick appends the next part and runs the next stage, and that ends once capture has been
// reported terminated more than 5 s ago and no part waits. Each timeline owns at most one, made on
// first use and finished when the timeline goes; capture completion makes it, and the parts that
// arrive for the timeline after that come here. Main thread.
#pragma once

#include "platform/appkit/services/timer.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/qttime.h"
#include "platform/toolbox/windows/window.h"

#include <memory>
#include <vector>

class KQCaptureHD5MoviePart {
public:
    static std::unique_ptr<KQCaptureHD5MoviePart> Create_KQCaptureHD5MoviePart();
    // Keeps a file URL made from the URL's path; nothing for null.
    void set_NSURL(CFURLRef url);
    CFURLRef get_set_NSURL() const { return movie_part_url.get(); }
    void set_Cut_time(QTTime time) { cut_time = time; }
    QTTime get_Cut_time() const { return cut_time; }
    void set_part_has_been_added_to_timeline(long added) { part_has_been_added_to_timeline = added; }
    long get_part_has_been_added_to_timeline() const { return part_has_been_added_to_timeline; }

private:
    CFRef<CFURLRef> movie_part_url;
    QTTime cut_time{};
    long part_has_been_added_to_timeline = 0;
};

class KQCaptureHD5 {
public:
    // The timeline's appender, made (with its timer running) when it has none; null for a window
    // without a timeline.
    static KQCaptureHD5* get_KQCaptureHD5_for_timeline(WindowRef timeline);
    // Gets or makes the appender and stores the time of termination.
    static void capture_has_terminated(WindowRef timeline);
    // 0 when queued, 1 when the timeline captures without timeline updates, -1 without a live
    // window or appender.
    static SInt32 add_movie_part_for_timeline(WindowRef timeline, CFURLRef url, QTTime cut);
    static double getTimelineMovieDuration(WindowRef timeline);

    explicit KQCaptureHD5(WindowRef timeline);
    ~KQCaptureHD5();   // ends the timer and frees the queue (finish_up_class)

    void Timer_SetUp();
    void Timer_end();
    bool timerRuns() const { return timer_ != nullptr; }
    void set_capture_has_terminated();
    double capture_has_terminated_at() const { return capture_has_terminated_secs; }
    SInt32 add_capture_movie_part_item_to_array(CFURLRef url, QTTime cut);
    // The index of the first part not yet added; -1 when none waits.
    long get_index_of_next_movie_part_in_array_to_be_added() const;
    bool are_there_any_movie_parts_still_to_be_added() const;
    KQCaptureHD5MoviePart* part(long index) const;
    // Appends the first part not yet added, unless an append is in progress: 0; -1 without a queue.
    SInt32 ADD_next_MOVIE_PART_to_timeline();
    // Puts the whole part (the length of its pictures) at the end of the timeline's movie,
    // announced to other copies by the distributed messages "<CAPTURE_HD>update_movie_part__START"
    // and "...__END"; the record counts as added 0.1 s later. 0; -1 without a timeline or a file.
    SInt32 APPEND_this_movie_file_TO_TIMELINE(KQCaptureHD5MoviePart& record);
    bool adding_a_movie_part_now() const { return adding_a_movie_part_now_so_try_later; }
    // The timer's work: the next part, then one stage, then the end of the timer when all is done.
    void MAIN_TIMER__do_startup_and_process_movie_parts();
    // One stage a call: 1 when one ran.
    SInt32 do_Staged_procedures_other_than_add_movie_parts();
    void first_part_added();
    // Ends the timer when no part waits and termination lies more than 5 s back.
    void stop_timer_if_capture_and_timeline_is_fully_updated();
    double getTimelineMovieDuration() const { return timelineMovieDuration; }

private:
    void show_TIMELINE_during_capture();

    double timelineMovieDuration = 0;
    CFRef<NSTimer*> timer_;
    std::vector<std::unique_ptr<KQCaptureHD5MoviePart>> movie_parts;
    WindowRef timeline = nullptr;
    double capture_has_terminated_secs = 0;
    bool adding_a_movie_part_now_so_try_later = false;
    // Tells the delayed end of an append whether the appender still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    long preparation_first_movie_part_LAST_cycle = 0;
    long preparation_first_movie_part_has_already_been_added = 0;
    long preparation_movie_has_been_resized_so_show_timeline_next = 0;
};
