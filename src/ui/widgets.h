#pragma once
// Small builders that give every window the same controls: named as the windows name them,
// buttons that Enter presses when they have the focus, fixed-length text boxes.

#include <QLineEdit>
#include <QPushButton>
#include <QString>

class QWidget;

namespace ui {

QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& caption);
QLineEdit* makeLineEdit(QWidget* parent, const char* objectName, int maxLength = 0,
                        bool password = false);

// Places a window centred horizontally in an area of the given size, with its top at the
// given fraction of the free height (area height minus the window's height).
void placeIn(QWidget* window, const QSize& area, double topFraction);

} // namespace ui
