// The online service's client: requests, sign-in and the credential's private file.
#include "diagnostics/service_client.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/json.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/security/private_file.h"

#include <cstdio>

const char* const KQFenwyAPIPath = "/api/v2";
const char* const KQFenwyLogUploadingCredentialDefaultKey = "KQFenwyLogUploadingCredentialDefaultKey";
const char* const KQFenwyQuillMatch10UserAgent = "com.fenwy.QuillMatch10";
const char* const KQFenwyAuthTokenHeader = "fenwy-authtoken";

namespace {

// Reply fields and their archive keys; schoolRoles has no archive key.
struct CredentialKey {
    const char* reply;
    const char* archive;
};
constexpr CredentialKey kToken{"token", "KQFenwyUserCredentialTokenKey"};
constexpr CredentialKey kUserId{"userId", "KQFenwyUserCredentialUserIdKey"};
constexpr CredentialKey kSqlId{"sqlId", "KQFenwyUserCredentialSQLIdKey"};
constexpr CredentialKey kTeamRoles{"teamRoles", "KQFenwyUserCredentialTeamRolesKey"};
constexpr CredentialKey kSchoolRoles{"schoolRoles", nullptr};
constexpr CredentialKey kFirstName{"firstName", "KQFenwyUserCredentialFirstNameKey"};
constexpr CredentialKey kLastName{"lastName", "KQFenwyUserCredentialLastNameKey"};
constexpr CredentialKey kPhotoUris{"photoUris", "KQFenwyUserCredentialPhotoUrisKey"};
constexpr CredentialKey kIsSysAdmin{"isSysAdmin", "KQFenwyUserCredentialIsSysAdminKey"};
constexpr CredentialKey kUsername{"username", "KQFenwyUserCredentialUsernameKey"};
constexpr CredentialKey kDateCreated{"dateCreated", "KQFenwyUserCredentialDateCreatedKey"};

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFTypeRef valueOf(CFDictionaryRef dictionary, const char* key)
{
    return static_cast<CFTypeRef>(CFDictionaryGetValue(dictionary, cf(key).get()));
}

std::string textOf(CFDictionaryRef dictionary, const char* key)
{
    const CFTypeRef value = valueOf(dictionary, key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : "";
}

CFRef<CFArrayRef> listOf(CFDictionaryRef dictionary, const char* key)
{
    const CFTypeRef value = valueOf(dictionary, key);
    if (!value || CFGetTypeID(value) != CFArrayGetTypeID())
        return {};
    return CFRef<CFArrayRef>::retain(static_cast<CFArrayRef>(value));
}

// A boolean's value, or a number's being non-zero.
bool boolOf(CFDictionaryRef dictionary, const char* key)
{
    const CFTypeRef value = valueOf(dictionary, key);
    if (value && CFGetTypeID(value) == CFBooleanGetTypeID())
        return CFBooleanGetValue(static_cast<CFBooleanRef>(value));
    double number = 0;
    return value && CFGetTypeID(value) == CFNumberGetTypeID() &&
           CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) && number != 0;
}

// The credential from a dictionary whose keys are the reply's or the archive's.
KQFenwyUserCredential credentialFrom(CFDictionaryRef fields, bool archived)
{
    const auto key = [archived](const CredentialKey& k) { return archived ? k.archive : k.reply; };
    KQFenwyUserCredential credential;
    credential.token = textOf(fields, key(kToken));
    credential.userId = textOf(fields, key(kUserId));
    credential.sqlId = textOf(fields, key(kSqlId));
    credential.teamRoles = listOf(fields, key(kTeamRoles));
    if (!archived)
        credential.schoolRoles = listOf(fields, kSchoolRoles.reply);
    credential.firstName = textOf(fields, key(kFirstName));
    credential.lastName = textOf(fields, key(kLastName));
    credential.photoUris = listOf(fields, key(kPhotoUris));
    credential.isSystemAdmin = boolOf(fields, key(kIsSysAdmin));
    credential.username = textOf(fields, key(kUsername));
    credential.dateCreated = textOf(fields, key(kDateCreated));
    return credential;
}

CFRef<CFDictionaryRef> dictionaryOf(const CFRef<CFTypeRef>& object)
{
    if (!object || CFGetTypeID(object.get()) != CFDictionaryGetTypeID())
        return {};
    return CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(object.get()));
}

bool accepted(int status)
{
    return status >= 200 && status < 300;
}

}  // namespace

std::string KQFenwyDeployment::path()
{
    const std::string folder = platform::preferencesFolder();
    return folder.empty() ? "" : folder + "/ServiceDeployment.plist";
}

std::optional<KQFenwyDeployment> KQFenwyDeployment::read(std::string* reason)
{
    const std::string file = path();
    platform::PrivateFileStatus status = platform::PrivateFileStatus::missing;
    const std::optional<std::string> content = file.empty() ? std::nullopt : platform::readPrivateFile(file, &status);
    std::string why;
    CFRef<CFDictionaryRef> fields;
    if (status == platform::PrivateFileStatus::missing)
        why = "no deployment file at " + file;
    else if (status == platform::PrivateFileStatus::tooOpen)
        why = "the deployment file " + file + " may be read by others than its owner (it must have permissions 0600)";
    else if (!content)
        why = "the deployment file " + file + " cannot be read";
    else {
        const CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
            CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(content->data()), static_cast<CFIndex>(content->size())));
        fields = dictionaryOf(CFRef<CFTypeRef>::adopt(
            CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr)));
    }
    KQFenwyDeployment deployment;
    if (fields) {
        deployment = {textOf(fields.get(), "address"), textOf(fields.get(), "username"), textOf(fields.get(), "token")};
        if (deployment.address.empty() || deployment.username.empty() || deployment.token.empty())
            why = "the deployment file " + file + " lacks its address, username or token";
    } else if (why.empty())
        why = "the deployment file " + file + " is not a property list of a dictionary";
    if (reason)
        *reason = why;
    if (!why.empty())
        return std::nullopt;
    return deployment;
}

KQFenwyUserCredential KQFenwyUserCredential::initWithFenwyData(const std::string& bytes)
{
    const CFRef<CFDictionaryRef> fields = dictionaryOf(JSONObjectWithData(bytes));
    return fields ? credentialFrom(fields.get(), false) : KQFenwyUserCredential{};
}

std::string KQFenwyUserCredential::archivedData() const
{
    const CFRef<CFMutableDictionaryRef> archive = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto setText = [&](const CredentialKey& key, const std::string& text) {
        CFDictionarySetValue(archive.get(), cf(key.archive).get(), cf(text).get());
    };
    const auto setList = [&](const CredentialKey& key, const CFRef<CFArrayRef>& list) {
        if (list)
            CFDictionarySetValue(archive.get(), cf(key.archive).get(), list.get());
    };
    setText(kToken, token);
    setText(kUserId, userId);
    setText(kSqlId, sqlId);
    setList(kTeamRoles, teamRoles);
    setText(kFirstName, firstName);
    setText(kLastName, lastName);
    setList(kPhotoUris, photoUris);
    CFDictionarySetValue(archive.get(), cf(kIsSysAdmin.archive).get(), isSystemAdmin ? kCFBooleanTrue : kCFBooleanFalse);
    setText(kUsername, username);
    setText(kDateCreated, dateCreated);
    const CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, archive.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!data)
        return {};
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                       static_cast<std::size_t>(CFDataGetLength(data.get())));
}

std::optional<KQFenwyUserCredential> KQFenwyUserCredential::fromArchivedData(const std::string& bytes)
{
    const CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    const CFRef<CFDictionaryRef> fields = dictionaryOf(
        CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr)));
    if (!fields)
        return std::nullopt;
    return credentialFrom(fields.get(), true);
}

KQFenwyHttpBase::KQFenwyHttpBase(std::string baseURLString, std::string userCredentialKey, std::string userAgent)
    : baseURLString_(std::move(baseURLString)), userCredentialKey_(std::move(userCredentialKey)), userAgent_(std::move(userAgent))
{
    loadUserCredential();
}

std::unique_ptr<KQFenwyHttpBase> KQFenwyHttpBase::initWithBaseURLString_userCredentialKey_userAgent(
    const std::string& baseURLString, const std::string& userCredentialKey, const std::string& userAgent)
{
    if (baseURLString.empty() || userCredentialKey.empty())
        return nullptr;
    return std::unique_ptr<KQFenwyHttpBase>(new KQFenwyHttpBase(baseURLString, userCredentialKey, userAgent));
}

KQParameters KQFenwyHttpBase::headerFields() const
{
    KQParameters fields;
    if (userCredential_ && !userCredential_->token.empty())
        fields.emplace_back(KQFenwyAuthTokenHeader, userCredential_->token);
    if (!userAgent_.empty())
        fields.emplace_back("User-Agent", userAgent_);
    return fields;
}

void KQFenwyHttpBase::send(const platform::URLRequest& request, Success success, Failure failure)
{
    platform::sendAsynchronousRequest(request, [success = std::move(success), failure = std::move(failure)](
                                                   const platform::URLResult& result) {
        if (result.transportError)
            failure(*result.transportError);
        else if (!accepted(result.statusCode))
            failure("The service answered with HTTP status " + std::to_string(result.statusCode));
        else
            success(result.body);
    });
}

void KQFenwyHttpBase::sendAsynchronousGETToAPIPath_success_failure(const std::string& path, Success success, Failure failure)
{
    send(KQURLRequest::requestGetWithURL_headerParameters(baseURLString_ + path, headerFields()), std::move(success),
         std::move(failure));
}

void KQFenwyHttpBase::sendAsynchronousPOSTToAPIPath_parameters_success_failure(const std::string& path,
                                                                              const KQParameters& parameters,
                                                                              Success success, Failure failure)
{
    send(KQURLRequest::requestPOSTWithURL_headerParameters_bodyParameters(baseURLString_ + path, headerFields(), parameters),
         std::move(success), std::move(failure));
}

void KQFenwyHttpBase::sendAsynchronousPOSTToAPIPath_parameters_files_success_failure(const std::string& path,
                                                                                    const KQParameters& fields,
                                                                                    const std::vector<KQUploadFile>& files,
                                                                                    Success success, Failure failure)
{
    if (userAgent_.empty() || !userCredential_ || userCredential_->token.empty())
        return;
    send(KQURLRequest::requestPOSTWithURL_headerParameters_bodyParameters_files(baseURLString_ + path, headerFields(),
                                                                                 fields, files),
         std::move(success), std::move(failure));
}

void KQFenwyHttpBase::cleanCookie()
{
    platform::deleteCookiesForURL(baseURLString_);
}

std::string KQFenwyHttpBase::credentialPath() const
{
    const std::string folder = platform::preferencesFolder();
    return folder.empty() ? "" : folder + "/" + userCredentialKey_ + ".plist";
}

bool KQFenwyHttpBase::saveUserCredential()
{
    const std::string path = credentialPath();
    if (path.empty() || !userCredential_)
        return false;
    return platform::writePrivateFile(path, userCredential_->archivedData());
}

void KQFenwyHttpBase::loadUserCredential()
{
    const std::string path = credentialPath();
    const std::optional<std::string> archive = path.empty() ? std::nullopt : platform::readPrivateFile(path);
    userCredential_ = archive ? KQFenwyUserCredential::fromArchivedData(*archive) : std::nullopt;
}

void KQFenwyHttpBase::removeUserCredential()
{
    const std::string path = credentialPath();
    if (!path.empty())
        std::remove(path.c_str());
    userCredential_.reset();
}

KQFenwyHttpManager* KQFenwyHttpManager::logUploadingManager()
{
    static KQFenwyHttpManager* const shared = [] () -> KQFenwyHttpManager* {
        const std::optional<KQFenwyDeployment> deployment = KQFenwyDeployment::read(nullptr);
        if (!deployment)
            return nullptr;
        return initWithBaseURLString_userCredentialKey("https://" + deployment->address + KQFenwyAPIPath,
                                                       KQFenwyLogUploadingCredentialDefaultKey)
            .release();
    }();
    return shared;
}

std::unique_ptr<KQFenwyHttpManager> KQFenwyHttpManager::initWithBaseURLString_userCredentialKey(
    const std::string& baseURLString, const std::string& userCredentialKey)
{
    if (baseURLString.empty() || userCredentialKey.empty())
        return nullptr;
    return std::unique_ptr<KQFenwyHttpManager>(
        new KQFenwyHttpManager(baseURLString, userCredentialKey, KQFenwyQuillMatch10UserAgent));
}

void KQFenwyHttpManager::loginWithUsername_andPassword_success_failure(const std::string& username,
                                                                      const std::string& password,
                                                                      LoginSuccess success, Failure failure)
{
    sendAsynchronousPOSTToAPIPath_parameters_success_failure(
        "/login", {{"username", username}, {"password", password}},
        [this, success = std::move(success)](const std::string& reply) {
            if (reply.empty())
                return;
            cleanCookie();
            setUserCredential(KQFenwyUserCredential::initWithFenwyData(reply));
            saveUserCredential();
            success(*userCredential());
        },
        std::move(failure));
}

void KQFenwyHttpManager::logout()
{
    removeUserCredential();
    cleanCookie();
}
