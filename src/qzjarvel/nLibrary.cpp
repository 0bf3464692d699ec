#include "qzjarvel/nLibrary.h"

#include "qzjarvel/nParseUtilities.h"
#include "qzvosk/Status2.h"

namespace nQZMorwen100::nQZJARVEL_1_0::nLibrary {

void makeLibraryName(const std::string& baseName, std::string& name, nQZTRQ100::tStatus2& status) {
    if (status.isFatal()) return;
    nQZVOSK000::setStatus(status, nParseUtilities::checkAllocation([&] { name = baseName + "u"; }));
}

}  // namespace nQZMorwen100::nQZJARVEL_1_0::nLibrary
