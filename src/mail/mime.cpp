/*
 * Hands MIME building and decoding to the function table of the gmime helper library, looked up
 * through platform::helper on each call, and formats the inbox's received dates.
 */
#include "mail/mimehelper.h"

#include "platform/helpers.h"

namespace mail {

const MimeHelper& mimeHelper() { return platform::helper<MimeHelper>("gmime"); }

QByteArray buildMimeMessage(const SmtpMessage& message)
{
    // The Message-ID domain is derived from the sender address by heloDomain.
    return mimeHelper().buildMessage(message, heloDomain(message.from));
}

DecodedMessage decodeMessage(const QByteArray& raw) { return mimeHelper().decodeMessage(raw); }

QString decodeText(const QByteArray& bytes, const QByteArray& charset)
{
    return mimeHelper().decodeText(bytes, charset);
}

QByteArray decodeQuotedPrintable(const QByteArray& encoded)
{
    return mimeHelper().decodeQuotedPrintable(encoded);
}

QString receivedText(const QDateTime& sent)
{
    // An invalid date gives an empty text.
    return sent.isValid() ? sent.toString(QStringLiteral("yyyy-M-d H:mm")) : QString();
}

} // namespace mail
