#include "analysis/search/saved_searches.h"

#include "analysis/search/instance_search.h"
#include "analysis/search/replace_search.h"
#include "analysis/search/text_search.h"
#include "core/cocoa_extensions.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/developer_log.h"
#include "core/logging.h"
#include "ui/dialogs/file_failures.h"

#include <algorithm>

namespace {

constexpr CFTypeID kSavedSearchTypeID = 0x53565348;   // 'SVSH'
constexpr CFTypeID kSavedSearchFileTypeID = 0x53565346;   // 'SVSF'
constexpr CFIndex kSavedSearchesMaxBytes = 4 << 20;

const CFStringRef kSavedNameKey = CFSTR("SavedSearchObject_XB.p_name");
const CFStringRef kSavedObjectKey = CFSTR("SavedSearchObject_XB.p_object");
const CFStringRef kSavedListKey = CFSTR("SavedSearches_XB.p_searches");

// The root object of a file: the list of entries.
class SavedSearchFile final : public NSObject, public NSCoding {
public:
    explicit SavedSearchFile(SavedSearchList_XB searches) : searches_(std::move(searches)) {}
    static const NSKeyedArchiveClass& archiveClass()
    {
        static const NSKeyedArchiveClass fileClass{"SavedSearches_XB", &SavedSearchFile::decode};
        return fileClass;
    }
    const SavedSearchList_XB& searches() const { return searches_; }
    CFTypeID typeID() const override { return kSavedSearchFileTypeID; }
    const char* classNameForKeyedArchiver() const override { return "SavedSearches_XB"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        std::vector<const void*> values;
        for (const auto& entry : searches_)
            values.push_back(entry.get());
        const auto array = CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
        coder->encodeObject_forKey(static_cast<const NSObject*>(static_cast<const void*>(array.get())), kSavedListKey);
    }

private:
    static NSObject* decode(NSCoder* decoder)
    {
        auto* array = decoder->decodeObjectOfClasses_forKey({&kNSArrayArchiveClass, &SavedSearchObject_XB::archiveClass()},
                                                            kSavedListKey);
        if (!array || CFGetTypeID(array) != CFArrayGetTypeID())
            return nullptr;
        const auto* values = static_cast<CFArrayRef>(static_cast<const void*>(array));
        SavedSearchList_XB searches;
        for (CFIndex i = 0; i < CFArrayGetCount(values); ++i) {
            auto* entry = dynamic_cast<SavedSearchObject_XB*>(
                static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(values, i))));
            if (entry)
                searches.push_back(CFRef<SavedSearchObject_XB*>::retain(entry));
        }
        return new SavedSearchFile(std::move(searches));
    }

    SavedSearchList_XB searches_;
};

}  // namespace

SavedSearchObject_XB::SavedSearchObject_XB(CFStringRef name, Search_XB* search)
    : name_(CFRef<CFStringRef>::retain(name)), object_(CFRef<Search_XB*>::retain(search))
{
}

SavedSearchObject_XB* SavedSearchObject_XB::initWithName_object(CFStringRef name, Search_XB* search)
{
    return name && search ? new SavedSearchObject_XB(name, search) : nullptr;
}

const NSKeyedArchiveClass& SavedSearchObject_XB::archiveClass()
{
    static const NSKeyedArchiveClass entryClass{"SavedSearchObject_XB", &SavedSearchObject_XB::decode};
    return entryClass;
}

CFTypeID SavedSearchObject_XB::typeID() const
{
    return kSavedSearchTypeID;
}

void SavedSearchObject_XB::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(static_cast<const NSObject*>(static_cast<const void*>(name_.get())), kSavedNameKey);
    coder->encodeObject_forKey(object_.get(), kSavedObjectKey);
}

NSObject* SavedSearchObject_XB::decode(NSCoder* decoder)
{
    auto* name = decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, kSavedNameKey);
    auto* search = dynamic_cast<Search_XB*>(decoder->decodeObjectOfClasses_forKey(
        {&InstanceSearch_XB::archiveClass(), &ReplaceSearch_XB::archiveClass(), &TextSearch_XB::archiveClass()},
        kSavedObjectKey));
    if (!name || !search)
        return nullptr;
    return new SavedSearchObject_XB(static_cast<CFStringRef>(static_cast<const void*>(name)), search);
}

SavedSearchList_XB f_readSavedSearches(const std::string& path)
{
    platform::FileReadFailure failure = platform::FileReadFailure::none;
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kSavedSearchesMaxBytes, &failure));
    if (!data)
        return {};
    auto* file = dynamic_cast<SavedSearchFile*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&SavedSearchFile::archiveClass()}, data.get(), nullptr));
    if (!file) {
        XBLogWarning("The searches in %s cannot be read", path.c_str());
        return {};
    }
    return file->searches();
}

bool f_writeSavedSearches(const std::string& path, const SavedSearchList_XB& searches)
{
    const auto file = CFRef<SavedSearchFile*>::adopt(new SavedSearchFile(searches));
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(file.get(), nullptr));
    if (path.empty()) {
        platform::logSaveFailure("searches", "no settings folder");
        return false;
    }
    return Write_File_Noticing_Failure(data.get(), path);
}

void f_addRecentSearch(SavedSearchList_XB& recent, Search_XB* search)
{
    if (!search)
        return;
    std::erase_if(recent, [search](const CFRef<SavedSearchObject_XB*>& entry) { return entry->p_object()->isEqual(search); });
    const auto name = CFRef<NSString*>::adopt(search->copyDescription());
    recent.insert(recent.begin(), CFRef<SavedSearchObject_XB*>::adopt(SavedSearchObject_XB::initWithName_object(name.get(), search)));
    if (recent.size() > kMaxRecentSearches)
        recent.resize(kMaxRecentSearches);
}
