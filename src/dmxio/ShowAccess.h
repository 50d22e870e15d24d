#pragma once
// The parts of the global show state that the DMX windows read and write.
namespace dmxio {
long channelCount(); // numberOfChannels
void setOutputLevel(long channel, long level);
void setChannelLone(long channel); // channelLone
} // namespace dmxio
