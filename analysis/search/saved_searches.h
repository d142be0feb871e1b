// The saved and recent searches of the find window: named searches (instance, text or replace searches)
// kept as keyed archives in files of the settings folder ("SearchesSaved.plist",
// "SearchesRecent.plist"). The recent list holds the newest first, at most 20, a search equal to
// one already listed moving that one to the front. Main thread only.
#pragma once

#include "analysis/search/search_base.h"

#include <string>
#include <vector>

inline constexpr std::size_t kMaxRecentSearches = 20;

class SavedSearchObject_XB : public NSObject, public NSCoding {
public:
    // A new entry holding the search (retained); the caller releases it.
    static SavedSearchObject_XB* initWithName_object(CFStringRef name, Search_XB* search);
    static const NSKeyedArchiveClass& archiveClass();

    CFStringRef p_name() const { return name_.get(); }
    Search_XB* p_object() const { return object_.get(); }

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "SavedSearchObject_XB"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    SavedSearchObject_XB(CFStringRef name, Search_XB* search);
    static NSObject* decode(NSCoder* decoder);

    CFRef<CFStringRef> name_;
    CFRef<Search_XB*> object_;
};

using SavedSearchList_XB = std::vector<CFRef<SavedSearchObject_XB*>>;

// The entries of the file; empty when it is missing or cannot be read (reported).
SavedSearchList_XB f_readSavedSearches(const std::string& path);
// False when the file cannot be written: told in a notice that does not wait (ui/dialogs/file_failures.h).
bool f_writeSavedSearches(const std::string& path, const SavedSearchList_XB& searches);
// Puts the search at the front of the recent list, named by its description.
void f_addRecentSearch(SavedSearchList_XB& recent, Search_XB* search);
