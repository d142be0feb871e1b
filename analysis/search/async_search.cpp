#include "analysis/search/async_search.h"

#include "platform/appkit/services/main_queue.h"
#include "core/logging.h"

#include <thread>

namespace {

constexpr CFTypeID kAsynchSearchTypeID = 0x41534E43;   // 'ASNC'
constexpr int kCandidatesPerPool = 300;

}  // namespace

AsynchSearch_XB* AsynchSearch_XB::init()
{
    return new AsynchSearch_XB;
}

CFTypeID AsynchSearch_XB::typeID() const
{
    return kAsynchSearchTypeID;
}

bool AsynchSearch_XB::f_startSearch(Search_XB* search, AsynchSearchDelegate_XB* delegate)
{
    if (running_) {
        XBLogWarning("Search already running");
        return false;
    }
    if (!search) {
        XBLogWarning("can't run because p_search is nil");
        return false;
    }
    if (!delegate) {
        XBLogWarning("no point running because there is no delegate");
        return false;
    }
    running_ = true;
    cancelled_ = false;
    delegate_ = delegate;
    {
        std::lock_guard guard(lock_);
        search_ = search;
    }
    search->retain();
    retain();
    delegate_->f_searchDidBegin(this);
    std::thread([this, search] { walk(search); }).detach();
    return true;
}

void AsynchSearch_XB::f_cancel()
{
    cancelled_ = true;
    std::lock_guard guard(lock_);
    if (search_)
        search_->f_cancel();
}

void AsynchSearch_XB::deliver(NSObject* candidate)
{
    candidate->retain();
    auto handOver = [this, candidate] {
        if (delegate_)
            delegate_->f_searchFoundObject(this, candidate);
        candidate->release();
    };
    if (waitsOnDelegate_)
        dispatch_sync_main(handOver);
    else
        dispatch_async_main(handOver);
}

void AsynchSearch_XB::walk(Search_XB* search)
{
    {
        NSAutoreleasePool pool;
        search->f_rewind();
        int visited = 0;
        while (!cancelled_) {
            NSObject* candidate = search->f_nextFoundObject();
            if (!candidate)
                break;
            deliver(candidate);
            if (++visited % kCandidatesPerPool == 0)
                pool.drain();
        }
    }
    {
        std::lock_guard guard(lock_);
        search_ = nullptr;
    }
    // The search and the runner are let go on the main thread, which owns what they refer to.
    dispatch_async_main([this, search] {
        running_ = false;
        if (delegate_)
            delegate_->f_searchDidEnd(this, cancelled_);
        search->release();
        release();
    });
}
