// How the rig's controls report a mistake. The library itself lets no exception out: it answers with the
// problem, and the inline controls throw it in the program that called them.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "Linkage.h"

#ifndef QUENTARIG_API
#define QUENTARIG_API QZ_IMPORT
#endif

namespace standin::rig {

template <class T = bool>
struct [[nodiscard]] Outcome {
    T value{};
    std::string problem = {};  ///< One line; empty on success.

    T orThrow() && {
        if (!problem.empty()) throw std::runtime_error(problem);
        return std::move(value);
    }
};

}  // namespace standin::rig
