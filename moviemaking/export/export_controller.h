// The export controller: every list of export sessions gets a row of the export list, and the lists
// run one at a time in the order they were added. Each list's progress controller turns the list's
// reports into updates of its row: percentage, time remaining, the error, the end. Main thread.
#pragma once

#include "export_session.h"

#include <memory>
#include <string>
#include <vector>

class NSWindowController_mutliple_progress_WX;
class KQExportController;

class KQExportProgressController : public KQExportSessionListDelegate,
                                   public std::enable_shared_from_this<KQExportProgressController> {
public:
    KQExportProgressController(UInt32 exportId, std::shared_ptr<KQExportSessionList> list,
                               NSWindowController_mutliple_progress_WX* rows);
    ~KQExportProgressController() override;
    // Counts the list's sessions in the row.
    void setUp();

    UInt32 exportId() const { return exportId_; }
    const std::shared_ptr<KQExportSessionList>& exportSessionList() const { return list_; }
    double startTime() const { return startTime_; }
    KQExportController* delegate = nullptr;

    void exportSessionList_progress(KQExportSessionList* list, float progress) override;
    void exportSessionList_error(KQExportSessionList* list, const KQExportError& error) override;
    void exportSessionList_exportAdded(KQExportSessionList* list, KQExportSession* session) override;
    void exportSessionListFinished(KQExportSessionList* list) override;
    void exportSessionListCancelled(KQExportSessionList* list) override;

private:
    void release();

    UInt32 exportId_;
    double startTime_ = 0;
    float startProgress_ = 0;
    std::shared_ptr<KQExportSessionList> list_;
    NSWindowController_mutliple_progress_WX* rows_;
};

class KQExportController {
public:
    static KQExportController* defaultManager();
    // A controller over a given export list (tests); the shared one uses the program's.
    explicit KQExportController(NSWindowController_mutliple_progress_WX* rows);

    // A new row for the list (file path, description, pause allowed), queued. The export id.
    UInt32 addExportSessionList_withDescription_exportURL_allowPause(std::shared_ptr<KQExportSessionList> list,
                                                                     const std::string& description,
                                                                     const std::string& exportPath, bool allowPause);
    // The list takes over an existing row.
    void addExportSessionList_withExportId(std::shared_ptr<KQExportSessionList> list, UInt32 exportId);
    // Joins the list of the row, or starts one for it.
    void addExportSession_withExportId(std::shared_ptr<KQExportSession> session, UInt32 exportId);
    std::shared_ptr<KQExportSessionList> exportSessionListWithExportId(UInt32 exportId) const;
    std::shared_ptr<KQExportProgressController> exportProgressControllerWithExportId(UInt32 exportId) const;
    // No more sessions come for the row: an empty row is finished.
    void allExportsAddedWithExportId(UInt32 exportId);
    void exportProgressControllerFinished(KQExportProgressController* controller);
    // The queue: the first runs, the others wait.
    const std::vector<std::shared_ptr<KQExportProgressController>>& exportProgressControllers() const { return queue_; }

private:
    void enqueue(UInt32 exportId, std::shared_ptr<KQExportSessionList> list);
    void start(KQExportProgressController& controller);

    NSWindowController_mutliple_progress_WX* rows_;
    std::vector<std::shared_ptr<KQExportProgressController>> queue_;
};
