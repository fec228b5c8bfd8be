/*
 * Draws every icon in code. Each key maps to a coloured rounded tile with a white outline sign,
 * drawn on a 48-unit grid and scaled to the size requested. DrawnIconEngine draws a key's tile
 * only when Qt asks for a size and mode, greys it for modes other than Normal, and caches the
 * result by mode and side. toolIcon and appIcon wrap that engine, each with its own list of
 * offered sizes.
 */
#include "app/toolicons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>

namespace {

// Tile colours: people and mail, notes and law, reminders, the system.
const QColor kPeople(0x2E, 0x7D, 0x32);
const QColor kMail(0x15, 0x65, 0xC0);
const QColor kNotes(0x6A, 0x1B, 0x9A);
const QColor kRemind(0xE6, 0x51, 0x00);
const QColor kSystem(0x45, 0x5A, 0x64);
// Used only for 退出. tileColour also falls back to kSystem for any key it does not know.
const QColor kExit(0xC6, 0x28, 0x28);

// Every sign is drawn on a 48 x 48 grid.
constexpr int kGrid = 48;

// The flap is a V from the two top corners down to 55% of the height. Example: a body of height 20
// gives a tip 11 units below the top.
void envelope(QPainter& p, const QRectF& r)
{
    p.drawRoundedRect(r, 2, 2);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.topRight());
    p.drawPath(flap);
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    // angle + π points back from the tip toward the start. Each head stroke is 6 units long and
    // turned 0.6 radians to either side of that direction.
    const qreal angle = qAtan2(to.y() - from.y(), to.x() - from.x());
    for (qreal side : {-0.6, 0.6}) {
        const qreal a = angle + M_PI + side;
        p.drawLine(to, to + QPointF(qCos(a) * 6, qSin(a) * 6));
    }
}

// Coordinates are grid units, because drawTile has already scaled the painter. A key with no
// branch here draws no sign, which leaves only the coloured tile.
void drawSign(QPainter& p, const QString& key)
{
    if (key == QStringLiteral("通信")) { // an address book with a person
        p.drawRoundedRect(QRectF(12, 8, 26, 32), 3, 3);
        p.drawLine(QPointF(12, 14), QPointF(8, 14));
        p.drawLine(QPointF(12, 24), QPointF(8, 24));
        p.drawLine(QPointF(12, 34), QPointF(8, 34));
        p.drawEllipse(QPointF(25, 20), 4.5, 4.5);
        // Qt arc angles are in sixteenths of a degree. 0 to 180 degrees is the upper half, which
        // forms the shoulders under the head.
        p.drawArc(QRectF(17, 27, 16, 12), 0, 180 * 16);
    } else if (key == QStringLiteral("发信")) { // a letter going out
        envelope(p, QRectF(7, 18, 28, 20));
        arrow(p, QPointF(30, 16), QPointF(42, 6));
    } else if (key == QStringLiteral("收信")) { // a letter coming in
        envelope(p, QRectF(13, 18, 28, 20));
        arrow(p, QPointF(6, 6), QPointF(18, 16));
    } else if (key == QStringLiteral("信址")) { // an address card with @
        p.drawRoundedRect(QRectF(7, 10, 34, 28), 3, 3);
        QFont f = p.font();
        // 22 grid units, which scale with the painter like the lines do.
        f.setPixelSize(22);
        p.setFont(f);
        p.drawText(QRectF(7, 10, 34, 28), Qt::AlignCenter, QStringLiteral("@"));
    } else if (key == QStringLiteral("网址")) { // a globe
        p.drawEllipse(QPointF(24, 24), 16, 16);
        p.drawEllipse(QPointF(24, 24), 7, 16);
        p.drawLine(QPointF(8, 24), QPointF(40, 24));
        p.drawLine(QPointF(11, 16), QPointF(37, 16));
        p.drawLine(QPointF(11, 32), QPointF(37, 32));
    } else if (key == QStringLiteral("行程")) { // a calendar page
        p.drawRoundedRect(QRectF(8, 11, 32, 29), 3, 3);
        p.drawLine(QPointF(8, 19), QPointF(40, 19));
        p.drawLine(QPointF(16, 7), QPointF(16, 14));
        p.drawLine(QPointF(32, 7), QPointF(32, 14));
        // Six dots in two rows: x at 15, 24 and 33, y at 26 and 33.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawPoint(QPointF(15 + col * 9, 26 + row * 7));
    } else if (key == QStringLiteral("文摘")) { // an open book
        QPainterPath left, right;
        left.moveTo(24, 14);
        left.cubicTo(18, 10, 12, 10, 6, 12);
        left.lineTo(6, 36);
        left.cubicTo(12, 34, 18, 34, 24, 38);
        right.moveTo(24, 14);
        right.cubicTo(30, 10, 36, 10, 42, 12);
        right.lineTo(42, 36);
        right.cubicTo(36, 34, 30, 34, 24, 38);
        p.drawPath(left);
        p.drawPath(right);
        p.drawLine(QPointF(24, 14), QPointF(24, 38));
    } else if (key == QStringLiteral("法律")) { // scales
        p.drawLine(QPointF(24, 8), QPointF(24, 38));
        p.drawLine(QPointF(16, 40), QPointF(32, 40));
        p.drawLine(QPointF(10, 14), QPointF(38, 14));
        for (qreal x : {10.0, 38.0}) {
            p.drawLine(QPointF(x, 14), QPointF(x - 5, 26));
            p.drawLine(QPointF(x, 14), QPointF(x + 5, 26));
            // Starting at 180 degrees and sweeping 180 degrees draws the lower half of the
            // ellipse, the bowl of each pan.
            p.drawArc(QRectF(x - 6, 20, 12, 10), 180 * 16, 180 * 16);
        }
    } else if (key == QStringLiteral("事务")) { // an alarm clock
        p.drawEllipse(QPointF(24, 26), 14, 14);
        p.drawLine(QPointF(24, 26), QPointF(24, 17));
        p.drawLine(QPointF(24, 26), QPointF(31, 30));
        // Two quarter arcs at the upper corners form the clock's bells.
        p.drawArc(QRectF(6, 6, 12, 12), 90 * 16, 90 * 16);
        p.drawArc(QRectF(30, 6, 12, 12), 0, 90 * 16);
    } else if (key == QStringLiteral("生日")) { // a cake with a candle
        p.drawRoundedRect(QRectF(9, 24, 30, 15), 2, 2);
        p.drawLine(QPointF(9, 31), QPointF(39, 31));
        p.drawLine(QPointF(24, 24), QPointF(24, 15));
        QPainterPath flame;
        flame.moveTo(24, 6);
        flame.quadTo(28, 11, 24, 13);
        flame.quadTo(20, 11, 24, 6);
        p.drawPath(flame);
    } else if (key == QStringLiteral("密码")) { // a key
        p.drawEllipse(QPointF(16, 24), 8, 8);
        p.drawLine(QPointF(24, 24), QPointF(41, 24));
        p.drawLine(QPointF(35, 24), QPointF(35, 30));
        p.drawLine(QPointF(40, 24), QPointF(40, 31));
    } else if (key == QStringLiteral("备份")) { // a database drum
        p.drawEllipse(QRectF(10, 10, 28, 8));
        p.drawLine(QPointF(10, 14), QPointF(10, 36));
        p.drawLine(QPointF(38, 14), QPointF(38, 36));
        p.drawArc(QRectF(10, 32, 28, 8), 180 * 16, 180 * 16);
        p.drawArc(QRectF(10, 21, 28, 8), 180 * 16, 180 * 16);
    } else if (key == QStringLiteral("设定")) { // a gear
        p.drawEllipse(QPointF(24, 24), 5, 5);
        p.drawEllipse(QPointF(24, 24), 11, 11);
        // Eight teeth, one every 45 degrees, each running from radius 11 to radius 16.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(24 + qCos(a) * 11, 24 + qSin(a) * 11),
                       QPointF(24 + qCos(a) * 16, 24 + qSin(a) * 16));
        }
    } else if (key == QStringLiteral("Velnori")) { // the program itself
        p.drawPolyline(QPolygonF({QPointF(12, 12), QPointF(24, 37), QPointF(36, 12)}));
    } else if (key == QStringLiteral("退出")) { // the power sign
        // The arc runs from 125 degrees through 415, which is 55 degrees. That leaves a 70-degree
        // gap centred on the top, and the vertical stroke passes through it.
        p.drawArc(QRectF(10, 11, 28, 28), 125 * 16, 290 * 16);
        p.drawLine(QPointF(24, 7), QPointF(24, 24));
    }
}

QColor tileColour(const QString& key)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("通信"), kPeople}, {QStringLiteral("发信"), kMail},
        {QStringLiteral("收信"), kMail},   {QStringLiteral("信址"), kMail},
        {QStringLiteral("网址"), kMail},   {QStringLiteral("行程"), kRemind},
        {QStringLiteral("文摘"), kNotes},  {QStringLiteral("法律"), kNotes},
        {QStringLiteral("事务"), kRemind}, {QStringLiteral("生日"), kPeople},
        {QStringLiteral("密码"), kSystem}, {QStringLiteral("备份"), kSystem},
        {QStringLiteral("设定"), kSystem}, {QStringLiteral("退出"), kExit},
        {QStringLiteral("Velnori"), kMail},
    };
    return colours.value(key, kSystem);
}

QPixmap drawTile(const QString& key, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(qreal(size) / kGrid, qreal(size) / kGrid);
    // The tile is filled with no outline. The sign is then stroked in white with no fill, so its
    // shapes stay outlines.
    p.setPen(Qt::NoPen);
    p.setBrush(tileColour(key));
    p.drawRoundedRect(QRectF(1, 1, kGrid - 2, kGrid - 2), 9, 9);
    QPen pen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    drawSign(p, key);
    return pixmap;
}

// Draws a key's picture at the size it is shown at, when it is first shown, instead of
// drawing every size of every picture while the main window is built.
class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(const QString& key, const QList<int>& sides) : m_key(key), m_sides(sides) {}

    // The clone starts with an empty cache and redraws its pixmaps as they are asked for.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_key, m_sides); }
    QString key() const override { return QStringLiteral("velnori-drawn"); }

    // The sizes a window system that picks its own (the window icon) chooses from.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : m_sides)
            sizes << QSize(side, side);
        return sizes;
    }

    // A non-square request is answered with a square of the smaller side.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        if (side <= 0)
            return QPixmap();
        // The mode sits in the high 32 bits and the side in the low bits. Example: Disabled, which
        // is 1, at side 32 gives (1 << 32) | 32. The icon state is not part of the id, so on and
        // off share one pixmap.
        const quint64 id = (quint64(mode) << 32) | quint64(side);
        auto it = m_drawn.constFind(id);
        if (it != m_drawn.constEnd())
            return it.value();
        QPixmap picture = drawTile(m_key, side);
        if (mode != QIcon::Normal) {
            // Greyed for a disabled toolbar, as Qt does with the pictures it is given.
            QStyleOption option;
            option.palette = QApplication::palette();
            // The current style produces the greyed or highlighted version from the normal tile.
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        // Each distinct size and mode is drawn once and kept for the engine's lifetime; the cache
        // is never cleared.
        m_drawn.insert(id, picture);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Gets the cached square pixmap for the rectangle's smaller side and draws it into the
        // rectangle.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    QString m_key;
    QList<int> m_sides;
    QHash<quint64, QPixmap> m_drawn;
};

} // namespace

QIcon toolIcon(const QString& key)
{
    // These are only the sizes offered to Qt. pixmap() draws whatever size is actually requested.
    return QIcon(new DrawnIconEngine(key, {24, 32, 48, 64}));
}

QIcon appIcon()
{
    // Offers 16 and 128 as well, for window systems that pick their own sizes for the window and
    // task icons.
    return QIcon(new DrawnIconEngine(QStringLiteral("Velnori"), {16, 32, 48, 64, 128}));
}
