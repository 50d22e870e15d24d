/*
 * Hands out the installed backend if there is one, and otherwise a built-in default created on
 * first use.
 */
#include "platform/DmxLink.h"

#include "platform/FtdiDmxLink.h"

namespace platform {

namespace {
DmxLink* g_link = nullptr;

FtdiDmxLink& ftdiLink() {
    static FtdiDmxLink ftdi;
    return ftdi;
}

DmxLink& defaultLink() {
#ifdef CORVANTA_HAVE_FTDI
    return ftdiLink();
#else
    static NoDmxLink none;
    return none;
#endif
}
} // namespace

DmxLink& dmxLink() {
    return g_link ? *g_link : defaultLink();
}

void setDmxLink(DmxLink* link) {
    g_link = link;
}

// Goes to the libftdi object directly, so the ids are kept even while another backend is
// installed.
void setDmxUsbIds(const QString& ids) {
    auto parsed = parseUsbIds(ids);
    if (parsed.isEmpty()) parsed = {{0x0403, 0x6001}};
    ftdiLink().setUsbIds(parsed);
}

} // namespace platform
