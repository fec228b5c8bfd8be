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
. "$(dirname "$0")/../support/peer.sh"
peer_begin "$@"
mkdir -p "$d/storage"

: > "$d/users"
for n in 1 2 3 4 5 6 7 8; do
    echo "u$n:$(openssl passwd -apr1 secret)" >> "$d/users"
done

read -r plain tls <<< "$(peer_ports 2)"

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
    peer_spawn "$name" /usr/bin/python3 -m radicale --config "$d/$name.conf"
done
echo "$plain $tls" > "$d/ports"
peer_ready "the CardDAV/CalDAV peer"
