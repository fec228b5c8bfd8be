// The helper library velnori-gmime, part one: the message the mail window sends, in MIME form.

// GLib names a member "signals", which Qt's keyword macro would rewrite: GMime comes first.
#include <gmime/gmime.h>

#include "mail/mimehelper.h"

namespace mail {
namespace {

void initMime()
{
    static const bool done = [] {
        g_mime_init();
        return true;
    }();
    Q_UNUSED(done);
}

// A header value on one line: line breaks become blanks, so no text typed by the user can
// start a header of its own.
QByteArray oneLine(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.toUtf8();
}

QByteArray crlfText(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

GDateTime* toGDateTime(const QDateTime& when)
{
    const QDateTime local = when.isValid() ? when : QDateTime::currentDateTime();
    GTimeZone* zone = g_time_zone_new_offset(local.offsetFromUtc());
    const QDate d = local.date();
    const QTime t = local.time();
    GDateTime* result = g_date_time_new(zone, d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    g_time_zone_unref(zone);
    return result;
}

} // namespace

QByteArray buildMessage(const SmtpMessage& m, const QString& domain)
{
    initMime();
    GMimeMessage* message = g_mime_message_new(TRUE);
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_FROM, nullptr, m.from.toUtf8().constData());
    const QByteArray name = oneLine(m.toName.trimmed());
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_TO, name.isEmpty() ? nullptr : name.constData(),
                               m.to.toUtf8().constData());
    g_mime_message_set_subject(message, oneLine(m.subject).constData(), "utf-8");
    GDateTime* date = toGDateTime(m.date);
    g_mime_message_set_date(message, date);
    g_date_time_unref(date);
    char* id = g_mime_utils_generate_message_id(domain.toUtf8().constData());
    g_mime_message_set_message_id(message, id);
    g_free(id);

    GMimeTextPart* body = g_mime_text_part_new_with_subtype("plain");
    g_mime_text_part_set_text(body, crlfText(m.body).constData());
    g_mime_text_part_set_charset(body, "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(body), GMIME_CONTENT_ENCODING_BASE64);
    g_mime_message_set_mime_part(message, GMIME_OBJECT(body));
    g_object_unref(body);

    GMimeFormatOptions* options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    char* text = g_mime_object_to_string(GMIME_OBJECT(message), options);
    QByteArray result(text);
    g_free(text);
    g_mime_format_options_free(options);
    g_object_unref(message);
    return result;
}

} // namespace mail
