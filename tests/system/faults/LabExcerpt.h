// Small rigs cut out of the lab, for tests that load one thousands of times.
#pragma once

#include <string>
#include <vector>

namespace host {

/// The names of the lab's objects that are items.
std::vector<std::string> labItems();

/// A rig of these objects, the ones that they name, and their products and remote systems.
std::string labExcerpt(std::vector<std::string> objects);

}  // namespace host
