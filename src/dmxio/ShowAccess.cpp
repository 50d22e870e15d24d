#include "dmxio/ShowAccess.h"

#if __has_include("core/ZLC1.h")
#include "core/ZLC1.h"
#define DMXIO_HAVE_ZLC1 1
#endif

#include "platform/Arr.h"

namespace dmxio {

#ifndef DMXIO_HAVE_ZLC1
namespace {
platform::Arr<long>& levels() {
    static platform::Arr<long> a(1, 512, 0);
    return a;
}
} // namespace
long channelCount() {
    return levels().ubound();
}
long outputLevel(long channel) {
    return levels()(channel);
}
void setOutputLevel(long channel, long level) {
    levels()(channel) = level;
}
void setChannelLone(long) {}
#endif

} // namespace dmxio
