#!/usr/bin/python3
"""SMTP peer for the mail tests: aiosmtpd on 127.0.0.1 in three flavours.

  smtp_peer.py start DIR   generate a self-signed certificate, pick free ports, start the
                           peer in the background and return once it answers
  smtp_peer.py stop DIR    stop it
  smtp_peer.py serve DIR   (what start runs in the background)

DIR/ports holds "plain starttls tls": a plain port offering AUTH, a port offering STARTTLS
(AUTH only after it), an implicit-TLS port offering AUTH. DIR/cert.pem is the certificate the
tests trust. Recipients whose address starts with "refused" get 550. Every accepted message is written to DIR/mail/<n>.json with the envelope, what
the client said and did (EHLO name, TLS, login), the raw message and its decoded headers
and body.
"""
import asyncio
import email
import email.policy
import json
import os
import signal
import socket
import ssl
import subprocess
import sys
import time

USER = "sender"
PASSWORD = "pass-w0rd"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def authenticator(server, session, envelope, mechanism, auth_data):
    from aiosmtpd.smtp import AuthResult
    ok = (auth_data.login == USER.encode() and auth_data.password == PASSWORD.encode())
    return AuthResult(success=ok, handled=False, auth_data=auth_data.login.decode() if ok else None)


class Recorder:
    def __init__(self, folder):
        self.folder = folder

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # Mailboxes named "refused..." do not exist here.
        if address.lower().startswith("refused"):
            return "550 5.1.1 <%s>: mailbox unavailable" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_content() if not msg.is_multipart() else ""
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "helo": session.host_name,
            "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
            "login": session.auth_data if session.authenticated else None,
            "raw": raw.decode("latin-1"),
            "subject": str(msg["subject"] or ""),
            "from": str(msg["from"] or ""),
            "to": str(msg["to"] or ""),
            "date": str(msg["date"] or ""),
            "message_id": str(msg["message-id"] or ""),
            "content_type": msg.get_content_type(),
            "charset": msg.get_content_charset() or "",
            "transfer_encoding": str(msg["content-transfer-encoding"] or ""),
            "body": body,
            "header_names": [k for k in msg.keys()],
        }
        name = "%d-%d.json" % (time.time_ns(), os.getpid())
        tmp = os.path.join(self.folder, "." + name)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.rename(tmp, os.path.join(self.folder, name))
        return "250 OK"


def serve(folder):
    from aiosmtpd.controller import Controller
    with open(os.path.join(folder, "ports")) as f:
        plain, starttls, implicit = (int(p) for p in f.read().split())
    mail = os.path.join(folder, "mail")
    os.makedirs(mail, exist_ok=True)
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    server_tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    server_tls.load_cert_chain(cert, key)
    handler = Recorder(mail)
    common = dict(authenticator=authenticator, hostname="127.0.0.1")
    controllers = [
        Controller(handler, port=plain, auth_require_tls=False, **common),
        Controller(handler, port=starttls, tls_context=server_tls, **common),
        Controller(handler, port=implicit, ssl_context=server_tls, auth_require_tls=False,
                   server_hostname="localhost", **common),
    ]
    for c in controllers:
        c.start()
    with open(os.path.join(folder, "ready"), "w") as f:
        f.write(str(os.getpid()))
    stop = []
    signal.signal(signal.SIGTERM, lambda *a: stop.append(1))
    while not stop:
        time.sleep(0.1)
    for c in controllers:
        c.stop()


def start(folder):
    os.makedirs(folder, exist_ok=True)
    stop(folder)
    for name in ("ready", "ports"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=localhost",
                    "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                    "-keyout", os.path.join(folder, "key.pem"),
                    "-out", os.path.join(folder, "cert.pem")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(folder, "ports"), "w") as f:
        f.write("%d %d %d\n" % (free_port(), free_port(), free_port()))
    log = open(os.path.join(folder, "log"), "w")
    proc = subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", folder],
                            stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(proc.pid))
    deadline = time.time() + 20
    while time.time() < deadline:
        if os.path.exists(os.path.join(folder, "ready")):
            return 0
        if proc.poll() is not None:
            break
        time.sleep(0.1)
    sys.stderr.write("SMTP peer did not start; see %s\n" % os.path.join(folder, "log"))
    return 1


def stop(folder):
    pidfile = os.path.join(folder, "pid")
    if not os.path.exists(pidfile):
        return 0
    with open(pidfile) as f:
        pid = int(f.read().strip() or 0)
    os.remove(pidfile)
    try:
        os.kill(pid, signal.SIGTERM)
        for _ in range(50):
            os.kill(pid, 0)
            time.sleep(0.1)
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    return 0


if __name__ == "__main__":
    command, folder = sys.argv[1], sys.argv[2]
    sys.exit({"start": start, "stop": stop, "serve": lambda d: serve(d) or 0}[command](folder))
