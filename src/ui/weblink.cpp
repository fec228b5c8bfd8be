/*
 * Tests and opens web addresses: a scheme and a dot are required, and a desktop that cannot open
 * one is reported in the error box.
 */
#include "ui/weblink.h"

#include "platform/seams.h"
#include "ui/errorbox.h"
#include "ui/textutil.h"

#include <QUrl>

namespace ui {

bool isWebAddress(const QString& text) { return hasWebScheme(text) && text.contains(u'.'); }

bool openWebAddress(const QString& address)
{
    if (platform::openUrl(QUrl(address, QUrl::TolerantMode)))
        return true;
    ShowErrorBox({db::err::Generic, QStringLiteral("没有找到可以打开网址的程序：") + address});
    return false;
}

} // namespace ui
