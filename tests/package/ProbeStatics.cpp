#include "standin/qzzelku/LogCapture.h"

namespace {

const struct Probe {
    Probe() { standin::LogCapture::write("constructed"); }
    ~Probe() { standin::LogCapture::write("destroyed"); }
} probe;

}  // namespace
