#include "remote/saved_connections.h"

#include "core/keychain.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "remote/outbound_connections.h"
#include "ui/dialogs/file_failures.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kLastEntry = 10001;
constexpr const char* kKeychainService = "Quillmatch connections";
constexpr const char* kEntryKeys[] = {"URL", "Port", "Password", "Timeout", "Record", "Bonjour", "Remember", "Name"};

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFRef<CFStringRef> entryKey(const char* field, int n)
{
    return cf("Connection_" + std::string(field) + "_" + std::to_string(n));
}

CFTypeRef value(const char* field, int n)
{
    return NSUserDefaults::standardUserDefaults()->objectForKey(entryKey(field, n).get());
}

void store(const char* field, int n, CFTypeRef object)
{
    NSUserDefaults::standardUserDefaults()->setObject_forKey(object, entryKey(field, n).get());
}

std::optional<bool> boolValue(const char* field, int n)
{
    const CFTypeRef object = value(field, n);
    if (!object || (CFGetTypeID(object) != CFBooleanGetTypeID() && CFGetTypeID(object) != CFNumberGetTypeID()))
        return std::nullopt;
    if (CFGetTypeID(object) == CFBooleanGetTypeID())
        return CFBooleanGetValue(static_cast<CFBooleanRef>(object));
    SInt32 flag = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(object), kCFNumberSInt32Type, &flag);
    return flag != 0;
}

std::optional<double> numberValue(const char* field, int n)
{
    const CFTypeRef object = value(field, n);
    double number = 0;
    if (!object || CFGetTypeID(object) != CFNumberGetTypeID() || !CFNumberGetValue(static_cast<CFNumberRef>(object), kCFNumberDoubleType, &number))
        return std::nullopt;
    return number;
}

std::optional<std::string> stringValue(const char* field, int n)
{
    const CFTypeRef object = value(field, n);
    if (!object || CFGetTypeID(object) != CFStringGetTypeID())
        return std::nullopt;
    return CFStringToUTF8(static_cast<CFStringRef>(object));
}

CFRef<CFNumberRef> number(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

CFRef<CFStringRef> account(const std::string& url, int port)
{
    return cf(url + ":" + std::to_string(port));
}

// Reads ordinary entry n into the list; false where reading stops.
bool loadEntry(int n)
{
    const std::optional<bool> bonjour = boolValue("Bonjour", n);
    if (!bonjour)
        return false;
    if (*bonjour)
        return true;   // discovered peers come back through discovery
    const std::optional<std::string> url = stringValue("URL", n);
    const std::optional<double> port = numberValue("Port", n);
    const std::optional<double> timeout = numberValue("Timeout", n);
    const std::optional<bool> record = boolValue("Record", n);
    const std::optional<bool> remember = boolValue("Remember", n);
    const char* missing = !url ? "URL" : !port ? "port" : !timeout ? "timeout" : !record ? "record" : !remember ? "remember" : nullptr;
    if (missing) {
        std::fprintf(stderr, "Connection %s preference error\n", missing);
        return false;
    }
    std::string password;
    if (*remember) {
        // An older file held the digest in the clear: it is used, and moves to the keychain at the next save.
        const std::optional<std::string> clear = stringValue("Password", n);
        if (NSString* stored = KQKeychainGetPassword(cf(kKeychainService).get(), account(*url, static_cast<int>(*port)).get()))
            password = CFStringToUTF8(stored);
        else if (clear)
            password = *clear;
    }
    COMM__client_connections().add_connection(*url, static_cast<int>(*port), password, *timeout, *record, *remember);
    return true;
}

}  // namespace

void COMM__loadConnections()
{
    for (int n = 0; n <= kLastEntry && loadEntry(n); ++n) {
    }
}

void COMM__saveConnections()
{
    for (int n = 0; value("URL", n) || value("Password", n) || value("Port", n) || value("Timeout", n) || value("Record", n)
                    || value("Bonjour", n) || value("Remember", n);
         ++n)
        for (const char* field : kEntryKeys)
            store(field, n, nullptr);
    const COMM__connections& list = COMM__client_connections();
    int n = 0;
    for (int index = 0; index < list.num_connections(); ++index) {
        COMM__connection_values values;
        if (list.get_connection_values(index, values) != 0)
            continue;
        store("URL", n, cf(values.url).get());
        store("Port", n, number(values.port).get());
        store("Password", n, CFSTR(""));
        store("Timeout", n, number(values.timeout).get());
        store("Record", n, values.record ? kCFBooleanTrue : kCFBooleanFalse);
        store("Bonjour", n, kCFBooleanFalse);
        store("Remember", n, values.remember ? kCFBooleanTrue : kCFBooleanFalse);
        KQKeychainStorePassword(cf(kKeychainService).get(), account(values.url, values.port).get(),
                                values.remember && !values.password.empty() ? cf(values.password).get() : nullptr);
        ++n;
    }
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number(1.0).get(), CFSTR("Communication Version"));
    if (!NSUserDefaults::standardUserDefaults()->synchronize()) {
        const int failure = errno;
        Tell_File_Not_Saved(platform::kUserDefaultsFileName, File_Error_Reason(failure).get());
    }
}
