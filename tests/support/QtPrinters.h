#ifndef OMBREVALTE_TESTS_QT_PRINTERS_H
#define OMBREVALTE_TESTS_QT_PRINTERS_H
// Readable failure messages for the Qt values that assertions compare: without these GoogleTest
// prints their bytes, or a pointer. Found by argument-dependent lookup, also inside QList, std::optional
// and std::pair; every GoogleTest program of the build includes this file (cmake/OmbrevalteTargets.cmake),
// so a test needs no include of its own.

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QLatin1String>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <QVariant>
#if __has_include(<QColor>)
#include <QColor>
#endif

#include <ostream>

namespace qtprinters {
// A text between quotes, its line breaks, tabs and other control characters written as escapes.
inline void quoted(QStringView text, std::ostream *out)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c == u'\t')
            result += QStringLiteral("\\t");
        else if (c == u'"' || c == u'\\')
            result.append(QChar(u'\\')).append(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            result += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            result += c;
    }
    *out << (result + QChar(u'"')).toStdString();
}
} // namespace qtprinters

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    qtprinters::quoted(text, out);
}
inline void PrintTo(QStringView text, std::ostream *out)
{
    qtprinters::quoted(text, out);
}
inline void PrintTo(QLatin1String text, std::ostream *out)
{
    qtprinters::quoted(QString(text), out);
}
inline void PrintTo(QChar c, std::ostream *out)
{
    qtprinters::quoted(QString(c), out);
}
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    qtprinters::quoted(QString::fromUtf8(bytes), out);
}
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : "");
        qtprinters::quoted(list[i], out);
    }
    *out << ']';
}
inline void PrintTo(const QUrl &url, std::ostream *out)
{
    qtprinters::quoted(url.toString(), out);
}
inline void PrintTo(const QDateTime &time, std::ostream *out)
{
    *out << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString() : std::string("(invalid date)"));
}
inline void PrintTo(const QVariant &value, std::ostream *out)
{
    *out << "QVariant(" << (value.isValid() ? value.typeName() : "invalid") << ", ";
    qtprinters::quoted(value.toString(), out);
    *out << ')';
}
inline void PrintTo(const QPoint &p, std::ostream *out)
{
    *out << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QPointF &p, std::ostream *out)
{
    *out << '(' << p.x() << ", " << p.y() << ')';
}
inline void PrintTo(const QSize &s, std::ostream *out)
{
    *out << s.width() << " x " << s.height();
}
inline void PrintTo(const QSizeF &s, std::ostream *out)
{
    *out << s.width() << " x " << s.height();
}
inline void PrintTo(const QRect &r, std::ostream *out)
{
    *out << r.width() << " x " << r.height() << " at (" << r.x() << ", " << r.y() << ')';
}
inline void PrintTo(const QRectF &r, std::ostream *out)
{
    *out << r.width() << " x " << r.height() << " at (" << r.x() << ", " << r.y() << ')';
}
inline void PrintTo(const QMargins &m, std::ostream *out)
{
    *out << "margins(" << m.left() << ", " << m.top() << ", " << m.right() << ", " << m.bottom() << ')';
}
#if __has_include(<QColor>)
inline void PrintTo(const QColor &color, std::ostream *out)
{
    *out << (color.isValid() ? color.name(QColor::HexArgb).toStdString() : std::string("(invalid colour)"));
}
#endif
QT_END_NAMESPACE

#endif
