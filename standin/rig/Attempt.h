// The frame around each of the rig's controls.
#pragma once

#include <exception>
#include <string>
#include <type_traits>

#include "standin/qzqtafu/Entry.h"
#include "standin/qzzelku/TestWork.h"
#include "standin/rig/Outcome.h"

namespace standin::rig {

template <class Body>
Outcome<std::invoke_result_t<Body>> attempt(Body body) noexcept {
    const TestWork ownWork;
    try {
        return {body()};
    } catch (const Refusal& refusal) {
        return {.problem = "the storage refuses with status " + std::to_string(refusal.code)};
    } catch (const std::exception& error) {
        return {.problem = error.what()};
    }
}

}  // namespace standin::rig
