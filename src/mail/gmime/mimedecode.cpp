#include "mail/mimedecode.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocument>
#include <memory>
#include <vector>

namespace mail {
namespace {

// An HTML part larger than this is cut before its text is taken: a message of megabytes of
// markup must not stall the window, and the body box shows far less anyway.
constexpr qsizetype kHtmlLimit = 1 << 20;

struct Unref {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, Unref>;

GMimeParserOptions* parserOptions()
{
    static GMimeParserOptions* options = [] {
        g_mime_init();
        GMimeParserOptions* o = g_mime_parser_options_new();
        // Undeclared 8-bit headers: UTF-8 when they are valid UTF-8, else GB18030.
        static const char* fallback[] = {"UTF-8", "GB18030", nullptr};
        g_mime_parser_options_set_fallback_charsets(o, fallback);
        g_mime_parser_options_set_rfc2047_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_address_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_parameter_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        return o;
    }();
    return options;
}

bool isGbFamily(const QByteArray& label)
{
    static const QList<QByteArray> names = {"gb2312", "gbk", "gb18030", "x-gbk", "cp936", "ms936",
                                            "windows-936", "euc-cn", "x-euc-cn", "csgb2312", "chinese"};
    return names.contains(label);
}

bool isUtf8Label(const QByteArray& label)
{
    return label.isEmpty() || label == "utf-8" || label == "utf8" || label == "us-ascii" || label == "ascii";
}

// A declared charset without its RFC 2231 language ("gb2312*zh"), in lower case.
QByteArray cleanLabel(const QByteArray& charset)
{
    QByteArray label = charset.trimmed().toLower();
    const qsizetype star = label.indexOf('*');
    if (star >= 0)
        label.truncate(star);
    if (label.size() >= 2 && label.startsWith('"') && label.endsWith('"'))
        label = label.mid(1, label.size() - 2);
    return label;
}

bool isValidUtf8(const QByteArray& bytes, QString* text = nullptr)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString out = decoder(bytes);
    if (decoder.hasError())
        return false;
    if (text)
        *text = std::move(out);
    return true;
}

bool hasHighBytes(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// The charset the bytes are read as when they are not UTF-8.
QByteArray effectiveCharset(const QByteArray& label)
{
    if (isUtf8Label(label) || isGbFamily(label))
        return "GB18030";
    if (label == "big5" || label == "x-big5" || label == "cn-big5" || label == "big5-hkscs")
        return "BIG5-HKSCS";
    return label;
}

// Converts through GMime's charset filter, which steps over bytes that do not belong to the
// charset instead of giving up; nullopt when the charset is unknown.
std::optional<QString> convert(const QByteArray& bytes, const QByteArray& charset)
{
    GMimeFilter* filter = g_mime_filter_charset_new(charset.constData(), "UTF-8");
    if (!filter)
        return std::nullopt;
    GPtr<GMimeStream> mem(g_mime_stream_mem_new());
    GPtr<GMimeStream> filtered(g_mime_stream_filter_new(mem.get()));
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), filter);
    g_object_unref(filter);
    g_mime_stream_write(filtered.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    g_mime_stream_flush(filtered.get());
    GByteArray* out = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem.get()));
    return QString::fromUtf8(reinterpret_cast<const char*>(out->data), static_cast<qsizetype>(out->len));
}

// Line breaks as the text boxes want them, and no NUL characters.
QString tidy(QString text)
{
    text.remove(QChar(u'\0'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// --- headers -------------------------------------------------------------------------------

QByteArray payloadBytes(const QString& encoding, const QString& payload)
{
    const QByteArray data = payload.toLatin1();
    if (encoding.compare(QStringLiteral("b"), Qt::CaseInsensitive) == 0)
        return QByteArray::fromBase64(data);
    QByteArray q = data;
    q.replace('_', ' ');
    return QByteArray::fromPercentEncoding(q, '=');
}

// Encoded words as senders really write them: one character cut across two words, UTF-8
// labelled gb2312 and the reverse. Each run of adjacent words of one label becomes a single
// Base64 word of the joined bytes, labelled by what the bytes are; GMime then decodes it.
QByteArray relabelEncodedWords(const QByteArray& raw)
{
    static const QRegularExpression word(QStringLiteral(R"(=\?([^?\s]+)\?([BbQq])\?([^?\s]*)\?=)"));
    const QString text = QString::fromLatin1(raw);
    QString out;
    qsizetype done = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        QRegularExpressionMatch first = it.next();
        const QByteArray label = cleanLabel(first.captured(1).toLatin1());
        QByteArray bytes = payloadBytes(first.captured(2), first.captured(3));
        qsizetype end = first.capturedEnd();
        while (it.hasNext()) {
            const QRegularExpressionMatch next = it.peekNext();
            const QStringView between = QStringView(text).mid(end, next.capturedStart() - end);
            if (!between.trimmed().isEmpty() || cleanLabel(next.captured(1).toLatin1()) != label)
                break;
            bytes += payloadBytes(next.captured(2), next.captured(3));
            end = next.capturedEnd();
            it.next();
        }
        QByteArray charset;
        if (!hasHighBytes(bytes) || isValidUtf8(bytes))
            charset = "UTF-8";
        else
            charset = effectiveCharset(label);
        out += QStringView(text).mid(done, first.capturedStart() - done);
        out += QStringLiteral("=?%1?B?%2?=").arg(QString::fromLatin1(charset), QString::fromLatin1(bytes.toBase64()));
        done = end;
    }
    out += QStringView(text).mid(done);
    return out.toLatin1();
}

QByteArray rawHeader(GMimeObject* object, const char* name)
{
    GMimeHeaderList* list = g_mime_object_get_header_list(object);
    GMimeHeader* header = list ? g_mime_header_list_get_header(list, name) : nullptr;
    if (!header)
        return {};
    QByteArray raw(g_mime_header_get_raw_value(header));
    raw.replace('\r', "").replace('\n', "");
    return raw.trimmed();
}

QString decodeHeaderText(const QByteArray& raw)
{
    if (raw.isEmpty())
        return {};
    char* decoded = g_mime_utils_header_decode_text(parserOptions(), relabelEncodedWords(raw).constData());
    QString text = QString::fromUtf8(decoded);
    g_free(decoded);
    return tidy(text).replace(u'\n', u' ').trimmed();
}

void readSender(const QByteArray& raw, DecodedMessage& out)
{
    if (raw.isEmpty())
        return;
    const QByteArray relabelled = relabelEncodedWords(raw);
    GPtr<InternetAddressList> list(internet_address_list_parse(parserOptions(), relabelled.constData()));
    InternetAddress* address = nullptr;
    if (list && internet_address_list_length(list.get()) > 0)
        address = internet_address_list_get_address(list.get(), 0);
    // A group names its members inside it: the first member is the sender.
    while (address && INTERNET_ADDRESS_IS_GROUP(address)) {
        InternetAddressList* members = internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address));
        address = members && internet_address_list_length(members) > 0
                      ? internet_address_list_get_address(members, 0) : nullptr;
    }
    if (address && INTERNET_ADDRESS_IS_MAILBOX(address)) {
        out.senderAddress = QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))).trimmed();
        out.senderName = tidy(QString::fromUtf8(internet_address_get_name(address))).replace(u'\n', u' ').trimmed();
    } else {
        out.senderAddress = decodeHeaderText(raw);
    }
    if (out.senderName.isEmpty())
        out.senderName = out.senderAddress;
}

// --- body ----------------------------------------------------------------------------------

QByteArray partBytes(GMimePart* part)
{
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content)
        return {};
    GPtr<GMimeStream> mem(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, mem.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), static_cast<qsizetype>(bytes->len));
}

QString partText(GMimePart* part)
{
    const QByteArray charset(g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset"));
    return decodeText(partBytes(part), charset);
}

bool isAttachment(GMimeObject* object)
{
    const char* disposition = g_mime_object_get_disposition(object);
    return disposition && g_ascii_strcasecmp(disposition, "attachment") == 0;
}

// The first text/plain part in reading order, else the first text/html part. The walk keeps
// its own stack: a message nested a thousand multiparts deep must not exhaust ours.
QString bodyText(GMimeObject* top)
{
    GMimePart* plain = nullptr;
    GMimePart* html = nullptr;
    std::vector<GMimeObject*> stack{top};
    while (!stack.empty() && !plain) {
        GMimeObject* object = stack.back();
        stack.pop_back();
        if (!object)
            continue;
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            for (int i = g_mime_multipart_get_count(multipart) - 1; i >= 0; --i)
                stack.push_back(g_mime_multipart_get_part(multipart, i));
        } else if (GMIME_IS_PART(object) && !isAttachment(object)) {
            GMimeContentType* type = g_mime_object_get_content_type(object);
            if (g_mime_content_type_is_type(type, "text", "plain"))
                plain = GMIME_PART(object);
            else if (!html && g_mime_content_type_is_type(type, "text", "html"))
                html = GMIME_PART(object);
        }
    }
    if (plain)
        return partText(plain);
    if (html) {
        QTextDocument document;
        document.setHtml(partText(html).left(kHtmlLimit));
        return document.toPlainText().replace(QChar::Nbsp, u' ');
    }
    return QString::fromUtf8(kNoTextBody);
}

QDateTime usableDate(GDateTime* date)
{
    if (!date)
        return {};
    const QDateTime sent = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date));
    return sent.date().year() > 1970 && sent.date().year() < 10000 ? sent : QDateTime();
}

} // namespace

QString decodeText(const QByteArray& bytes, const QByteArray& charset)
{
    QString text;
    if (isValidUtf8(bytes, &text))
        return tidy(text);
    const std::optional<QString> converted = convert(bytes, effectiveCharset(cleanLabel(charset)));
    return tidy(converted ? *converted : *convert(bytes, "GB18030"));
}

DecodedMessage decodeMessage(const QByteArray& raw)
{
    DecodedMessage out;
    // GMime ends lines at LF only: a message with bare CRs would be one endless header.
    QByteArray data = raw;
    if (data.contains('\r')) {
        data.replace("\r\n", "\n");
        data.replace('\r', '\n');
    }
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(data.constData(), static_cast<size_t>(data.size())));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), parserOptions()));
    if (!message) {
        out.body = QString::fromUtf8(kUnreadableMessage);
        return out;
    }
    GMimeObject* object = GMIME_OBJECT(message.get());
    readSender(rawHeader(object, "From"), out);
    out.subject = decodeHeaderText(rawHeader(object, "Subject"));
    out.sent = usableDate(g_mime_message_get_date(message.get()));
    if (!out.sent.isValid()) {
        // Without a usable Date the time the receiving server stamped in its Received line
        // stands in: the text after the line's last ";".
        const QByteArray received = rawHeader(object, "Received");
        const qsizetype semicolon = received.lastIndexOf(';');
        if (semicolon >= 0) {
            GDateTime* stamped = g_mime_utils_header_decode_date(received.mid(semicolon + 1).trimmed().constData());
            out.sent = usableDate(stamped);
            if (stamped)
                g_date_time_unref(stamped);
        }
    }
    GMimeObject* body = g_mime_message_get_mime_part(message.get());
    out.body = body ? bodyText(body) : QString();
    return out;
}

QByteArray decodeQuotedPrintable(const QByteArray& encoded)
{
    QByteArray out(encoded.size() + 4, Qt::Uninitialized);
    int state = 0;
    guint32 save = 0;
    const size_t n = g_mime_encoding_quoted_decode_step(reinterpret_cast<const unsigned char*>(encoded.constData()),
                                                        size_t(encoded.size()),
                                                        reinterpret_cast<unsigned char*>(out.data()), &state, &save);
    out.truncate(qsizetype(n));
    return out;
}

} // namespace mail
