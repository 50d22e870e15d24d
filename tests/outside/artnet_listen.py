#!/usr/bin/python3
"""Listens for Art-Net on UDP 6454 and prints every ArtDmx as one line:
<monotonic seconds> <universe> <hex levels>. Runs in the peer's network
namespace, where the console's broadcasts arrive."""
import socket
import sys
import time

sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
sock.bind(("0.0.0.0", 6454))
print("listening", flush=True)
while True:
    data, _ = sock.recvfrom(2048)
    # ArtDmx: "Art-Net\0", opcode 0x5000 little-endian, version, sequence,
    # physical, port-address (low, high), length big-endian, levels.
    if len(data) < 18 or data[:8] != b"Art-Net\0" or data[8:10] != b"\x00\x50":
        continue
    universe = data[14] | (data[15] << 8)
    length = (data[16] << 8) | data[17]
    sys.stdout.write("%.4f %d %s\n" % (time.monotonic(), universe, data[18:18 + length].hex()))
    sys.stdout.flush()
