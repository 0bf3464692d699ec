// A library that is loaded at run time, as the framework loads an expert.
#pragma once

#include <windows.h>

#include <string>

namespace host {

/// The folder that the module and the stand-ins are built into, with a separator at its end.
std::wstring libraryFolder();

class LoadedModule {
public:
    /// The path has its Windows form ("talmoc.dll") on both platforms. Throws std::runtime_error.
    explicit LoadedModule(const std::wstring& path = libraryFolder() + L"talmoc.dll");
    ~LoadedModule();

    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    /// The export of that name. Throws std::runtime_error if there is none.
    template <class Function>
    Function* find(const char* name) const {
        return reinterpret_cast<Function*>(findExport(name));
    }

    HMODULE handle() const noexcept { return handle_; }

private:
    void* findExport(const char* name) const;

    HMODULE handle_;
};

}  // namespace host
