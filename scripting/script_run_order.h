// The order in which the workers of one run take its records. A record is handed out once every
// record it read in the run before (its inputs) has finished, so that a chain of scripts runs link
// after link on one worker instead of every link waiting on a worker of its own; among ready
// records the earlier place goes first. An input that would close a cycle is not waited for.
// Inputs only order the run: a record still runs any record it reads that has not finished.
// Any thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class KQScriptRunOrder {
public:
    // inputs[place]: the places of the records that the record at that place read.
    explicit KQScriptRunOrder(const std::vector<std::vector<std::size_t>>& inputs);

    // The next record to run, waiting while records are left and none is ready; none once every
    // record has been handed out.
    std::optional<std::size_t> next();
    // The record handed out at that place has finished: records waiting only for it become ready.
    void finished(std::size_t place);

private:
    std::mutex lock_;
    std::condition_variable readyChanged_;
    std::vector<std::vector<std::size_t>> dependents_;
    std::vector<std::size_t> waitingFor_;
    std::set<std::size_t> ready_;
    std::size_t left_ = 0;   // records not handed out yet
};
