// QTMovie of the Cocoa movie layer: an object (retained and released as every object of the
// layer) that owns one movie of the movie toolbox and knows the file it lives in. Movies open
// fully loaded: there is no loading in the background. Editing needs the editable attribute; a
// movie's file can be updated only when it is a reference movie (reference_movie.h) in a place
// the user may write. One thread at a time per movie.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/error.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"
#include "platform/media/qttime.h"

#include <map>
#include <string>

// Posted by the default notification centre with the QTMovie as object, on the main thread.
extern const CFStringRef QTMovieRateDidChangeNotification;
extern const CFStringRef QTMovieTimeDidChangeNotification;
extern const CFStringRef QTMovieDidEndNotification;
extern const CFStringRef QTMovieEditedNotification;
extern const CFStringRef QTMovieVolumeDidChangeNotification;

// Attributes of attributeForKey / setAttribute_forKey, as CF values: FileName a string (the path);
// Loops, OpenForPlayback, OpenAsyncOK, IsActive, AskUnresolvedDataRefs, FrameImageHighQuality,
// FrameImageDeinterlaceFields, Editable, PlaysSelectionOnly, Muted, HasVideo, HasAudio booleans;
// LoadState, Rate, Volume, PreferredRate, TimeScale numbers; NaturalSize and CurrentSize
// dictionaries of "width" and "height"; Duration and CurrentTime the text of a QTTime
// (QTStringFromTime). Keys the movie does not know are kept as given.
extern const CFStringRef QTMovieFileNameAttribute;
extern const CFStringRef QTMovieLoopsAttribute;
extern const CFStringRef QTMovieOpenForPlaybackAttribute;
extern const CFStringRef QTMovieOpenAsyncOKAttribute;
extern const CFStringRef QTMovieIsActiveAttribute;
extern const CFStringRef QTMovieAskUnresolvedDataRefsAttribute;
extern const CFStringRef QTMovieFrameImageHighQuality;
extern const CFStringRef QTMovieFrameImageDeinterlaceFields;
extern const CFStringRef QTMovieLoadStateAttribute;
extern const CFStringRef QTMovieEditableAttribute;
extern const CFStringRef QTMoviePlaysSelectionOnlyAttribute;
extern const CFStringRef QTMovieRateAttribute;
extern const CFStringRef QTMovieVolumeAttribute;
extern const CFStringRef QTMovieMutedAttribute;
extern const CFStringRef QTMoviePreferredRateAttribute;
extern const CFStringRef QTMovieTimeScaleAttribute;
extern const CFStringRef QTMovieNaturalSizeAttribute;
extern const CFStringRef QTMovieCurrentSizeAttribute;
extern const CFStringRef QTMovieDurationAttribute;
extern const CFStringRef QTMovieCurrentTimeAttribute;
extern const CFStringRef QTMovieHasVideoAttribute;
extern const CFStringRef QTMovieHasAudioAttribute;

// Load states: movies open fully loaded, so a live movie is always complete.
enum : long { QTMovieLoadStateError = -1, QTMovieLoadStateComplete = 100000 };
class QTMovie;

// Writing attribute: kCFBooleanTrue writes a self-contained movie instead of a reference movie.
extern const CFStringRef QTMovieFlatten;
// Writing attributes of an export: QTMovieExport kCFBooleanTrue, QTMovieExportType the export's
// four-character code as a number ('MooV' QuickTime; 'M4VH', 'M4V ', 'M4VP', 'iphE', 'AVF ' MPEG-4;
// '3gpp' 3GPP), QTMovieExportManufacturer a number (0: any; kHintExporterManufacturer: the movie
// gets streaming hint tracks), QTMovieExportSettings data (the exporter's settings as atoms,
// export_settings.h; absent or empty: the defaults).
inline constexpr SInt64 kHintExporterManufacturer = 0x68696E74;   // 'hint'
extern const CFStringRef QTMovieExport;
extern const CFStringRef QTMovieExportType;
extern const CFStringRef QTMovieExportManufacturer;
extern const CFStringRef QTMovieExportSettings;

// What a movie's delegate (an NSObject that is also a QTMovieDelegate) is asked.
class QTMovieDelegate {
public:
    virtual ~QTMovieDelegate() = default;
    // True when the delegate gave the movie its time itself.
    virtual bool movieShouldTask(QTMovie* movie) { return false; }
    // The progress of a long operation (writing a flattened movie), fraction 0 to 1; answering
    // false stops the operation.
    virtual bool movie_shouldContinueOperation_atPercent(QTMovie* movie, double fraction) { return true; }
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

    // A new movie (owned by the caller) with a copy of this movie's tracks, box, user data and
    // play settings, living in no file.
    QTMovie* copy() const;
    // Writes the movie to the file at path, whole: a reference movie; with QTMovieFlatten a
    // self-contained movie in the container of path's extension, with QTMovieExport one in the
    // container of the export type, both exported (ExportMovieToPath: copied where the cuts allow,
    // encoded again elsewhere; the delegate follows the progress). The movie's own file stays as it
    // is. False, with an old file at path untouched, when the movie plays that file, the export type
    // is unknown or the file cannot be written (reference_movie.h, movie_flatten.h).
    bool writeToFile_withAttributes(CFStringRef path, CFDictionaryRef attributes);
    // The same; on failure *error (when given) receives a new error of domain
    // "NSOSStatusErrorDomain" with the status as its code and a description.
    bool writeToFile_withAttributes_error(CFStringRef path, CFDictionaryRef attributes, CFErrorRef* error);
    // A new movie (owned by the caller) made from the attributes: the file of
    // QTMovieFileNameAttribute, else a new empty editable movie; the other attributes are then set
    // in the dictionary's order. Null (with *error, when given, the movie error) when the file holds
    // no movie; *error is noErr otherwise.
    static QTMovie* initWithAttributes_error(CFDictionaryRef attributes, OSErr* error);
    // The live movie whose address is the number; null when no live movie has it.
    static QTMovie* liveMovieWithAddress(UInt64 address);

    // Autoreleased value of the attribute; null for a key the movie neither knows nor was given.
    CFTypeRef attributeForKey(CFStringRef key) const;
    void setAttribute_forKey(CFTypeRef value, CFStringRef key);
    // Autoreleased dictionary of every attribute.
    CFDictionaryRef movieAttributes() const;

    // Whether the movie would give itself time; the program gives movies their time (MoviesTask), so
    // this changes nothing but the answer.
    bool idling() const { return idling_; }
    void setIdling(bool idling) { idling_ = idling; }
    bool muted() const { return mutedVolume_ >= 0; }
    // Muting keeps the volume to give back when unmuted.
    void setMuted(bool muted);
    // The size of the movie's box; setting it keeps the box's top-left corner.
    NSSize currentSize() const;
    void setCurrentSize(NSSize size);
    // The size of the movie's natural bounds (GetMovieNaturalBoundsRect).
    NSSize naturalSize() const;

    // The selection (in the movie's time scale; empty at 0 unless set). While the movie plays the
    // selection only, the selection is its active segment.
    QTTimeRange selection() const { return selection_; }
    QTTime selectionStart() const { return selection_.time; }
    QTTime selectionDuration() const { return selection_.duration; }
    void setSelection(QTTimeRange selection);
    bool playsSelectionOnly() const { return playsSelectionOnly_; }
    void setPlaysSelectionOnly(bool only);

    // Autoreleased arrays of QTTrack (qttrack.h): every track, and those of a media type
    // (QTMediaTypeVideo ...), in track order.
    CFArrayRef tracks();
    CFArrayRef tracksOfMediaType(CFStringRef mediaType);
    bool isEditable() const { return editable_; }

    // Chapters (movie_chapters.h): their number; the index of the chapter that holds the time (the
    // last one starting at or before it, 0 before the first), -1 for a movie without chapters or an
    // indefinite time; the start of a chapter in the movie's time scale (zero time for chapter 0 of
    // a movie without chapters), the indefinite time for an index that is not a chapter.
    NSInteger chapterCount() const;
    NSInteger chapterIndexForTime(QTTime time) const;
    QTTime startTimeOfChapter(NSInteger index) const;

    // Values attached under a key object (compared by identity), retained while attached and
    // released with the movie; a null value removes the key. Not owned by the caller.
    void setAssociatedObject(const void* key, CFTypeRef value);
    CFTypeRef associatedObject(const void* key) const;

    // The delegate (not retained; null when none). Setting it announces a change of the key
    // "delegate" to key-value observers.
    NSObject* delegate() const { return delegate_; }
    void setDelegate(NSObject* delegate);
    // Gives the movie its time (MoviesTask), unless a delegate that is a QTMovieDelegate did.
    void task();

private:
    void postChange(platform::media::MovieChange change);
    void applyActiveSegment();

    Movie movie_;
    UInt64 observer_ = 0;
    std::string file_;
    bool fileIsReference_ = false;
    bool editable_ = false;
    bool idling_ = true;
    bool playsSelectionOnly_ = false;
    SInt16 mutedVolume_ = -1;                       // the volume before muting; -1 when not muted
    QTTimeRange selection_{QTZeroTime, QTZeroTime};
    CFRef<CFMutableDictionaryRef> otherAttributes_;   // keys the movie keeps as given
    NSObject* delegate_ = nullptr;
    std::map<const void*, CFRef<CFTypeRef>> associated_;
};
