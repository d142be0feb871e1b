// The rows of a timeline written straight from the model into a saved file's XML: exactly the text
// its "rows" array of row and instance dictionaries is written as, with no object made per row or
// instance. It stands at "rows" in the dictionary a save writes (TIMELINE_DICTIONARY__Get_Dictionary_for_Saving).
#pragma once

#include "platform/cf/plist.h"
#include "platform/cf/types.h"

class Time_Line__;

class TimelineRowsXML final : public platform::PropertyListXMLValue {
public:
    // What the written rows hold, as the bounds of an opened file count it.
    struct Extent {
        CFIndex rows = 0;
        CFIndex instances = 0;
        CFIndex labels = 0;        // label entries of all instances
        CFIndex longestPath = 0;   // strings in the longest label entry
    };

    // The timeline outlives the value and its rows are not added or removed before it is written.
    explicit TimelineRowsXML(Time_Line__& timeline);

    // The value as the rows of a timeline, or null when it is something else.
    static const TimelineRowsXML* of(CFTypeRef value);

    // What the last write held, counted as it was written; all zero before the first.
    const Extent& extent() const { return written_; }
    // Gives the rows and their visible instances their ids where they have none, as the row
    // dictionaries do, as they are written.
    bool writeXML(platform::PropertyListXMLOut& out) const override;

    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override { return other == this; }
    CFHashCode hash() const override { return static_cast<CFHashCode>(rows_); }

private:
    Time_Line__& timeline_;
    CFIndex rows_ = 0;
    mutable Extent written_;
};
