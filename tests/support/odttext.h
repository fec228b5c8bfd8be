#pragma once
// Reads a word-processor document (.odt) back: its paragraphs as plain text, joined by line
// feeds. The archive is opened with Python's zipfile; the text is read with Qt's XML reader
// (spaces written as <text:s text:c="n"/>, tabs and line breaks included).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace test {

inline QString odtText(const QString& path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys,zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('content.xml'))"),
                 path});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return QStringLiteral("<unreadable document>");
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QStringList paragraphs;
    QString current;
    int depth = 0; // inside a paragraph or heading
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"p" || name == u"h") {
                if (depth++ == 0)
                    current.clear();
            } else if (depth > 0 && name == u"s") {
                const QStringView count = xml.attributes().value(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"), QStringLiteral("c"));
                current += QString(count.isEmpty() ? 1 : count.toInt(), u' ');
            } else if (depth > 0 && name == u"tab") {
                current += u'\t';
            } else if (depth > 0 && name == u"line-break") {
                current += u'\n';
            }
        } else if (xml.isEndElement() && (name == u"p" || name == u"h")) {
            if (--depth == 0)
                paragraphs << current;
        } else if (xml.isCharacters() && depth > 0) {
            current += xml.text();
        }
    }
    return paragraphs.join(u'\n');
}

} // namespace test
