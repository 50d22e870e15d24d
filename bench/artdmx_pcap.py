"""The ArtDmx packets of a capture, for the benchmarks that measure the wire."""
import struct


def artdmx(path):
    """(epoch time, port-address, levels) of every ArtDmx in a pcap file."""
    data = open(path, 'rb').read()
    magic = struct.unpack('<I', data[:4])[0]
    endian = '<' if magic in (0xa1b2c3d4, 0xa1b23c4d) else '>'
    nano = magic in (0xa1b23c4d, 0x4d3cb2a1)
    link = struct.unpack(endian + 'I', data[20:24])[0]
    at, out = 24, []
    while at + 16 <= len(data):
        sec, frac, incl, _ = struct.unpack(endian + 'IIII', data[at:at + 16])
        pkt = data[at + 16:at + 16 + incl]
        at += 16 + incl
        if link == 1:  # Ethernet
            if len(pkt) < 14 or pkt[12:14] != b'\x08\x00': continue
            ip = pkt[14:]
        elif link == 113:  # Linux cooked capture
            ip = pkt[16:]
        else:
            ip = pkt
        if len(ip) < 20 or ip[9] != 17: continue
        art = ip[(ip[0] & 15) * 4 + 8:]
        if len(art) < 18 or art[:8] != b'Art-Net\x00' or art[8:10] != b'\x00\x50': continue
        length = art[16] << 8 | art[17]
        out.append((sec + frac / (1e9 if nano else 1e6), art[14] | art[15] << 8, art[18:18 + length]))
    return out
