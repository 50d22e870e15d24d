/*
 * Gives callers ZLC1's show state without ZLC1.h; channel numbers are passed on as given.
 */
#include "dmxio/ShowAccess.h"

#include "core/ZLC1.h"

namespace dmxio {

long channelCount() {
    return ZLC1::numberOfChannels;
}
void setOutputLevel(long channel, long level) {
    ZLC1::dmxValues(channel) = static_cast<qint32>(level);
}
void setChannelLone(long channel) {
    ZLC1::channelLone(channel) = true;
}

} // namespace dmxio
