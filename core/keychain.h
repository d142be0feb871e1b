// Passwords kept in the user's keychain per service and account (texts passed as UTF-8). No state
// is kept here: every call asks the keychain anew. Failures never reach the caller: reading gives
// null, storing reports a failed expectation and leaves the keychain as it was. Main thread.
#pragma once

#include "platform/cf/string.h"

// The stored password (autoreleased), or null when there is none, it cannot be read or
// serviceName is null (reported). A null account stands for the empty account name.
NSString* KQKeychainGetPassword(CFStringRef serviceName, CFStringRef accountName);
// Stores or replaces the password; a null password deletes the item (nothing when there is none).
void KQKeychainStorePassword(CFStringRef serviceName, CFStringRef accountName, CFStringRef password);
