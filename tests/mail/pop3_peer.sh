#!/usr/bin/env bash
# The POP3 peer of the mail tests: Dovecot on 127.0.0.1 with a configuration of its own in
# DIR (certificate, users, maildirs, logs), never touching the machine's own Dovecot.
#   pop3_peer.sh start DIR   writes DIR/ports ("PLAIN TLS"), DIR/cert.pem and starts it
#   pop3_peer.sh stop DIR    stops it
# Users u1 .. u8, password "secret"; their mail is DIR/mail/<user>/{cur,new,tmp}, which the
# tests fill themselves.
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder}

stop() {
    if [ -f "$dir/dovecot.conf" ]; then
        dovecot -c "$dir/dovecot.conf" stop >/dev/null 2>&1 || true
        for _ in $(seq 50); do
            [ -e "$dir/run/master.pid" ] || break
            sleep 0.1
        done
    fi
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
mkdir -p "$dir/run" "$dir/state" "$dir/mail"
# The mail processes run as nobody: every folder on the way to the maildirs must let them in.
chmod 0755 "$dir" "$dir/state"
chmod 0777 "$dir/mail"
d=$(cd "$dir" && pwd)
p=$d
while [ "$p" != / ]; do
    chmod o+x "$p" 2>/dev/null || true
    p=$(dirname "$p")
done

openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$d/key.pem" -out "$d/cert.pem" >/dev/null 2>&1
chmod 0644 "$d/cert.pem" "$d/key.pem"

: > "$d/passwd"
for n in 1 2 3 4 5 6 7 8; do
    echo "u$n:{PLAIN}secret::::::" >> "$d/passwd"
    mkdir -p "$d/mail/u$n/cur" "$d/mail/u$n/new" "$d/mail/u$n/tmp"
done
chmod -R a+rwX "$d/mail"
chmod 0644 "$d/passwd"

plain=$(free_port)
tls=$(free_port)
while [ "$tls" = "$plain" ]; do tls=$(free_port); done

cat > "$d/dovecot.conf" <<CONF
base_dir = $d/run
state_dir = $d/state
instance_name = velnori-pop3-test-$plain
listen = 127.0.0.1
protocols = pop3
default_login_user = dovenull
default_internal_user = dovecot
log_path = $d/dovecot.log
info_log_path = $d/dovecot.log
ssl = yes
ssl_cert = <$d/cert.pem
ssl_key = <$d/key.pem
disable_plaintext_auth = no
auth_mechanisms = plain
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $d/passwd
}
userdb {
  driver = static
  args = uid=nobody gid=nogroup home=$d/mail/%u
}
mail_location = maildir:$d/mail/%u:INDEX=MEMORY
first_valid_uid = 1
pop3_uidl_format = %08Xu%08Xv
service pop3-login {
  inet_listener pop3 {
    port = $plain
  }
  inet_listener pop3s {
    port = $tls
    ssl = yes
  }
}
service imap-login {
  inet_listener imap {
    port = 0
  }
  inet_listener imaps {
    port = 0
  }
}
CONF
echo "$plain $tls" > "$d/ports"

# Its master keeps the output it was started with: nothing of ours may stay attached.
dovecot -c "$d/dovecot.conf" </dev/null >>"$d/start.log" 2>&1

for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$plain") 2>/dev/null && (exec 3<>"/dev/tcp/127.0.0.1/$tls") 2>/dev/null; then
        exit 0
    fi
    sleep 0.1
done
echo "the POP3 peer did not start; see $d/dovecot.log" >&2
cat "$d/start.log" "$d/dovecot.log" >&2 2>/dev/null || true
exit 1
