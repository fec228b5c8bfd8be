# Starting and stopping the servers the tests talk to ("peers"), shared by the scripts that run
# one (tests/mail/pop3_peer.sh, tests/mail/smtp_peer.sh, tests/sync/radicale_peer.sh). A peer
# lives on 127.0.0.1 in a folder of its own, DIR: a certificate and ports made for the run, its
# processes started detached with their pid files DIR/*.pid, and DIR/ports listing the ports
# it listens on. A script sources this file and calls, in this order:
#   peer_begin ACTION DIR   "stop": stops the peer and exits. "start": stops an earlier one,
#                           empties DIR and makes DIR/cert.pem and DIR/key.pem (self-signed for
#                           localhost and 127.0.0.1); d is DIR's full path
#   peer_ports N            prints N different free ports
#   peer_spawn NAME CMD...  starts CMD in a session of its own, input from /dev/null, output to
#                           DIR/NAME.log, its pid in DIR/NAME.pid
#   peer_ready TEXT         exits 0 once every port of DIR/ports takes connections; when one
#                           does not within 20 s, or a process ended, it says that TEXT did not
#                           start, shows the logs, stops what runs and exits 1

peer_stop() {
    local pidfile pid
    for pidfile in "$dir"/*.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$pidfile"
    done
}

peer_begin() {
    local action=${1:?start or stop}
    dir=${2:?folder}
    if [ "$action" = stop ]; then
        peer_stop
        exit 0
    fi
    peer_stop
    rm -rf "$dir"
    mkdir -p "$dir"
    d=$(cd "$dir" && pwd)
    openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj "/CN=localhost" \
        -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
        -keyout "$d/key.pem" -out "$d/cert.pem" >/dev/null 2>&1
}

peer_ports() {
    python3 -c 'import socket, sys
held = [socket.socket() for _ in range(int(sys.argv[1]))]
for s in held:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in held))' "$1"
}

peer_spawn() {
    local name=$1
    shift
    setsid "$@" </dev/null >>"$d/$name.log" 2>&1 &
    echo $! > "$d/$name.pid"
}

peer_running() {
    local pidfile
    for pidfile in "$d"/*.pid; do
        kill -0 "$(cat "$pidfile")" 2>/dev/null || return 1
    done
}

peer_answers() {
    local port
    for port in $(cat "$d/ports"); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || return 1
    done
}

peer_ready() {
    for _ in $(seq 200); do
        peer_answers && exit 0
        peer_running || break
        sleep 0.1
    done
    echo "$1 did not start; its logs:" >&2
    cat "$d"/*.log >&2 2>/dev/null || true
    peer_stop
    exit 1
}
