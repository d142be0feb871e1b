// QTMovie of the Cocoa movie layer: an object (retained and released as every object of the
// layer) that owns one movie of the movie toolbox and knows the file it lives in. Movies open
// fully loaded: there is no loading in the background. Editing needs the editable attribute; a
// movie's file can be updated only when it is a reference movie (reference_movie.h) in a place
// the user may write. One thread at a time per movie.
#pragma once

#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"
#include "platform/media/qttime.h"

#include <string>

// Posted by the default notification centre with the QTMovie as object, on the main thread.
extern const CFStringRef QTMovieRateDidChangeNotification;
extern const CFStringRef QTMovieTimeDidChangeNotification;
extern const CFStringRef QTMovieDidEndNotification;
extern const CFStringRef QTMovieEditedNotification;
extern const CFStringRef QTMovieVolumeDidChangeNotification;

class QTMovie;

// A movie's delegate, asked before the movie is given its time.
class QTMovieDelegate {
public:
    virtual ~QTMovieDelegate() = default;
    // True when the delegate gave the movie its time itself.
    virtual bool movieShouldTask(QTMovie* movie) = 0;
};

class QTMovie : public NSObject {
public:
    // Takes over the movie (disposed of with the object); file is the file it lives in, or "".
    QTMovie(Movie movie, std::string file);
    ~QTMovie() override;
    CFTypeID typeID() const override;

    // Autoreleased movie of the file that a file URL names; null when the URL is not a local file
    // URL or the file holds no movie (NewMovieFromPath).
    static QTMovie* movieWithURL(CFURLRef url);
    // A new empty, editable movie (owned by the caller) that lives in a new reference movie at
    // path, written by updateMovieFile; null when path's folder does not exist.
    static QTMovie* newMovieToWritableFile(CFStringRef path);

    Movie quickTimeMovie() const { return movie_; }
    // The duration in the movie's time scale.
    QTTime duration() const;

    // Playing (movie.h "Playing"): the rate, play at the preferred rate, stop, the current time in
    // the movie's time scale, the ends of the active segment, one frame either way.
    float rate() const;
    void setRate(float rate);
    void play();
    void stop();
    QTTime currentTime() const;
    void setCurrentTime(QTTime time);
    void gotoBeginning();
    void gotoEnd();
    void stepForward();
    void stepBackward();
    // 0 to 1.
    float volume() const;
    void setVolume(float volume);
    bool loops() const;
    void setLoops(bool loops);

    void setEditable(bool editable) { editable_ = editable; }
    // Inserts the range of source (in source's time scale) at time (in this movie's time scale);
    // nothing happens unless this movie is editable and both times are definite.
    void insertSegmentOfMovie_timeRange_atTime(const QTMovie* source, QTTimeRange range, QTTime time);

    // True when the movie lives in a reference movie that the user may write (or may create).
    bool canUpdateMovieFile() const;
    // Writes the movie into its file, whole; false (the file as it was) when it cannot.
    bool updateMovieFile();

    bool isEditable() const { return editable_; }
    // The selection, in the movie's time scale; empty (time 0, duration 0) until set.
    QTTimeRange selection() const { return selection_; }
    void setSelection(QTTimeRange selection) { selection_ = selection; }

    // The delegate (not retained; null when none). Setting it announces a change of the key
    // "delegate" to key-value observers.
    NSObject* delegate() const { return delegate_; }
    void setDelegate(NSObject* delegate);
    // Gives the movie its time (MoviesTask), unless a delegate that is a QTMovieDelegate did.
    void task();

private:
    void postChange(platform::media::MovieChange change);

    Movie movie_;
    UInt64 observer_ = 0;
    std::string file_;
    bool fileIsReference_ = false;
    bool editable_ = false;
    QTTimeRange selection_{QTZeroTime, QTZeroTime};
    NSObject* delegate_ = nullptr;
};
