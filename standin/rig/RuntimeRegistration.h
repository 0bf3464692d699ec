// Tells the registry where the storage runtime is, for as long as it lives: in the folder "panorel" beside
// this library.
#pragma once

#include "standin/win32/RegistryFixture.h"

namespace standin::rig {

class RuntimeRegistration {
public:
    RuntimeRegistration();
    ~RuntimeRegistration();

private:
    RegistryFixture registry_;
};

}  // namespace standin::rig
