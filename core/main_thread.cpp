#include "core/main_thread.h"

#include <thread>

namespace {

const std::thread::id g_main_thread_id = std::this_thread::get_id();

}  // namespace

bool core::isMainThread()
{
    return std::this_thread::get_id() == g_main_thread_id;
}
