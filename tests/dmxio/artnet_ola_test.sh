#!/usr/bin/env bash
# Art-Net against OLA: the console's node and olad in two network namespaces
# joined by a veth pair (no route leaves them). OLA must read back the levels
# the console sent on universes 1 and 2, and a capture decoded by tshark must
# show well-formed ArtDmx and the console's ArtPollReply to OLA's ArtPoll.
# A visualiser beside the console (a listener that shares UDP 6454, as such
# programs do) holds the port before the console starts: the console must
# still start, send and answer, and the visualiser hears its frames too.
# Exit 77 (skipped) without root or the peers.
set -euo pipefail
TESTBIN=$1
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root for network namespaces"; exit 77; }
for t in olad ola_patch tshark ip curl setpriv python3; do
  command -v "$t" >/dev/null || { echo "skipped: $t missing"; exit 77; }
done
id olad >/dev/null 2>&1 || { echo "skipped: no olad user"; exit 77; }

CON=dmxcon$$
OLA=dmxola$$
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  # Everything left in the two namespaces was started by this test.
  local left=("${PIDS[@]}" $(ip netns pids "$CON" 2>/dev/null) $(ip netns pids "$OLA" 2>/dev/null))
  for p in "${left[@]}"; do kill "$p" 2>/dev/null || true; done
  for i in $(seq 1 50); do
    local alive=0
    for p in "${left[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.1
  done
  for p in "${left[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  ip netns del "$CON" 2>/dev/null || true
  ip netns del "$OLA" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

ip netns add "$CON"
ip netns add "$OLA"
ip link add con0 netns "$CON" type veth peer name ola0 netns "$OLA"
ip -n "$CON" addr add 2.0.0.1/8 brd + dev con0
ip -n "$OLA" addr add 2.0.0.2/8 brd + dev ola0
for ns in "$CON" "$OLA"; do ip -n "$ns" link set lo up; done
ip -n "$CON" link set con0 up
ip -n "$OLA" link set ola0 up

CONF=$WORK/ola
mkdir -p "$CONF"
for p in dummy e131 espnet ftdidmx gpio karate kinet milinst opendmx openpixelcontrol osc pathport renard \
         sandnet shownet spi stageprofi uartdmx usbdmx usbserial; do
  echo "enabled = false" > "$CONF/ola-$p.conf"
done
cat > "$CONF/ola-artnet.conf" <<CONFEOF
enabled = true
ip = 2.0.0.2
net = 0
subnet = 0
output_ports = 4
always_broadcast = false
use_limited_broadcast = false
use_loopback = false
short_name = OLA - ArtNet node
long_name = OLA - ArtNet node
CONFEOF
chown -R olad "$CONF"
chmod 755 "$WORK"

inola() { ip netns exec "$OLA" "$@"; }
inola setpriv --reuid=olad --regid=nogroup --init-groups olad -c "$CONF" -l 3 --no-register-with-dns-sd \
  > "$WORK/olad.log" 2>&1 &
PIDS+=($!)
for i in $(seq 1 50); do
  inola curl -s -o /dev/null http://127.0.0.1:9090/ && break
  sleep 0.2
done
inola curl -s -o /dev/null http://127.0.0.1:9090/ || { echo "olad did not start"; cat "$WORK/olad.log"; exit 1; }
# Console universe u goes out as port-address u - 1: universe 1 is OLA's 16, universe 2 is OLA's 1.
inola ola_patch --device 1 --port 0 --input --universe 16
inola ola_patch --device 1 --port 1 --input --universe 1

ip netns exec "$CON" timeout 30 tshark -q -i con0 -f 'udp port 6454' -w "$WORK/art.pcap" > "$WORK/tshark.log" 2>&1 &
TSHARK=$!
PIDS+=($TSHARK)
sleep 2

ip netns exec "$CON" python3 "$(dirname "$0")/../outside/artnet_listen.py" > "$WORK/visualiser.log" 2>&1 &
PIDS+=($!)
for i in $(seq 1 50); do
  grep -q listening "$WORK/visualiser.log" && break
  sleep 0.1
done
grep -q listening "$WORK/visualiser.log" || { echo "the visualiser did not start"; cat "$WORK/visualiser.log"; exit 1; }

ip netns exec "$CON" env CORVANTA_ARTNET_PEER=2.0.0.1 CORVANTA_ARTNET_SECONDS=8 QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=0 "$TESTBIN" --gtest_filter='ArtNetNamespacePeer.*' > "$WORK/console.log" 2>&1 &
CONSOLE=$!
PIDS+=($CONSOLE)
sleep 2
# Patching an output port makes OLA poll the network.
inola ola_patch --device 1 --port 0 --universe 2
sleep 2
U16=$(inola curl -s 'http://127.0.0.1:9090/get_dmx?u=16')
U1=$(inola curl -s 'http://127.0.0.1:9090/get_dmx?u=1')
# A second output port makes OLA poll again, so one poll lost to a busy machine
# does not decide the test.
inola ola_patch --device 1 --port 1 --universe 3
if ! wait "$CONSOLE"; then echo "console side failed"; cat "$WORK/console.log"; exit 1; fi
sleep 1
kill -INT "$TSHARK" 2>/dev/null || true
wait "$TSHARK" 2>/dev/null || true

python3 - "$U16" "$U1" <<'PYEOF'
import json, sys
u1 = json.loads(sys.argv[1])["dmx"]
u2 = json.loads(sys.argv[2])["dmx"]
want1 = [(c * 7) % 256 for c in range(1, 513)]
want2 = [(255 - c) % 256 for c in range(1, 513)]
if u1 != want1 or u2 != want2:
    print("OLA read other levels:", u1[:8], u2[:8]); sys.exit(1)
print("OLA read back universes 1 and 2")
PYEOF

FIELDS=$(tshark -r "$WORK/art.pcap" --disable-protocol dmx_chan -Y 'artnet && ip.src==2.0.0.1' -T fields \
  -e artnet.header.opcode -e artnet.output.universe -e artnet.output.length -e udp.length)
DMX=$(echo "$FIELDS" | awk -F'\t' '$1=="0x5000"' | wc -l)
BAD=$(echo "$FIELDS" | awk -F'\t' '$1=="0x5000" && !(($2=="0" || $2=="1") && $3=="512" && $4=="538")' | wc -l)
REPLIES=$(echo "$FIELDS" | awk -F'\t' '$1=="0x2100" && $4=="247"' | wc -l)
POLLS=$(tshark -r "$WORK/art.pcap" -Y 'artnet.header.opcode == 0x2000 && ip.src==2.0.0.2' | wc -l)
MALFORMED=$(tshark -r "$WORK/art.pcap" -Y '_ws.malformed || (udp.port==6454 && !artnet) || (artnet.output && (artnet.output.length % 2 == 1 || artnet.output.length > 512 || artnet.output.length < 2 || udp.length - 26 != artnet.output.length))' | wc -l)
VIS=$(grep -c '^[0-9.]* [01] ' "$WORK/visualiser.log" || true)
echo "ArtDmx $DMX (bad $BAD), ArtPoll from OLA $POLLS, 239-byte ArtPollReply $REPLIES, malformed $MALFORMED," \
  "ArtDmx heard by the visualiser beside the console $VIS"
grep -h 'poll replies' "$WORK/console.log" || true
[ "$DMX" -gt 20 ] && [ "$BAD" -eq 0 ] && [ "$POLLS" -ge 1 ] && [ "$REPLIES" -ge 1 ] && [ "$MALFORMED" -eq 0 ] &&
  [ "$VIS" -gt 20 ]
