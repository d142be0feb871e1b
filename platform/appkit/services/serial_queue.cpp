#include "platform/appkit/services/serial_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct SerialQueue::State {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> work;
    bool stopping = false;

    void run()
    {
        for (;;) {
            std::function<void()> next;
            {
                std::unique_lock lock(mutex);
                posted.wait(lock, [this] { return stopping || !work.empty(); });
                if (work.empty())
                    return;
                next = std::move(work.front());
                work.pop_front();
            }
            next();
        }
    }
};

SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label)), state_(std::make_shared<State>()), thread_([state = state_] { state->run(); })
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->posted.notify_one();
    if (std::this_thread::get_id() == thread_.get_id())
        thread_.detach();
    else
        thread_.join();
}

void SerialQueue::async(std::function<void()> work)
{
    if (!work)
        return;
    {
        std::lock_guard lock(state_->mutex);
        state_->work.push_back(std::move(work));
    }
    state_->posted.notify_one();
}
