#include "tools/host/LoadedModule.h"

#include <stdexcept>

namespace host {

std::wstring libraryFolder() {
    return L"" MORWEN_LIBRARY_FOLDER "/";
}

LoadedModule::LoadedModule(const std::wstring& path)
    : handle_(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
    if (!handle_) throw std::runtime_error("cannot load the module: error " + std::to_string(GetLastError()));
}

LoadedModule::~LoadedModule() {
    FreeLibrary(handle_);
}

void* LoadedModule::findExport(const char* name) const {
    const FARPROC function = GetProcAddress(handle_, name);
    if (!function) throw std::runtime_error(std::string("the module does not export ") + name);
    return reinterpret_cast<void*>(function);
}

}  // namespace host
