#!/usr/bin/env bash
# The CardDAV/CalDAV peer of the sync tests: Radicale on 127.0.0.1 with a storage folder,
# users and a configuration of its own in DIR, never touching the machine's own Radicale.
#   radicale_peer.sh start DIR   writes DIR/ports ("PLAIN TLS"), DIR/cert.pem and starts two
#                                servers over the same storage: plain HTTP and HTTPS with a
#                                self-signed certificate
#   radicale_peer.sh stop DIR    stops them
# Users u1 .. u8, password "secret" (htpasswd, Apache MD5: Debian's Radicale reads it through
# python3-passlib, which it depends on; bcrypt would need python3-bcrypt as well).
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder}

stop() {
    for pidfile in "$dir"/*.pid; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        rm -f "$pidfile"
    done
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

if [ "$action" = stop ]; then
    stop
    exit 0
fi

stop
rm -rf "$dir"
mkdir -p "$dir/storage"
d=$(cd "$dir" && pwd)

openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$d/key.pem" -out "$d/cert.pem" >/dev/null 2>&1

: > "$d/users"
for n in 1 2 3 4 5 6 7 8; do
    echo "u$n:$(openssl passwd -apr1 secret)" >> "$d/users"
done

plain=$(free_port)
tls=$(free_port)
while [ "$tls" = "$plain" ]; do tls=$(free_port); done

config() { # name port ssl
    cat > "$d/$1.conf" <<CONF
[server]
hosts = 127.0.0.1:$2
ssl = $3
certificate = $d/cert.pem
key = $d/key.pem
[auth]
type = htpasswd
htpasswd_filename = $d/users
htpasswd_encryption = md5
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = $d/storage
[logging]
level = warning
mask_passwords = True
CONF
}
config plain "$plain" False
config tls "$tls" True

for name in plain tls; do
    setsid /usr/bin/python3 -m radicale --config "$d/$name.conf" </dev/null >>"$d/$name.log" 2>&1 &
    echo $! > "$d/$name.pid"
done
echo "$plain $tls" > "$d/ports"

for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$plain") 2>/dev/null && (exec 3<>"/dev/tcp/127.0.0.1/$tls") 2>/dev/null; then
        exit 0
    fi
    sleep 0.1
done
echo "the CardDAV/CalDAV peer did not start" >&2
cat "$d/plain.log" "$d/tls.log" >&2 2>/dev/null || true
stop
exit 1
