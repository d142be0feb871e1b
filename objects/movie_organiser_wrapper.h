// KQMovieOrganiserWrapper: one movie organiser window seen as an object, as far as instances are
// sent to it: a clip from an instance's plain values, sharing a row with the other clips of the
// same code that one user action sends. It owns nothing and is used at once. Main thread only.
#pragma once

#include "objects/instance_data.h"
#include "platform/toolbox/window.h"

class Movie_Organiser_Class__;
class INSTANCE_class_Movie_Organiser;

class KQMovieOrganiserWrapper : public NSObject {
public:
    // Autoreleased; nil for a window that is no movie organiser.
    static KQMovieOrganiserWrapper* wrapWindowRef(WindowRef window);
    CFTypeID typeID() const override;

    WindowRef windowRef() const { return window_; }
    // A new clip at the end of the clips row named by the data's code that was made during the
    // current event (a new row otherwise), with the data's movie, times, labels, code, note,
    // unique id and instance number; null without data or organiser.
    INSTANCE_class_Movie_Organiser* appendRowWithInstanceData(const KQInstanceData* data);

private:
    explicit KQMovieOrganiserWrapper(WindowRef window) : window_(window) {}
    WindowRef window_;
};
