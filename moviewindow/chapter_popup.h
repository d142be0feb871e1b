// The chapter popup of a movie's controller bar: lists the chapters of the movie, shows the one the
// movie is in, and moves the movie to the start of the chapter picked. Main thread.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/media/movie_chapters.h"

#include <vector>

class KQChapterPopUpButton : public NSPopUpButton {
public:
    // The button of the movie, holding its chapter list; null (a failed expectation reported) for
    // a null movie. The caller owns the button.
    static KQChapterPopUpButton* initWithFrame_movie(NSRect frame, Movie movie);

    Movie movie() const { return movie_; }
    // The movie's chapter titles as the items, then the selection of the current chapter.
    void updateChapters();
    // Selects the chapter the movie's current time lies in (the last one after its start).
    void updateChapterSelection();
    // Moves the movie to the start of the chapter of that item (the last chapter when out of range).
    void newChapter(NSInteger item);
    // The width the widest chapter title needs.
    CGFloat sizeToFitWidth();

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    KQChapterPopUpButton(NSRect frame, Movie movie);

    Movie movie_;
    std::vector<MovieChapter> chapters_;
};
