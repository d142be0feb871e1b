#include "developer/operation_test.h"

#include "core/input_state.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/serial_queue.h"
#include "platform/cf/clock.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kPoll{10};

}  // namespace

ns_Operation_test_procedure::ns_Operation_test_procedure(std::string passed) : passed_(std::move(passed)) {}

void ns_Operation_test_procedure::main(const std::function<bool()>& escapeHeld)
{
    queuePriority_ = kLowQueuePriority;
    const double start = platform::clock().uptimeSeconds();
    while (platform::clock().uptimeSeconds() - start < kIdleSeconds && !(escapeHeld && escapeHeld()))
        std::this_thread::sleep_for(kPoll);
}

std::string ns_Operation_test_procedure::passed_nsStr() const
{
    const std::lock_guard lock(mutex_);
    return passed_;
}

void ns_Operation_test_procedure::setPassed_nsStr(std::string passed)
{
    const std::lock_guard lock(mutex_);
    passed_ = std::move(passed);
}

SInt32 Developer_Menu_2()
{
    // Never destroyed: an operation still running at the program's end would wait for the main thread.
    static SerialQueue& operations = *new SerialQueue("developer operations");
    auto operation = std::make_shared<ns_Operation_test_procedure>("operation test");
    operations.async([operation] {
        operation->main([] {
            bool held = false;
            dispatch_sync_main([&held] { held = Escape_Key() != 0; });
            return held;
        });
    });
    return 0;
}
