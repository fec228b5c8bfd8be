#!/usr/bin/env bash
# The POP3 peer of the mail tests: Dovecot on 127.0.0.1 with a configuration of its own in
# DIR (certificate, users, maildirs, logs), never touching the machine's own Dovecot.
#   pop3_peer.sh start DIR   writes DIR/ports ("PLAIN TLS"), DIR/cert.pem and starts it
#   pop3_peer.sh stop DIR    stops it
# Users u1 .. u8, password "secret"; their mail is DIR/mail/<user>/{cur,new,tmp}, which the
# tests fill themselves.
set -euo pipefail
. "$(dirname "$0")/../support/peer.sh"
peer_begin "$@"
mkdir -p "$d/run" "$d/state" "$d/mail"
# The mail processes run as nobody: every folder on the way to the maildirs must let them in.
chmod 0755 "$d" "$d/state"
chmod 0777 "$d/mail"
p=$d
while [ "$p" != / ]; do
    chmod o+x "$p" 2>/dev/null || true
    p=$(dirname "$p")
done
chmod 0644 "$d/cert.pem" "$d/key.pem"

: > "$d/passwd"
for n in 1 2 3 4 5 6 7 8; do
    echo "u$n:{PLAIN}secret::::::" >> "$d/passwd"
    mkdir -p "$d/mail/u$n/cur" "$d/mail/u$n/new" "$d/mail/u$n/tmp"
done
chmod -R a+rwX "$d/mail"
chmod 0644 "$d/passwd"

read -r plain tls <<< "$(peer_ports 2)"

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

# In the foreground (-F) of a session of its own, so that it stops like every other peer. Its
# master keeps the output it was started with: nothing of ours may stay attached.
peer_spawn start dovecot -F -c "$d/dovecot.conf"
peer_ready "the POP3 peer"
