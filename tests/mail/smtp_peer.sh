#!/usr/bin/env bash
# The SMTP peer of the mail tests: aiosmtpd (smtp_peer.py beside this script) on 127.0.0.1
# with a certificate, ports and a mail folder of its own in DIR.
#   smtp_peer.sh start DIR   writes DIR/ports ("PLAIN STARTTLS TLS"), DIR/cert.pem and starts it
#   smtp_peer.sh stop DIR    stops it
# The messages it accepts land in DIR/mail (see smtp_peer.py).
set -euo pipefail
. "$(dirname "$0")/../support/peer.sh"
peer_begin "$@"
peer_ports 3 > "$d/ports"
peer_spawn smtp /usr/bin/python3 "$(dirname "$0")/smtp_peer.py" "$d"
peer_ready "the SMTP peer"
