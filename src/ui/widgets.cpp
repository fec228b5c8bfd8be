#include "ui/widgets.h"

#include <QWidget>

namespace ui {

QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(objectName));
    // Enter presses a focused button, as it does in every window of the program.
    b->setAutoDefault(true);
    return b;
}

QLineEdit* makeLineEdit(QWidget* parent, const char* objectName, int maxLength, bool password)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(objectName));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (password) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    return e;
}

void placeIn(QWidget* window, const QSize& area, double topFraction)
{
    const QSize own = window->frameSize().isValid() ? window->frameSize() : window->sizeHint();
    const int left = std::max(0, (area.width() - own.width()) / 2);
    const int top = std::max(0, int((area.height() - own.height()) * topFraction));
    window->move(left, top);
}

} // namespace ui
