// The user that both tracking-data servers' import windows remember: the user name in the user
// defaults ("KQLastUsedSportVUUsernameKey") and the password in the keychain (service "Larkfield
// SportVU Data Server", account the user name), so that either window offers what the other kept.
// Main thread.
#pragma once

#include "importers/sportsdata/sportvu_server.h"

// The remembered user name and its password go into the client; false, with the client untouched,
// when either is missing.
bool KQSportVULoadCredentials(KQSportVUXMLServer& server);
// Remembers the client's user name and password; a client without a user name forgets the user.
void KQSportVUStoreCredentials(const KQSportVUXMLServer& server);
// Forgets the remembered user and deletes its keychain password.
void KQSportVUForgetCredentials();
