// A serial dispatch queue: work posted from any thread runs on the queue's own thread, one piece at a
// time, in the order posted. Work already posted when the queue is destroyed still runs; a queue
// destroyed from its own work lets its thread finish on its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }
    // Queues the work and returns at once; empty work is ignored.
    void async(std::function<void()> work);

    struct State;

private:
    std::string label_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};
