/*
 * Supplies the frame number that waits record, and logs an exception that escapes a routine, which
 * then counts as finished.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

#include <exception>
#include <spdlog/spdlog.h>

namespace engine {

long long routineFrameNow() {
    return Time::clock().frameCount;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("A routine stopped on an error: {}", e.what());
    } catch (...) {
        spdlog::error("A routine stopped on an unknown error");
    }
}

} // namespace engine
