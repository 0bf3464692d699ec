# The target `json`: nlohmann-json, for the code around the module. The library is headers alone, so the build
# machine's copy serves every platform. It is reached through a folder of its own, which keeps the machine's
# other headers out of a cross build.
find_path(MORWEN_JSON_PARENT nlohmann/json.hpp PATHS /usr/include /usr/local/include REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/json)
file(CREATE_LINK ${MORWEN_JSON_PARENT}/nlohmann ${PROJECT_BINARY_DIR}/json/nlohmann SYMBOLIC)

add_library(json INTERFACE)
target_include_directories(json SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/json)
