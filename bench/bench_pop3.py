#!/usr/bin/python3
"""The Python side of the POP3 benchmark.

  bench_pop3.py fill MAILDIR COUNT       writes COUNT mixed messages of about 20 kB
  bench_pop3.py read PORT CAFILE USER    retrieves and parses them all with poplib + email,
                                         printing the seconds it took
"""
import base64, email, email.policy, os, poplib, quopri, ssl, sys, time

TEXT = "今天下午三点在第二会议室开会，请准时参加。会议议程：一、年度总结；二、明年计划。"

def message(i):
    kind = i % 5
    body = (TEXT + "\n") * 160  # about 20 kB of text
    sender = base64.b64encode(("发件人%d" % i).encode()).decode()
    head = ("From: =?UTF-8?B?%s?= <s%d@example.com>\nTo: me@example.com\n"
            "Date: Sat, 12 Dec 2026 08:%02d:00 +0800\nMIME-Version: 1.0\n" % (sender, i, i % 60))
    if kind == 0:
        return (head + "Subject: =?UTF-8?B?%s?=\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n"
                % base64.b64encode(("通知%d" % i).encode()).decode()).encode() + base64.encodebytes(body.encode("utf-8"))
    if kind == 1:
        return (head + "Subject: =?gb2312?B?%s?=\nContent-Type: text/plain; charset=gb2312\nContent-Transfer-Encoding: quoted-printable\n\n"
                % base64.b64encode(("通知%d" % i).encode("gb2312")).decode()).encode() + quopri.encodestring(body.encode("gb2312"))
    if kind == 2:
        return (head + "Subject: =?big5?B?%s?=\nContent-Type: text/plain; charset=big5\nContent-Transfer-Encoding: base64\n\n"
                % base64.b64encode(("通知%d" % i).encode("big5")).decode()).encode() + base64.encodebytes(body.encode("big5", "replace"))
    if kind == 3:
        return (head + "Subject: =?gbk?B?%s?=\nContent-Type: text/plain; charset=gbk\nContent-Transfer-Encoding: 8bit\n\n"
                % base64.b64encode(("通知%d" % i).encode("gbk")).decode()).encode() + body.encode("gbk")
    half = (TEXT + "\n") * 80
    return (head + "Subject: =?UTF-8?B?%s?=\nContent-Type: multipart/alternative; boundary=ALT\n\n--ALT\n"
            "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: base64\n\n"
            % base64.b64encode(("通知%d" % i).encode()).decode()).encode() + base64.encodebytes(half.encode()) + (
            "--ALT\nContent-Type: text/html; charset=UTF-8\n\n<html><body><p>%s</p></body></html>\n--ALT--\n" % half).encode()

def fill(maildir, count):
    for sub in ("cur", "new", "tmp"):
        for name in os.listdir(os.path.join(maildir, sub)):
            os.remove(os.path.join(maildir, sub, name))
    for name in os.listdir(maildir):
        if os.path.isfile(os.path.join(maildir, name)):
            os.remove(os.path.join(maildir, name))
    for i in range(count):
        path = os.path.join(maildir, "new", "%d.M%dP1.bench" % (1700000000 + i, i))
        with open(path, "wb") as f:
            f.write(message(i))
        os.chmod(path, 0o666)

def read(port, cafile, user):
    context = ssl.create_default_context(cafile=cafile)
    start = time.perf_counter()
    box = poplib.POP3_SSL("127.0.0.1", port, context=context, timeout=30)
    box.user(user)
    box.pass_("secret")
    count, _ = box.stat()
    box.uidl()
    box.list()
    chars = 0
    for n in range(1, count + 1):
        lines = box.retr(n)[1]
        msg = email.message_from_bytes(b"\r\n".join(lines), policy=email.policy.default)
        sender = msg["from"]
        subject = str(msg["subject"])
        date = msg["date"].datetime if msg["date"] else None
        part = msg.get_body(preferencelist=("plain", "html"))
        text = part.get_content() if part else ""
        chars += len(subject) + len(text) + len(str(sender))
    box.quit()
    print("%.6f %d %d" % (time.perf_counter() - start, count, chars))

if __name__ == "__main__":
    if sys.argv[1] == "fill":
        fill(sys.argv[2], int(sys.argv[3]))
    else:
        read(int(sys.argv[2]), sys.argv[3], sys.argv[4])
