#!/usr/bin/python3
"""SMTP peer for the mail tests: aiosmtpd on 127.0.0.1 in three flavours.

  smtp_peer.py DIR   serve until SIGTERM (tests/mail/smtp_peer.sh starts and stops it, with
                     the certificate and the ports it makes in DIR)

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
import ssl
import sys
import time

USER = "sender"
PASSWORD = "pass-w0rd"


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
    stop = []
    signal.signal(signal.SIGTERM, lambda *a: stop.append(1))
    while not stop:
        time.sleep(0.1)
    for c in controllers:
        c.stop()


if __name__ == "__main__":
    serve(sys.argv[1])
