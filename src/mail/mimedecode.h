#pragma once
// Reading a received message as the inbox shows it: sender, subject, body text and the day
// it was sent, whatever the message's charsets and structure.
//
// Chinese mail comes labelled and mislabelled in every way: GB2312 and GBK text (read as
// GB18030, their common superset), Big5, UTF-8, 8-bit headers without any label, encoded
// words cut in the middle of a character. Bytes that are valid UTF-8 are read as UTF-8
// whatever their label says; anything else as its label, and unlabelled bytes as GB18030.
//
// The work is GMime's, in a helper library loaded on first use (mimehelper.h).

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace mail {

struct DecodedMessage {
    QString senderAddress;
    QString senderName;   // the display name; the address when the sender gave none
    QString subject;
    QString body;         // plain text; a placeholder when the message has none to show
    QDateTime sent;       // local time from the Date header, else from the receiving server's
                          // Received line; invalid when neither is usable
};

// The body placeholders, so that callers and tests can tell them from text.
inline constexpr char kNoTextBody[] = "（此信件没有可显示的文字内容）";
inline constexpr char kUnreadableMessage[] = "（此信件无法解读）";

DecodedMessage decodeMessage(const QByteArray& raw);

// Bytes of a declared charset (empty: none declared) as text, by the rule above.
QString decodeText(const QByteArray& bytes, const QByteArray& charset);

// Quoted-printable text (a vCard 2.1 value, a MIME part) decoded to its bytes.
QByteArray decodeQuotedPrintable(const QByteArray& encoded);

// How the inbox shows a received date: "2004-5-1 8:05".
QString receivedText(const QDateTime& sent);

} // namespace mail
