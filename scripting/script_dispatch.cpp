#include "script_dispatch.h"

#include "core/cocoa_support.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string address(const void* pointer)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", pointer);
    return buffer;
}

}  // namespace

// ---------------------------------------------------------------- graph

void KQDirectedAcyclicGraphVertex::addDirectedEdge(KQDirectedAcyclicGraphVertex* vertex) { directedEdges_.insert(vertex); }

void KQDirectedAcyclicGraphVertex::removeEdge(KQDirectedAcyclicGraphVertex* vertex) { directedEdges_.erase(vertex); }

bool KQDirectedAcyclicGraphVertex::canReachVertex(const KQDirectedAcyclicGraphVertex* vertex) const
{
    if (!vertex) {
        core::cocoa::assertionFailed("findVertex != nil");
        return false;
    }
    if (vertex == this)
        return true;
    // The graph holds no cycle, so the search needs no visited set.
    return std::any_of(directedEdges_.begin(), directedEdges_.end(),
                       [vertex](const KQDirectedAcyclicGraphVertex* edge) { return edge->canReachVertex(vertex); });
}

std::string KQDirectedAcyclicGraphVertex::description() const
{
    std::string text;
    for (const KQDirectedAcyclicGraphVertex* edge : directedEdges_)
        text += "\tedge " + address(edge) + "\n";
    return text;
}

bool KQDirectedAcyclicGraph::addObject(const void* object, const void* object2)
{
    if (!object) {
        core::cocoa::assertionFailed("object != nil");
        return false;
    }
    if (!object2) {
        core::cocoa::assertionFailed("object2 != nil");
        return false;
    }
    KQDirectedAcyclicGraphVertex* from = getVertexWithObject(object);
    KQDirectedAcyclicGraphVertex* to = getVertexWithObject(object2);
    if (to->canReachVertex(from))
        return false;
    from->addDirectedEdge(to);
    return true;
}

void KQDirectedAcyclicGraph::removeEdgeForObject(const void* object, const void* object2)
{
    if (!object) {
        core::cocoa::assertionFailed("object != nil");
        return;
    }
    if (!object2) {
        core::cocoa::assertionFailed("object2 != nil");
        return;
    }
    KQDirectedAcyclicGraphVertex* from = vertexWithObject(object);
    if (!from) {
        core::cocoa::assertionFailed("vertex != nil");
        return;
    }
    KQDirectedAcyclicGraphVertex* to = vertexWithObject(object2);
    if (!to) {
        core::cocoa::assertionFailed("vertex2 != nil");
        return;
    }
    from->removeEdge(to);
}

KQDirectedAcyclicGraphVertex* KQDirectedAcyclicGraph::vertexWithObject(const void* object) const
{
    const auto found = vertices_.find(object);
    return found == vertices_.end() ? nullptr : found->second.get();
}

KQDirectedAcyclicGraphVertex* KQDirectedAcyclicGraph::getVertexWithObject(const void* object)
{
    if (KQDirectedAcyclicGraphVertex* vertex = vertexWithObject(object))
        return vertex;
    auto vertex = std::make_unique<KQDirectedAcyclicGraphVertex>();
    KQDirectedAcyclicGraphVertex* made = vertex.get();
    addVertex(std::move(vertex), object);
    return made;
}

void KQDirectedAcyclicGraph::addVertex(std::unique_ptr<KQDirectedAcyclicGraphVertex> vertex, const void* object)
{
    vertices_[object] = std::move(vertex);
}

std::string KQDirectedAcyclicGraph::description() const
{
    std::string text;
    for (const auto& entry : vertices_)
        text += "Graph\n" + address(entry.first) + "\n";
    return text;
}

// ---------------------------------------------------------------- dispatch

KQDispatch::KQDispatch(std::function<void()> block) : executeBlock_(std::move(block)) {}

KQDispatch::~KQDispatch() { wait(); }

std::string KQDispatch::queueLabel() const { return "com.ostrell.script" + address(this); }

void KQDispatch::execute()
{
    thread_ = std::thread([this] {
        executeBlock_();
        if (delegate_)
            delegate_->dispatchDidFinish(*this);
    });
    queueId_ = thread_.get_id();
}

void KQDispatch::wait()
{
    if (!thread_.joinable())
        return;
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();   // released from its own queue, after its report: nothing of it runs any more
    else
        thread_.join();
}

// ---------------------------------------------------------------- manager

KQDispatchManager::KQDispatchManager(std::uint32_t maxCount) : maxCount_(maxCount)
{
    executingDispatches_.reserve(maxCount);
    pendingDispatches_.reserve(256);
}

std::unique_ptr<KQDispatchManager> KQDispatchManager::initWithMaximumSimultaneousScripts(std::uint32_t maxCount)
{
    if (maxCount == 0) {
        core::cocoa::assertionFailed("myMaxCount > 0");
        return nullptr;
    }
    if (maxCount > KQDispatchManagerMaximumSynchronized) {
        core::cocoa::assertionFailed("myMaxCount <= KQDispatchManagerMaximumSynchronized");
        return nullptr;
    }
    return std::unique_ptr<KQDispatchManager>(new KQDispatchManager(maxCount));
}

KQDispatchManager::~KQDispatchManager()
{
    std::vector<std::unique_ptr<KQDispatch>> finished;
    {
        std::unique_lock lock(lock_);
        idle_.wait(lock, [this] { return executingDispatches_.empty() && pendingDispatches_.empty(); });
        finished.swap(finishedDispatches_);
    }
    for (const auto& dispatch : finished)
        dispatch->wait();
}

void KQDispatchManager::execute(std::function<void()> block)
{
    if (dispatchWithQueue(std::this_thread::get_id())) {
        block();   // managed work waiting for other work: inline, without a slot
        return;
    }
    auto dispatch = std::make_unique<KQDispatch>(std::move(block));
    dispatch->setDelegate(this);
    executeDispatch(std::move(dispatch));
}

void KQDispatchManager::executeDispatch(std::unique_ptr<KQDispatch> dispatch)
{
    std::lock_guard lock(lock_);
    if (executingDispatches_.size() < maxCount_)
        start(std::move(dispatch));
    else
        pendingDispatches_.push_back(std::move(dispatch));
}

void KQDispatchManager::start(std::unique_ptr<KQDispatch> dispatch)
{
    KQDispatch& started = *dispatch;
    executingDispatches_.push_back(std::move(dispatch));
    started.execute();
}

void KQDispatchManager::dispatchDidFinish(KQDispatch& dispatch)
{
    std::lock_guard lock(lock_);
    const auto found = std::find_if(executingDispatches_.begin(), executingDispatches_.end(),
                                    [&dispatch](const auto& running) { return running.get() == &dispatch; });
    if (found != executingDispatches_.end()) {
        finishedDispatches_.push_back(std::move(*found));
        executingDispatches_.erase(found);
    }
    if (std::unique_ptr<KQDispatch> next = nextPendingDispatch())
        start(std::move(next));
    else if (executingDispatches_.empty() && allBlocksAdded_ && delegate_)
        delegate_->dispatchManagerDidFinish(*this);
    if (executingDispatches_.empty())
        idle_.notify_all();
}

std::unique_ptr<KQDispatch> KQDispatchManager::nextPendingDispatch()
{
    if (pendingDispatches_.empty())
        return nullptr;
    std::unique_ptr<KQDispatch> next = std::move(pendingDispatches_.front());
    pendingDispatches_.erase(pendingDispatches_.begin());
    return next;
}

std::vector<KQDispatch*> KQDispatchManager::dispatches() const
{
    std::lock_guard lock(lock_);
    std::vector<KQDispatch*> running;
    for (const auto& dispatch : executingDispatches_)
        running.push_back(dispatch.get());
    return running;
}

KQDispatch* KQDispatchManager::dispatchWithQueue(std::thread::id queue) const
{
    for (KQDispatch* dispatch : dispatches())
        if (dispatch->queue() == queue)
            return dispatch;
    return nullptr;
}

std::size_t KQDispatchManager::pendingCount() const
{
    std::lock_guard lock(lock_);
    return pendingDispatches_.size();
}

bool KQDispatchManager::allBlocksAdded() const
{
    std::lock_guard lock(lock_);
    return allBlocksAdded_;
}

void KQDispatchManager::setAllBlocksAdded(bool flag)
{
    std::lock_guard lock(lock_);
    allBlocksAdded_ = flag;
    if (flag && executingDispatches_.empty() && delegate_)
        delegate_->dispatchManagerDidFinish(*this);
}
