// The entry point on Linux: a static object that EntryLinux.ld has constructed after all others, so that it
// is also destroyed before them. This loader tells a library nothing of threads, and cannot be refused.
#include <windows.h>

#include "package/Package.h"

namespace nQZMorwen100 {
namespace {

class Attachment {
public:
    Attachment() noexcept { package_.onLoaderEvent(module_, DLL_PROCESS_ATTACH); }
    ~Attachment() { package_.onLoaderEvent(module_, DLL_PROCESS_DETACH); }

    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    HMODULE module_ = GetModuleHandleW(L"talmoc.dll");
    Package package_{ssMain};
};

Attachment attachment;

}  // namespace
}  // namespace nQZMorwen100
