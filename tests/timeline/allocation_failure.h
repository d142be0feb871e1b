// Failing allocations on purpose: while armed, the next allocations through operator new of this
// thread succeed `allowed` more times and then fail with std::bad_alloc until disarmed.
#pragma once

namespace testsupport {

class FailingAllocations {
public:
    explicit FailingAllocations(int allowed);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    // Whether an allocation failed while armed.
    bool failed() const;
};

}  // namespace testsupport
