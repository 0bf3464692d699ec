// The host plays the framework's tool: it fills the stand-ins from a rig, loads the module and asks it.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "standin/com/Failure.h"
#include "standin/rig/Rig.h"
#include "tools/host/Commands.h"
#include "tools/host/Text.h"

namespace host {
namespace {

constexpr int kExitBadArguments = 2;

constexpr std::string_view kUsage = R"(Usage: host [--rig FILE] [COMMAND]
Runs the module on the hardware that a rig file describes.

  (no command)  list the hardware as a tree
  show NAME     list every property of one item
  tour          carry out one of each action on the lab's devices

  --rig FILE    the rig to load, instead of rigs/lab.json
  --help        print this text
)";

struct Options {
    enum class Command { kTree, kShow, kTour, kHelp };

    Command command = Command::kTree;
    std::string rig = standin::rig::labPath();
    std::wstring name = {};
};

Options parse(std::span<char*> arguments) {
    using enum Options::Command;

    Options options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string word = *next++;
        const auto operand = [&](const char* what) {
            if (next == arguments.end()) throw std::invalid_argument(word + " needs " + what);
            return *next++;
        };

        if (word == "--help") return {.command = kHelp};
        if (word == "--rig") {
            options.rig = operand("a file");
        } else if (word == "show" && options.command == kTree) {
            options.command = kShow;
            options.name = widen(operand("a name"));
        } else if (word == "tour" && options.command == kTree) {
            options.command = kTour;
        } else {
            throw std::invalid_argument("unexpected argument '" + word + "'");
        }
    }
    return options;
}

int run(const Options& options) {
    using enum Options::Command;

    if (options.command == kHelp) {
        std::cout << kUsage;
        return EXIT_SUCCESS;
    }

    const standin::rig::Scope rig;
    if (quentaRigLoad(options.rig.c_str()) != 0) return EXIT_FAILURE;

    const Expert expert;
    standin::com::check(expert.initialize().code, "Initialize");
    if (options.command == kTree) printTree(expert, std::cout);
    if (options.command == kShow) printProperties(expert, options.name, std::cout);
    if (options.command == kTour) runTour(expert, std::cout);
    standin::com::check(expert.uninitialize().code, "Uninitialize");
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) try {
    return host::run(host::parse({argv + 1, argv + argc}));
} catch (const std::invalid_argument& mistake) {
    std::cerr << "host: " << mistake.what() << "; try --help\n";
    return host::kExitBadArguments;
} catch (const std::exception& failure) {
    std::cerr << "host: " << failure.what() << '\n';
    return EXIT_FAILURE;
}
