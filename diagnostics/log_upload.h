// Log upload: the log files of earlier runs ("log-….txt" in the analytics log folder, the current
// run's file left out) go to the online service one after the other, each deleted once the service
// has accepted it (a 2xx reply). The client signs in with the deployment's account first; without
// a deployment file the upload is off, which a note of the developer log (in the run's log file)
// says once. The first failure ends the sequence: the files not yet accepted stay for the next run.
// Progress is written as analytics lines of op "logging"; the account's token is never written
// anywhere. Main thread: the whole chain runs there, one request at a time.
#pragma once

#include "diagnostics/service_client.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KQLogUpload : public std::enable_shared_from_this<KQLogUpload> {
public:
    // The application's start of the sequence, once per run after the launch line: nothing when
    // logging is disabled, when another copy of the program runs, or without a deployment.
    static void uploadingLoggingFiles();
    // The number of running copies of the program (this one included) of the user.
    static unsigned appRunningCount();

    // A sequence over the client, signing in with the account, for the files of the folder other
    // than the current one; finished (when given) runs once when the sequence ends, unless the
    // service never answers (an empty sign-in reply, or no token for the upload).
    static std::shared_ptr<KQLogUpload> create(KQFenwyHttpManager& client, std::string folder,
                                               std::string currentFileName, std::string username,
                                               std::string token, std::function<void()> finished = {});

    // Lists the files, signs in and uploads them.
    void start();
    // Sends the head of the list and continues with the rest.
    void uploadLogFiles(std::vector<std::string> names);

private:
    KQLogUpload(KQFenwyHttpManager& client, std::string folder, std::string currentFileName, std::string username,
                std::string token, std::function<void()> finished);
    void finish();

    KQFenwyHttpManager& client_;
    std::string folder_;
    std::string currentFileName_;
    std::string username_;
    std::string token_;
    std::function<void()> finished_;
};
