#pragma once
// FrmJczl, the background picture ("系统资料登录"): shows the stored picture, lets the user
// choose a JPEG, BMP or PNG file, and on 确定退出 stores its bytes and puts it up at once.

#include <QImage>
#include "ui/functionwindow.h"

class QLabel;
class QPushButton;

class FrmJczl : public ui::FunctionWindow {
    Q_OBJECT
public:
    explicit FrmJczl(QWidget* parent = nullptr);

    // The picture the preview shows (null when none).
    QImage preview() const { return m_preview; }

protected:
    // Centred, its top at a seventh of the free height.
    void place() override;

signals:
    // A new picture was stored: the main window takes it as its background.
    void pictureChanged(const QImage& picture);

private:
    void choose();  // 选择图片(&L)
    void confirm(); // 确定退出(&O)
    void showPicture(const QImage& picture);

    QLabel* m_image;     // ImageXt
    QPushButton* m_load; // CmdLoad
    QPushButton* m_ok;   // CmdOext
    QImage m_preview;
    QString m_chosen;    // the file chosen in this window, empty until one is
};
