// Search_XB: the base of every search of the find window. A search is rewound, then asked again
// and again for its next candidate, each coming back with a flag saying whether it meets the
// search's criteria. Concrete searches are copyable and keyed-archivable; walk positions are kept
// out of the archive, so a copy made through it starts idle. One thread walks a search at a time;
// f_cancel may come from another thread.
//
// The whitespace normalisations work on strings and, element by element, on arrays (nested ones
// too); any other object comes back unchanged with a warning line. Results are autoreleased.
#pragma once

#include "platform/cf/keyed_archive.h"

#include <atomic>

class Search_XB : public NSObject, public NSCoding {
public:
    // Back to the beginning; drops what the previous walk collected. Abstract here: reported.
    virtual void f_rewind();
    // The next candidate (not owned by the caller), or nil when the walk is exhausted; found (may
    // be null) tells whether it meets the criteria. Abstract here: reported, nil.
    virtual NSObject* f_nextObject(bool* found);
    // The next candidate that meets the criteria, or nil when the walk ends first or is cancelled.
    virtual NSObject* f_nextFoundObject();
    // Asks a running walk to stop early, from any thread: f_nextFoundObject then gives nil.
    void f_cancel() { cancelled_ = true; }
    bool p_cancelled() const { return cancelled_; }

protected:
    // A rewound walk is no longer cancelled.
    void f_clearCancel() { cancelled_ = false; }

private:
    std::atomic<bool> cancelled_{false};
};

// Every character of the whitespace-and-newline set removed, wherever it stands.
const NSObject* f_removeWhitespaceForSearch(const NSObject* object);
// Leading and trailing spaces and tabs removed; line breaks stay.
const NSObject* f_trimWhitespaceForSearch(const NSObject* object);

// A copy of the search made through its keyed archive (so it starts idle), or null when it does
// not decode; the caller releases it.
template <class Search>
Search* f_copyThroughArchive(const Search* search)
{
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(search, nullptr));
    auto* copy = static_cast<Search*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&Search::archiveClass()}, data.get(), nullptr));
    if (copy)
        copy->retain();
    return copy;
}
