/*
 * Lets the user replace the main window's background picture. The constructor reads the stored
 * bytes through FrmPict and previews them. choose reads and decodes a picked file only to preview
 * it, and remembers its path in m_chosen. confirm reads that path again, decodes it, stores the
 * bytes through FrmPict::storeBytes and only then emits pictureChanged. showPicture keeps
 * m_preview and the label in step.
 */
#include "system/frmjczl.h"

#include "platform/paths.h"
#include "platform/seams.h"
#include "system/frmpict.h"
#include "system/placement.h"
#include "ui/busy.h"
#include "ui/command.h"
#include "ui/errorbox.h"
#include "ui/message.h"
#include "ui/shared.h"
#include "ui/widgets.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const db::DbError kNoPicture = {481, QStringLiteral("无效图片")};
// Both the fixed size of the preview label and the bound that showPicture scales larger pictures
// down to.
const QSize kPreviewSize(480, 320);

} // namespace

FrmJczl::FrmJczl(QWidget* parent) : ui::FunctionWindow(QStringLiteral("FrmJczl"), QStringLiteral("系统资料登录"), parent)
{
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("ImageXt"));
    m_image->setFixedSize(kPreviewSize);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFrameShape(QFrame::StyledPanel);
    m_load = ui::makeButton(this, "CmdLoad", QStringLiteral("选择图片(&L)"));
    m_ok = ui::makeButton(this, "CmdOext", QStringLiteral("确定退出(&O)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_load);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_image);
    layout->addLayout(buttons);
    connect(m_load, &QPushButton::clicked, this, &FrmJczl::choose);
    connect(m_ok, &QPushButton::clicked, this, &FrmJczl::confirm);
    setFocusProxy(m_load); // the window opens on 选择图片

    QByteArray bytes;
    QImage stored;
    // A failed read, an empty column or undecodable bytes all leave stored null, so the window
    // opens with an empty preview.
    if (ui::runCommand([&bytes](db::Db& d) { return FrmPict::readBytes(d, bytes); }, ui::ErrorLayout::C)
        && !bytes.isEmpty())
        FrmPict::decode(bytes, stored);
    showPicture(stored);
}

void FrmJczl::place() { sys::placeNow(this, 1.0 / 7.0); }

void FrmJczl::showPicture(const QImage& picture)
{
    m_preview = picture;
    if (picture.isNull()) {
        m_image->clear();
        return;
    }
    // The preview fits the whole picture into the box; a small one keeps its own size.
    QPixmap pixmap = QPixmap::fromImage(picture);
    // Only a picture wider or taller than the box is scaled: 960×640 becomes 480×320, 1000×200
    // becomes 480×96, and 300×200 is shown as it is.
    if (pixmap.width() > kPreviewSize.width() || pixmap.height() > kPreviewSize.height())
        pixmap = pixmap.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image->setPixmap(pixmap);
}

void FrmJczl::choose()
{
    platform::FileDialogRequest request;
    request.caption = QStringLiteral("选择图片");
    request.directory = platform::picturesDir();
    request.filter = QStringLiteral("图片文件(*.jpg *.jpeg *.bmp *.png)");
    const QString path = platform::fileDialog(this, request);
    // An empty path means the dialog was cancelled; the earlier choice and its preview stay.
    if (path.isEmpty())
        return;
    ui::BusyCursor busy;
    if (QFileInfo(path).size() == 0) {
        // Nothing to show; 确定退出 says so.
        m_chosen = path;
        showPicture(QImage());
        return;
    }
    QByteArray bytes;
    db::DbError error;
    QImage picture;
    // On a read or decode failure m_chosen and the preview keep any earlier choice, so 确定退出 still
    // stores that earlier file, not the one just refused.
    if (!FrmPict::WriteFileToField(path, bytes, error)) {
        ui::ShowErrorBox(error, ui::ErrorLayout::C);
        return;
    }
    if (!FrmPict::decode(bytes, picture)) {
        ui::ShowErrorBox(kNoPicture, ui::ErrorLayout::C);
        return;
    }
    m_chosen = path;
    showPicture(picture);
}

void FrmJczl::confirm()
{
    if (m_chosen.isEmpty()) {
        // No new picture: the stored one stays.
        closeWindow();
        return;
    }
    ui::BusyCursor busy;
    QByteArray bytes;
    db::DbError error;
    if (!FrmPict::WriteFileToField(m_chosen, bytes, error)) {
        ui::ShowErrorBox(error, ui::ErrorLayout::C);
        return;
    }
    // A file removed or emptied since it was chosen ends up here too, since WriteFileToField reads
    // a missing file as empty bytes.
    if (bytes.isEmpty()) {
        // The stored picture and the main window's stay as they are.
        ui::plain(QStringLiteral("无 内 容 或 不 存 在 !") + m_chosen);
        closeWindow();
        return;
    }
    // The file is read again: it may have changed since it was chosen.
    QImage picture;
    if (!FrmPict::decode(bytes, picture)) {
        ui::ShowErrorBox(kNoPicture, ui::ErrorLayout::C);
        return;
    }
    // Storing comes before the signal: when it fails, or when decoding failed above, the window
    // stays open and the main window keeps its background.
    if (!ui::runCommand([&bytes](db::Db& d) { return FrmPict::storeBytes(d, bytes); }, ui::ErrorLayout::C))
        return;
    emit pictureChanged(picture);
    closeWindow();
}
