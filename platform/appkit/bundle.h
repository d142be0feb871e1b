// The application bundle: the folder of the program's resources and its string tables; and the
// user's preferred languages.
//
// - The main bundle's resource folder is found once: the folder named by the environment variable
//   QUILL_RESOURCES, else "resources" beside the executable (the build tree), else
//   "../share/quillmatch" from the executable's folder (an installation). When none exists the
//   bundle has no resource folder and every table is missing.
// - String tables are property lists whose root is a dictionary: the file <table>.plist in
//   translations/<localisation>/ of the resource folder, else in translations/ itself. The
//   localisation is chosen once per bundle: the first preferred language that has a folder there
//   (as written, "de-DE"; with "_", "de_DE"; its language alone, "de"), else "en".
// - A table is read on first use and kept for the life of the bundle. A table that is missing,
//   larger than kStringTableMaxBytes, not a property list or without a dictionary at its root
//   counts as empty (a damaged one is reported once on standard error). Entries that are not
//   strings count as missing. Table names are plain file names; any other name is missing.
// Any thread, except setMainBundle (main thread, before or between uses).
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"

#include <memory>

inline constexpr CFIndex kStringTableMaxBytes = 16L * 1024 * 1024;

class NSBundle : public NSObject {
public:
    // A bundle over the resource folder (null or empty: none). The creator holds one reference.
    explicit NSBundle(CFStringRef resourcePath);
    ~NSBundle() override;
    CFTypeID typeID() const override;

    // The program's bundle, or the one installed with setMainBundle. Not owned by the caller.
    static NSBundle* mainBundle();
    // Installs a bundle as the main bundle (retained); null restores the program's.
    static void setMainBundle(NSBundle* bundle);

    // The resource folder; null when there is none. Not owned by the caller.
    CFStringRef resourcePath() const;
    // The chosen localisation ("en", "de"…). Not owned by the caller.
    CFStringRef localization() const;
    // The path of the image file of that name in images/ of the resource folder, else in the
    // resource folder itself: the name as given when such a file exists, else the name with
    // ".svg", then with ".png". Null when there is none or the name is not a plain file name.
    // Autoreleased.
    CFStringRef pathForImageResource(CFStringRef name) const;
    // The path of the file <name>.<type> in the subfolder (null: none) of the resource folder; null
    // when there is no such regular file or a part is not a plain file name. Autoreleased.
    CFStringRef pathForResource_ofType_inDirectory(CFStringRef name, CFStringRef type, CFStringRef directory) const;

    NSBundle(const NSBundle&) = delete;
    NSBundle& operator=(const NSBundle&) = delete;

private:
    friend const NSString* CFBundleCopyLocalizedString(NSBundle*, const NSString*, const NSString*, const NSString*);
    struct State;   // the localisation and the tables read so far
    std::unique_ptr<State> state_;
};

using CFBundleRef = NSBundle*;

CFBundleRef CFBundleGetMainBundle();
// New string: the table's entry for the key (the empty string stays empty); when the table or the
// entry is missing, value unless it is null or empty, else key. Null only when key and value are
// both null. A null table name is "Localizable".
CFStringRef CFBundleCopyLocalizedString(CFBundleRef bundle, CFStringRef key, CFStringRef value, CFStringRef tableName);

class NSLocale {
public:
    // The user's preferred languages, most preferred first, as language codes with an optional
    // region ("de-DE", "ar"): the entries of LANGUAGE (separated by ":"), then the locale of
    // LC_ALL, LC_MESSAGES or LANG (the first that is set); codesets and modifiers removed, "C" and
    // "POSIX" skipped, each code once. Read afresh on every call. Autoreleased; empty when none.
    static CFArrayRef preferredLanguages();
    // The English name of the country of the user's locale (LC_ALL, else LANG: "fr_CA.UTF-8" gives
    // "Canada"); empty when the locale names no country.
    static std::string currentRegionName();
};
