#pragma once
// The pictures of the toolbar buttons, drawn by the program itself: a white sign on a
// rounded tile, one colour per group of functions.

#include <QIcon>
#include <QString>

// The picture of a toolbar key (通信, 发信, ...); a plain tile for an unknown key.
QIcon toolIcon(const QString& key);

// The program's own picture (window icon): a "V" on the tile of the system functions.
QIcon appIcon();
