// A channel passing values from one thread to another, first in first out. A buffered channel's
// sender never waits; an unbuffered sender returns only once every value queued up to and
// including its own has been taken. Any number of senders and receivers on any threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

template <typename T>
class XBChannel {
public:
    using Clock = std::chrono::steady_clock;

    explicit XBChannel(bool buffered) : m_isBuffered(buffered) {}

    void send(T value)
    {
        std::unique_lock lock(m_mutex);
        m_buffer.push_back(std::move(value));
        m_cond.notify_all();
        if (!m_isBuffered)
            m_cond.wait(lock, [this] { return m_buffer.empty(); });
    }

    // The first value; none once the time limit passed with the channel empty. No limit: waits as
    // long as it takes.
    std::optional<T> tryReceiveUntil(std::optional<Clock::time_point> limit)
    {
        std::unique_lock lock(m_mutex);
        const auto filled = [this] { return !m_buffer.empty(); };
        if (!limit)
            m_cond.wait(lock, filled);
        else if (!m_cond.wait_until(lock, *limit, filled))
            return std::nullopt;
        T value = std::move(m_buffer.front());
        m_buffer.pop_front();
        m_cond.notify_all();
        return value;
    }
    T receive() { return *tryReceiveUntil(std::nullopt); }

private:
    bool m_isBuffered;
    std::deque<T> m_buffer;
    std::mutex m_mutex;
    std::condition_variable m_cond;
};
