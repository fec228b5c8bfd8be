#pragma once
// Mail in MIME form is read and written with GMime, kept in the helper library velnori-gmime
// (platform/helpers.h) so that only mail and vCard work loads it. The functions of
// mimedecode.h and buildMimeMessage (smtpsession.h) hand their work to this table; inside the
// helper, src/mail/gmime/ defines them under the same names.

#include "mail/mimedecode.h"
#include "mail/smtpsession.h"

namespace mail {

struct MimeHelper {
    QByteArray (*buildMessage)(const SmtpMessage& message, const QString& domain);
    DecodedMessage (*decodeMessage)(const QByteArray& raw);
    QString (*decodeText)(const QByteArray& bytes, const QByteArray& charset);
    QByteArray (*decodeQuotedPrintable)(const QByteArray& encoded);
};

// The helper's table, loaded on first use.
const MimeHelper& mimeHelper();

// In the helper: the message as sent, its Message-ID made for domain.
QByteArray buildMessage(const SmtpMessage& message, const QString& domain);

} // namespace mail
