// Received messages as the inbox reads them: every charset and label the senders use, and
// hostile messages that must neither crash nor hang the window.

#include "mail/mimedecode.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using mail::DecodedMessage;

namespace {

// Reads a named file from the corpus directory in the source tree. A missing file stops the whole
// run through qFatal rather than failing one row, so a mistyped file name in any row halts every
// test.
QByteArray corpusFile(const QString& name)
{
    // VELNORI_SOURCE_DIR joins the path literal at compile time, so the path does not depend on
    // the directory the test runs from.
    QFile file(QStringLiteral(VELNORI_SOURCE_DIR "/tests/mail/corpus/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing corpus file %s", qPrintable(name));
    return file.readAll();
}

const QString kNoText = QString::fromUtf8(mail::kNoTextBody);
// Rows that expect this instant are compared against m.sent.toUTC(). The decoder must therefore
// turn each message's local time and offset into this same instant.
const QString kSent = QStringLiteral("2026-12-12T00:30:00Z");

// Builds a minimal From/Subject/Date block with LF line ends. The subject is spliced in unencoded,
// so a caller can pass a whole run of folded encoded words, as header_1mb does.
QByteArray header(const QByteArray& subject = "big")
{
    return "From: big@example.com\nSubject: " + subject + "\nDate: Sat, 12 Dec 2026 08:30:00 +0800\n";
}

// The messages too big to keep in the repository, made the same way every run.
QByteArray generated(const QString& name)
{
    // Each 57-byte chunk base64-encodes to exactly 76 characters (57 / 3 × 4). With the newline
    // that makes 77 bytes per line, the longest line MIME allows.
    if (name == QStringLiteral("attachment_10mb")) {
        QByteArray chunk(57, 'A');
        const QByteArray line = chunk.toBase64() + '\n';
        QByteArray m = header() + "Content-Type: multipart/mixed; boundary=B\n\n--B\n"
                       "Content-Type: text/plain; charset=utf-8\n\n附件见后\n--B\n"
                       "Content-Type: application/zip\nContent-Transfer-Encoding: base64\n"
                       "Content-Disposition: attachment; filename=big.zip\n\n";
        // The buffer grows in 77-byte steps to about 10 MiB, roughly 136,000 appends. Reserving 11
        // MiB up front keeps those appends from reallocating again and again.
        m.reserve(11 << 20);
        // The loop stops at the first size of at least 10 MiB (10 << 20 = 10,485,760),
        // overshooting by at most one line. The result stays below the reserved size.
        while (m.size() < (10 << 20))
            m += line;
        // The text part comes before the attachment, and the row expects it without its trailing
        // newline. That newline belongs to the "--B" delimiter that follows it.
        return m + "--B--\n";
    }
    // Each level opens a multipart with its own boundary b0 … b999, and the next level's headers
    // follow its delimiter at once. Because the boundaries are distinct, an inner delimiter cannot
    // close an outer part, and the text sits 1000 levels deep.
    if (name == QStringLiteral("nested_1000")) {
        QByteArray m = header();
        for (int i = 0; i < 1000; ++i)
            m += "Content-Type: multipart/mixed; boundary=b" + QByteArray::number(i) + "\n\n--b" +
                 QByteArray::number(i) + "\n";
        m += "Content-Type: text/plain; charset=utf-8\n\n最深处的正文\n";
        // Closing delimiters run innermost first (b999 down to b0), so each level ends only after
        // its child has ended.
        for (int i = 999; i >= 0; --i)
            m += "--b" + QByteArray::number(i) + "--\n";
        return m;
    }
    // Each encoded word is followed by a newline and a space, which folds the Subject onto a new
    // continuation line. The test expects the subject to begin with two decoded copies back to
    // back, which holds only if the folding whitespace between adjacent encoded words is dropped.
    if (name == QStringLiteral("header_1mb")) {
        QByteArray subject;
        while (subject.size() < (1 << 20))
            subject += "=?UTF-8?B?5Lit5paH?=\n ";
        // There is no multipart delimiter here, so the expected body "short body\n" keeps its
        // final newline.
        return header(subject) + "Content-Type: text/plain\n\nshort body\n";
    }
    // A single 1 MiB line of 'x' labelled gbk. The row only checks that a run of x survives, not
    // the whole line.
    if (name == QStringLiteral("line_1mb"))
        return header() + "Content-Type: text/plain; charset=gbk\n\n" + QByteArray(1 << 20, 'x') + '\n';
    // The part is opened but never closed, and the message has no final newline. The row expects
    // the partial text to reach the body anyway.
    if (name == QStringLiteral("unclosed_multipart"))
        return header() + "Content-Type: multipart/alternative; boundary=never\n\n--never\n"
                          "Content-Type: text/plain\n\ncut off";
    // Any other name, including garbage.eml and empty.eml, is loaded from the corpus on disk.
    return corpusFile(name);
}

} // namespace

// Three data-driven checks: whole corpus messages field by field, generated or hostile messages
// for time and NUL-freedom, and the charset rule of decodeText alone.
class TstMimeDecode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodes_data();
    void decodes();
    void hostileMessagesGiveTextOrPlaceholder_data();
    void hostileMessagesGiveTextOrPlaceholder();
    void textByCharsetRule_data();
    void textByCharsetRule();
};

void TstMimeDecode::decodes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");   // the whole body, or a part of it after "…"
    QTest::addColumn<QString>("sent");   // UTC, ISO; empty: no usable date

    // Takes UTF-8 literals and converts each one with fromUtf8. The sent value is passed as a
    // QString so that an empty one can mean "no usable date".
    auto row = [](const char* tag, const char* file, const char* name, const char* address, const char* subject,
                  const char* body, const QString& sent) {
        QTest::newRow(tag) << QString::fromUtf8(file) << QString::fromUtf8(name) << QString::fromUtf8(address)
                           << QString::fromUtf8(subject) << QString::fromUtf8(body) << sent;
    };
    row("utf-8 base64", "utf8_base64.eml", "张三", "zhang@example.com", "你好世界", "正文：今天开会。\n第二行", kSent);
    row("gb2312 quoted-printable", "gb2312_qp.eml", "李四", "lisi@example.cn", "中文测试", "中文测试内容，请查收。", kSent);
    // Where the name column repeats the address, the decoder is expected to use the address as
    // senderName because no display name is usable.
    row("gbk text labelled gb2312", "gbk_under_gb2312.eml", "wang@example.cn", "wang@example.cn", "朱镕基讲话",
        "朱镕基讲话全文", kSent);
    // The expected character lies outside the BMP and is a surrogate pair in QString. The exact
    // compare therefore checks both halves.
    row("gb18030 four-byte character", "gb18030_fourbyte.eml", "zhao@example.cn", "zhao@example.cn", "吉祥𠮷",
        "四字节字符𠮷在此", kSent);
    row("big5", "big5_qp.eml", "陳大文", "chan@example.tw", "繁體中文", "繁體中文測試內容", kSent);
    // Mislabelled bodies and subjects here rely on the same rule that textByCharsetRule tests on
    // bare bytes.
    row("utf-8 labelled gb2312", "utf8_labelled_gb2312.eml", "liu@example.com", "liu@example.com", "错标的标题",
        "实际上是UTF-8的正文", kSent);
    row("gbk labelled utf-8", "gbk_labelled_utf8.eml", "chen@example.com", "chen@example.com", "标题也是GBK",
        "实际上是GBK的正文", kSent);
    row("word cut inside a character", "split_words.eml", "sun@example.com", "sun@example.com", "中文标题被切开",
        "body", kSent);
    row("words of several charsets", "mixed_charsets_header.eml", "周五", "zhou@example.com", "中文English混合", "x",
        kSent);
    row("no charset, utf-8 bytes", "nocharset_utf8.eml", "wu@example.com", "wu@example.com", "plain",
        "没有字符集的UTF-8正文", kSent);
    row("no charset, gbk bytes and raw header", "nocharset_gbk.eml", "郑七", "zheng@example.com", "未声明的GBK标题",
        "没有字符集的GBK正文", kSent);
    // An empty sent value makes decodes() require an invalid m.sent.
    row("no date", "no_date.eml", "feng@example.com", "feng@example.com", "no date", "hello", QString());
    // The only row whose sent time differs from kSent. With no Date header, the expected instant
    // has to come from elsewhere in the message.
    row("no date, the server's Received time", "no_date_received.eml", "late@example.com", "late@example.com",
        "no date, received", "hello\n", QStringLiteral("2026-12-11T23:10:00Z"));
    row("garbage date", "garbage_date.eml", "feng@example.com", "feng@example.com", "bad date", "hello", QString());
    row("alternative takes the plain part", "alternative.eml", "qian@example.com", "qian@example.com", "二选一",
        "纯文本部分", kSent);
    // The leading "…" switches decodes() to a containment check, so text around the extracted HTML
    // text is tolerated.
    row("html only gives its text", "html_only.eml", "qian@example.com", "qian@example.com", "html", "…網頁&正文",
        kSent);
    row("text after an attachment", "mixed_attachment.eml", "qian@example.com", "qian@example.com",
        "with attachment", "附件在后", kSent);
    // The attachment-only rows must produce exactly the placeholder from mail::kNoTextBody.
    row("attachment only", "attachment_only.eml", "qian@example.com", "qian@example.com", "only a file",
        mail::kNoTextBody, kSent);
    row("text attachment only", "text_attachment_only.eml", "qian@example.com", "qian@example.com",
        "text attachment", mail::kNoTextBody, kSent);
    // The subject is checked only for containment. The body expects the text on both sides of the
    // NUL bytes joined with nothing between them.
    row("nul bytes", "nul_bytes.eml", "nul@example.com", "nul@example.com", "…zero", "beforeafter\n", kSent);
    row("bare carriage returns", "bare_cr.eml", "cr@example.com", "cr@example.com", "carriage",
        "line one\nline two\n", kSent);
    row("crlf", "crlf.eml", "crlf@example.com", "crlf@example.com", "crlf", "第一行\n第二行\n", kSent);
    row("display name is an address", "address_as_name.eml", "ma@example.com", "ma@example.com", "name is address",
        "x", kSent);
    // Both values are compared exactly. An empty body must stay empty and must not be replaced by
    // the kNoTextBody placeholder that the attachment-only rows get.
    row("empty subject and body", "empty_subject_body.eml", "Empty Person", "empty@example.com", "", "", kSent);
}

void TstMimeDecode::decodes()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, sent);

    const DecodedMessage m = mail::decodeMessage(corpusFile(file));
    QCOMPARE(m.senderName, name);
    QCOMPARE(m.senderAddress, address);
    // A leading U+2026 marks a partial expectation: it is stripped and contains() is used, and
    // QVERIFY2 prints the actual subject on failure.
    if (subject.startsWith(u'…'))
        QVERIFY2(m.subject.contains(subject.mid(1)), qPrintable(m.subject));
    else
        QCOMPARE(m.subject, subject);
    if (body.startsWith(u'…'))
        QVERIFY2(m.body.contains(body.mid(1)), qPrintable(m.body));
    else
        QCOMPARE(m.body, body);
    // Validity is compared first. An empty expectation then passes with an invalid date, and an
    // unexpected invalid date fails here instead of in the toUTC compare.
    QCOMPARE(m.sent.isValid(), !sent.isEmpty());
    if (!sent.isEmpty())
        QCOMPARE(m.sent.toUTC(), QDateTime::fromString(sent, Qt::ISODate));
}

void TstMimeDecode::hostileMessagesGiveTextOrPlaceholder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("body"); // "…" + a part; empty: a placeholder or any text

    // The exact compare shows that the 10 MB attachment adds nothing to the body.
    QTest::newRow("10 MB attachment") << "attachment_10mb" << QStringLiteral("附件见后");
    QTest::newRow("1000 nested multiparts") << "nested_1000" << QStringLiteral("…最深处的正文");
    QTest::newRow("1 MB header") << "header_1mb" << QStringLiteral("short body\n");
    QTest::newRow("1 MB line") << "line_1mb" << QStringLiteral("…xxxxxxxx");
    QTest::newRow("multipart never closed") << "unclosed_multipart" << QStringLiteral("…cut off");
    // With an empty expectation, only the time bound and the NUL checks apply to this row.
    QTest::newRow("random bytes") << "garbage.eml" << QString();
    QTest::newRow("empty file") << "empty.eml" << QString();
}

void TstMimeDecode::hostileMessagesGiveTextOrPlaceholder()
{
    QFETCH(QString, source);
    QFETCH(QString, body);

    // The message is built before the timer starts, so generating 10 MB does not count against the
    // limit.
    const QByteArray raw = generated(source);
    QElapsedTimer timer;
    timer.start();
    const DecodedMessage m = mail::decodeMessage(raw);
    // Not a speed measurement: a decoder stuck in a loop shows up here instead of a ctest timeout.
    QVERIFY2(timer.elapsed() < 60000, "decoding took more than a minute");

    if (body.startsWith(u'…'))
        QVERIFY(m.body.contains(body.mid(1)));
    else if (!body.isEmpty())
        QCOMPARE(m.body, body);
    // The NUL checks apply to every row, including the random bytes and the empty file.
    QVERIFY(!m.body.contains(QChar(u'\0')));
    QVERIFY(!m.subject.contains(QChar(u'\0')));
    // Only the header row checks the subject. The subject must begin with two decoded words joined
    // with no whitespace between them.
    if (source == QStringLiteral("header_1mb"))
        QVERIFY(m.subject.startsWith(QStringLiteral("中文中文")));
}

// The body rule alone: valid UTF-8 wins over any label; GB labels and unlabelled bytes are
// read as GB18030; other labels as they say.
void TstMimeDecode::textByCharsetRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("text");

    // Serves as the source of the UTF-8 rows and as their expected text.
    const QString zh = QStringLiteral("简体中文");
    QTest::newRow("utf-8 unlabelled") << zh.toUtf8() << QByteArray() << zh;
    // Valid UTF-8 under a big5 label is still expected as UTF-8, so the label loses.
    QTest::newRow("utf-8 labelled big5") << zh.toUtf8() << QByteArray("big5") << zh;
    // The same eight bytes appear under GB2312, under no label and under utf-8, with the same
    // expected text each time. Because the utf-8 row matches, these bytes must fail UTF-8
    // validation and fall through to GB18030.
    QTest::newRow("gb2312 labelled") << QByteArray("\xbc\xf2\xcc\xe5\xd6\xd0\xce\xc4") << QByteArray("GB2312") << zh;
    QTest::newRow("gbk unlabelled") << QByteArray("\xbc\xf2\xcc\xe5\xd6\xd0\xce\xc4") << QByteArray() << zh;
    QTest::newRow("gbk labelled utf-8") << QByteArray("\xbc\xf2\xcc\xe5\xd6\xd0\xce\xc4") << QByteArray("utf-8")
                                        << zh;
    QTest::newRow("big5") << QByteArray("\xc1\x63\xc5\xe9") << QByteArray("Big5") << QStringLiteral("繁體");
    QTest::newRow("latin-1") << QByteArray("caf\xe9") << QByteArray("iso-8859-1") << QStringLiteral("café");
    // An unrecognised label is expected to give the same result as unlabelled bytes.
    QTest::newRow("unknown label") << QByteArray("\xd6\xd0") << QByteArray("x-no-such-charset")
                                   << QStringLiteral("中");
    // The row's expected text is not compared. textByCharsetRule checks only the first and last
    // character, leaving open what stands in for the bad bytes.
    QTest::newRow("invalid gbk bytes are skipped") << QByteArray("\xd6\xd0\xff\xff\xce\xc4") << QByteArray("gbk")
                                                   << QStringLiteral("中文");
}

void TstMimeDecode::textByCharsetRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, charset);
    QFETCH(QString, text);
    const QString decoded = mail::decodeText(bytes, charset);
    // The special case is chosen by the data tag string. Renaming that row would send it to the
    // exact compare against "中文".
    if (QTest::currentDataTag() == QByteArray("invalid gbk bytes are skipped")) {
        QVERIFY2(decoded.startsWith(QStringLiteral("中")) && decoded.endsWith(QStringLiteral("文")), qPrintable(decoded));
        return;
    }
    QCOMPARE(decoded, text);
}

QTEST_MAIN(TstMimeDecode)
#include "tst_mimedecode.moc"
