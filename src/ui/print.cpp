#include "ui/print.h"

#include "platform/seams.h"
#include "ui/errorbox.h"
#include "ui/userfiles.h"

#include <QDir>
#include <QFont>
#include <QStandardPaths>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>

namespace ui {

QString PrintViaWord(const QString& head, const QString& body) { return PrintViaWord(head, body, ErrorLayout::A); }

QString PrintViaWord(const QString& head, const QString& body, ErrorLayout layout)
{
    // The document is kept in the documents folder, named after its head and the day.
    const QString path = newUserFilePath(head, QStringLiteral("odt"));

    QTextDocument document;
    // "SimSun" is the family the word processors know for 宋体; fontconfig substitutes a CJK
    // serif where it is not installed.
    QFont font(QStringLiteral("SimSun"));
    font.setPointSize(11);
    font.setBold(false);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setFontWeight(QFont::Normal);
    // The document writer of this Qt reads the family from the older single-family property.
    format.setProperty(QTextFormat::OldFontFamily, font.family());
    // head + CRLF + body: the head is the first paragraph, the body's own lines follow.
    QString text = head + QStringLiteral("\r\n") + body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    cursor.insertText(text, format);

    QTextDocumentWriter writer(path, "odf");
    if (!writer.write(&document)) {
        QFile::remove(path);
        ShowErrorBox({db::err::Generic + 4, QStringLiteral("不能写入打印文档：") + path}, layout);
        return QString();
    }
    openUserFile(path);
    return path;
}

} // namespace ui
