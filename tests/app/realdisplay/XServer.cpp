#include "XServer.h"

#include <QProcess>
#include <QRegularExpression>

namespace xserver {

namespace {

QString output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromLatin1(process.readAllStandardOutput());
}

} // namespace

QList<Placed> placements(const QList<WId> &windows)
{
    // `xwininfo -root -tree` lists the root's children top first, each followed by the windows inside
    // it, one a line, indented by depth, ending with the size, the place in the parent and the
    // absolute place: "     0x400005 "Ombrevalte": (...)  1280x861+1+20  +161+89".
    static const QRegularExpression line(QStringLiteral(
        "^( +)(0x[0-9a-fA-F]+) .*\\s(\\d+)x(\\d+)[+-]-?\\d+[+-]-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)\\s*$"));
    const QStringList lines =
        output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
            .split(QLatin1Char('\n'));
    int rootChildIndent = -1;
    WId holder = 0;
    QRect holderRect;
    QList<Placed> topFirst;
    for (const QString &text : lines) {
        const auto m = line.match(text);
        if (!m.hasMatch())
            continue;
        const int indent = int(m.capturedLength(1));
        const WId id = WId(m.captured(2).toULongLong(nullptr, 16));
        const QRect rect(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(),
                         m.captured(4).toInt());
        if (rootChildIndent < 0)
            rootChildIndent = indent;
        if (indent <= rootChildIndent) {
            holder = id;
            holderRect = rect;
        }
        if (windows.contains(id))
            topFirst.append({id, rect, holder, holderRect});
    }
    return QList<Placed>(topFirst.crbegin(), topFirst.crend());
}

std::optional<QMargins> frameExtents(WId window)
{
    const QString out = output(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                         QStringLiteral("_NET_FRAME_EXTENTS")});
    static const QRegularExpression extents(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const auto m = extents.match(out);
    if (!m.hasMatch())
        return std::nullopt;
    return QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                    m.captured(4).toInt());
}

bool viewable(WId window)
{
    return output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
        .contains(QLatin1String("Map State: IsViewable"));
}

std::optional<QPoint> windowOrigin(WId window)
{
    const QString out = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    static const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    static const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    const auto mx = x.match(out);
    const auto my = y.match(out);
    if (!mx.hasMatch() || !my.hasMatch())
        return std::nullopt;
    return QPoint(mx.captured(1).toInt(), my.captured(1).toInt());
}

std::optional<QPoint> pointer()
{
    const QString out =
        output(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    static const QRegularExpression place(QStringLiteral("X=(\\d+)\\s+Y=(\\d+)"));
    const auto m = place.match(out);
    if (!m.hasMatch())
        return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

} // namespace xserver
