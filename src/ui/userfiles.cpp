/*
 * Builds paths for files written for the user and hands those files to the desktop.
 * newUserFilePath joins a cleaned title with today's date in the documents folder and numbers the
 * name until it is free. openUserFile falls back to an information message naming the file and its
 * folder.
 */
#include "ui/userfiles.h"

#include "platform/paths.h"
#include "platform/seams.h"
#include "ui/message.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ui {
namespace {
constexpr int kTitleChars = 40;

QString fileNamePart(const QString& title)
{
    // Only the title's first line counts, trimmed and cut to kTitleChars before characters a file
    // name cannot hold are replaced.
    QString name = title.section(u'\n', 0, 0).trimmed().left(kTitleChars);
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|\r\t").contains(c))
            c = u'_';
    return name.isEmpty() ? QStringLiteral("Velnori") : name;
}
} // namespace

QString newUserFilePath(const QString& title, const QString& suffix)
{
    const QDir folder(platform::documentsDir());
    const QString base = fileNamePart(title) + u'-' + platform::today().toString(QStringLiteral("yyyy-MM-dd"));
    QString path = folder.filePath(base + u'.' + suffix);
    // Numbering starts at 2, so the first clash gives "base (2).suffix".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix));
    return path;
}

bool openUserFile(const QString& path)
{
    if (platform::openUrl(QUrl::fromLocalFile(path)))
        return true;
    const QFileInfo file(path);
    info(QStringLiteral("文件已保存为“%1”，在文件夹 %2 中。\n没有找到可以打开它的程序，请用 LibreOffice 打开这个文件。")
             .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
    return false;
}

} // namespace ui
