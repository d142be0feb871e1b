// The dependency graph and dispatch manager of a run of scripts. Both are general: they know
// nothing of scripts beyond the objects and blocks they are given.
//
// KQDirectedAcyclicGraph records which running work waits for which other work; it refuses any
// edge that would close a cycle. It has no lock of its own: its user serialises every call.
//
// KQDispatchManager runs every block on a serial queue of its own (a thread of its own), at most
// maximumSimultaneousScripts at once; the rest start in arrival order as running ones finish. A
// block submitted from inside a running block runs at once, inline, and takes no slot. Its delegate
// hears once, when allBlocksAdded is set and nothing runs any more: at the setting itself (on the
// caller's thread) or at the finish of the last block after it (on that block's thread), in both
// cases while the manager's lock is held.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KQDirectedAcyclicGraphVertex {
public:
    void addDirectedEdge(KQDirectedAcyclicGraphVertex* vertex);
    void removeEdge(KQDirectedAcyclicGraphVertex* vertex);
    // A vertex reaches itself and everything its edges reach.
    bool canReachVertex(const KQDirectedAcyclicGraphVertex* vertex) const;
    std::string description() const;

private:
    std::unordered_set<KQDirectedAcyclicGraphVertex*> directedEdges_;
};

class KQDirectedAcyclicGraph {
public:
    // Adds the edge a to b unless b already reaches a (or a is b); true when added.
    bool addObject(const void* object, const void* object2);
    // Removes the edge a to b; both must already have vertices.
    void removeEdgeForObject(const void* object, const void* object2);
    KQDirectedAcyclicGraphVertex* vertexWithObject(const void* object) const;
    KQDirectedAcyclicGraphVertex* getVertexWithObject(const void* object);
    void addVertex(std::unique_ptr<KQDirectedAcyclicGraphVertex> vertex, const void* object);
    std::string description() const;

private:
    std::unordered_map<const void*, std::unique_ptr<KQDirectedAcyclicGraphVertex>> vertices_;
};

class KQDispatch;

class KQDispatchDelegate {
public:
    virtual ~KQDispatchDelegate() = default;
    virtual void dispatchDidFinish(KQDispatch& dispatch) = 0;
};

// One unit of work on a serial queue of its own; the queue is identified by its thread.
class KQDispatch {
public:
    explicit KQDispatch(std::function<void()> block);
    ~KQDispatch();
    KQDispatch(const KQDispatch&) = delete;
    KQDispatch& operator=(const KQDispatch&) = delete;

    // Runs the block on the dispatch's queue, then tells the delegate there.
    void execute();
    std::thread::id queue() const { return queueId_; }
    std::string queueLabel() const;
    KQDispatchDelegate* delegate() const { return delegate_; }
    void setDelegate(KQDispatchDelegate* delegate) { delegate_ = delegate; }
    // Waits until the block and the delegate's report are over (never from the dispatch's own queue).
    void wait();

private:
    std::function<void()> executeBlock_;
    KQDispatchDelegate* delegate_ = nullptr;
    std::thread thread_;
    std::thread::id queueId_;
};

class KQDispatchManager;

class KQDispatchManagerDelegate {
public:
    virtual ~KQDispatchManagerDelegate() = default;
    virtual void dispatchManagerDidFinish(KQDispatchManager& manager) = 0;
};

inline constexpr std::uint32_t KQDispatchManagerMaximumSynchronized = 256;

class KQDispatchManager : private KQDispatchDelegate {
public:
    // Null (with a failed expectation) unless 0 < maxCount <= KQDispatchManagerMaximumSynchronized.
    static std::unique_ptr<KQDispatchManager> initWithMaximumSimultaneousScripts(std::uint32_t maxCount);
    // Waits for every submitted block to finish; never called from the manager's own work or report.
    ~KQDispatchManager() override;
    KQDispatchManager(const KQDispatchManager&) = delete;
    KQDispatchManager& operator=(const KQDispatchManager&) = delete;

    void execute(std::function<void()> block);
    void executeDispatch(std::unique_ptr<KQDispatch> dispatch);
    // The running dispatches, in start order (a copy).
    std::vector<KQDispatch*> dispatches() const;
    // The running dispatch that owns the queue, or null.
    KQDispatch* dispatchWithQueue(std::thread::id queue) const;
    std::size_t pendingCount() const;

    bool allBlocksAdded() const;
    void setAllBlocksAdded(bool flag);
    std::uint32_t maximumSimultaneousScripts() const { return maxCount_; }
    KQDispatchManagerDelegate* delegate() const { return delegate_; }
    void setDelegate(KQDispatchManagerDelegate* delegate) { delegate_ = delegate; }

private:
    explicit KQDispatchManager(std::uint32_t maxCount);
    void dispatchDidFinish(KQDispatch& dispatch) override;
    std::unique_ptr<KQDispatch> nextPendingDispatch();
    void start(std::unique_ptr<KQDispatch> dispatch);

    const std::uint32_t maxCount_;
    mutable std::recursive_mutex lock_;
    std::condition_variable_any idle_;
    std::vector<std::unique_ptr<KQDispatch>> executingDispatches_;
    std::vector<std::unique_ptr<KQDispatch>> pendingDispatches_;
    std::vector<std::unique_ptr<KQDispatch>> finishedDispatches_;
    KQDispatchManagerDelegate* delegate_ = nullptr;
    bool allBlocksAdded_ = false;
};
