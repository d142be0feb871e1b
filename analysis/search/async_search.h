// AsynchSearch_XB: walks a search on a worker thread. It takes the search (a copy that nobody else
// touches), tells the delegate that the search begins, then on the worker rewinds it and asks for
// candidates until there are no more or it is cancelled; each found candidate reaches the
// delegate on the main thread, and at the end the delegate hears that the search ended (also after
// a cancel). With p_waitsOnDelegate on, the worker waits for the delegate to take each candidate,
// so it never runs ahead of the main thread by more than one.
//
// The main thread never waits for the worker, so a window may close mid-walk: its owner cancels
// and clears the delegate, and the worker's late deliveries then go nowhere. The runner and the
// search stay alive until the worker has finished. Main thread, except f_cancel (any thread).
#pragma once

#include "analysis/search/search_base.h"

#include <atomic>
#include <mutex>

class AsynchSearch_XB;

class AsynchSearchDelegate_XB {
public:
    virtual ~AsynchSearchDelegate_XB() = default;
    virtual void f_searchDidBegin(AsynchSearch_XB* runner) {}
    virtual void f_searchFoundObject(AsynchSearch_XB* runner, NSObject* object) {}
    virtual void f_searchDidEnd(AsynchSearch_XB* runner, bool cancelled) {}
};

class AsynchSearch_XB : public NSObject {
public:
    // A new runner; the caller releases it.
    static AsynchSearch_XB* init();
    CFTypeID typeID() const override;

    // Starts walking the search (retained until the walk ends). False, with a warning line, while
    // a walk runs or without a search or a delegate.
    bool f_startSearch(Search_XB* search, AsynchSearchDelegate_XB* delegate);
    void f_cancel();
    bool p_isRunning() const { return running_; }
    // Whether the last walk was asked to stop; stays set until the next walk starts.
    bool p_isCancelled() const { return cancelled_; }
    bool p_waitsOnDelegate() const { return waitsOnDelegate_; }
    void setP_waitsOnDelegate(bool waits) { waitsOnDelegate_ = waits; }
    // Null: later deliveries are dropped.
    void setP_delegate(AsynchSearchDelegate_XB* delegate) { delegate_ = delegate; }

private:
    AsynchSearch_XB() = default;
    void walk(Search_XB* search);
    // Hands a found candidate to the delegate on the main thread; no lock is held meanwhile.
    void deliver(NSObject* candidate);

    std::atomic<bool> running_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> waitsOnDelegate_{false};
    std::mutex lock_;
    Search_XB* search_ = nullptr;   // the running search, under lock_
    AsynchSearchDelegate_XB* delegate_ = nullptr;   // main thread
};
