// The client of the owner's online service: a REST interface under one base address. It signs
// in, keeps the returned credential and sends GET, form POST and multipart POST requests that
// carry the credential's token in the header "fenwy-authtoken" and the client's "User-Agent".
//
// - The credential is kept in a private file (0600) of the preferences folder named after the
//   client's credential key, never in the user defaults and never in a log.
// - Only a reply with a 2xx status reaches success; any other status, like a transport error,
//   reaches failure with a description.
// - The service's address and the account come from the deployment file, a private file of the
//   preferences folder written by whoever deploys the program; without it nothing is sent.
// Main thread: requests go out from it and their results come back on the main queue; the client
// must outlive its requests.
#pragma once

#include "diagnostics/url_request.h"
#include "platform/cf/array.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern const char* const KQFenwyAPIPath;                            // "/api/v2"
extern const char* const KQFenwyLogUploadingCredentialDefaultKey;
extern const char* const KQFenwyQuillMatch10UserAgent;              // "com.fenwy.QuillMatch10"
extern const char* const KQFenwyAuthTokenHeader;                    // "fenwy-authtoken"

// Where the service is and the account the program signs in with: the deployment file
// "ServiceDeployment.plist" of the preferences folder, a dictionary with the texts "address"
// (the service's host name), "username" and "token" (the account's secret).
struct KQFenwyDeployment {
    std::string address;
    std::string username;
    std::string token;

    static std::string path();
    // The deployment; none, with *reason saying why, when the file is missing, readable by
    // others than its owner, or lacks one of the texts.
    static std::optional<KQFenwyDeployment> read(std::string* reason);
};

// The sign-in result, each field read from the reply's JSON object under its key ("token",
// "userId", "sqlId", "teamRoles", "schoolRoles", "firstName", "lastName", "photoUris",
// "isSysAdmin", "username", "dateCreated"); texts of another type, or a reply that is not a JSON
// object, leave a field empty.
struct KQFenwyUserCredential {
    std::string token;
    std::string userId;
    std::string sqlId;
    CFRef<CFArrayRef> teamRoles;
    CFRef<CFArrayRef> schoolRoles;
    std::string firstName;
    std::string lastName;
    CFRef<CFArrayRef> photoUris;
    bool isSystemAdmin = false;
    std::string username;
    std::string dateCreated;

    static KQFenwyUserCredential initWithFenwyData(const std::string& bytes);
    // The archive: a property-list dictionary under the keys "KQFenwyUserCredential…Key";
    // schoolRoles is not kept and is empty when restored.
    std::string archivedData() const;
    static std::optional<KQFenwyUserCredential> fromArchivedData(const std::string& data);
};

class KQFenwyHttpBase {
public:
    using Success = std::function<void(const std::string& reply)>;
    using Failure = std::function<void(const std::string& error)>;

    // Null when the base address or the credential key is empty; the credential is loaded.
    static std::unique_ptr<KQFenwyHttpBase> initWithBaseURLString_userCredentialKey_userAgent(
        const std::string& baseURLString, const std::string& userCredentialKey, const std::string& userAgent);
    virtual ~KQFenwyHttpBase() = default;

    // The URL is the base address followed directly by the API path.
    void sendAsynchronousGETToAPIPath_success_failure(const std::string& path, Success success, Failure failure);
    void sendAsynchronousPOSTToAPIPath_parameters_success_failure(const std::string& path, const KQParameters& parameters,
                                                                 Success success, Failure failure);
    // Without a user agent or a token nothing is sent and neither callback runs.
    void sendAsynchronousPOSTToAPIPath_parameters_files_success_failure(const std::string& path,
                                                                       const KQParameters& fields,
                                                                       const std::vector<KQUploadFile>& files,
                                                                       Success success, Failure failure);

    void cleanCookie();
    // Writes the credential's archive to its private file; false when it could not be written.
    bool saveUserCredential();
    // The credential from its private file; none when there is no file or it cannot be trusted.
    void loadUserCredential();
    void removeUserCredential();
    std::string credentialPath() const;

    const std::string& baseURLString() const { return baseURLString_; }
    const std::string& userCredentialKey() const { return userCredentialKey_; }
    const std::string& userAgent() const { return userAgent_; }
    const std::optional<KQFenwyUserCredential>& userCredential() const { return userCredential_; }
    void setUserAgent(std::string userAgent) { userAgent_ = std::move(userAgent); }
    void setUserCredential(std::optional<KQFenwyUserCredential> credential) { userCredential_ = std::move(credential); }

protected:
    KQFenwyHttpBase(std::string baseURLString, std::string userCredentialKey, std::string userAgent);

private:
    KQParameters headerFields() const;
    void send(const platform::URLRequest& request, Success success, Failure failure);

    std::string baseURLString_;
    std::string userCredentialKey_;
    std::string userAgent_;
    std::optional<KQFenwyUserCredential> userCredential_;
};

class KQFenwyHttpManager : public KQFenwyHttpBase {
public:
    // The shared log-uploading client, made by the first call: base address "https://" followed
    // by the deployment's address and the API path. Null when there is no usable deployment.
    static KQFenwyHttpManager* logUploadingManager();
    // A client with the user agent KQFenwyQuillMatch10UserAgent; null as the base's.
    static std::unique_ptr<KQFenwyHttpManager> initWithBaseURLString_userCredentialKey(const std::string& baseURLString,
                                                                                      const std::string& userCredentialKey);

    using LoginSuccess = std::function<void(const KQFenwyUserCredential& credential)>;
    // A form POST to "/login" with "username" and "password". A non-empty accepted reply becomes
    // the stored credential (cookies of the base address are deleted first) and reaches success;
    // an empty one changes nothing and calls nothing.
    void loginWithUsername_andPassword_success_failure(const std::string& username, const std::string& password,
                                                       LoginSuccess success, Failure failure);
    void logout();

private:
    using KQFenwyHttpBase::KQFenwyHttpBase;
};
