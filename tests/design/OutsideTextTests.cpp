#include "HostileNames.h"

#include "design/FittingLabel.h"
#include "design/QVFonts.h"
#include "design/QVPlainText.h"
#include "model/SafeText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

#include <type_traits>

// What outside text may become is checked by the compiler: a name is shown once, drawn only once
// fitted, and no plain string slips into either step without being declared outside text.
namespace {

template <typename T>
concept Shows = requires(const T &value)
{
    text::shownOnOneLine(value);
};
template <typename T>
concept Isolates = requires(const T &value)
{
    text::isolated(value);
};
template <typename T>
concept Fits = requires(const T &value, const QFontMetricsF &metrics)
{
    QVPlainText::fittedShown(value, metrics, 10.0);
};
template <typename T>
concept FitsAsName = requires(const T &value, const QFontMetricsF &metrics)
{
    QVPlainText::fittedName(value, metrics, 10.0);
};
template <typename T>
concept Draws = requires(QPainter &painter, const T &value)
{
    QVPlainText::draw(painter, QPointF(), value);
    QVPlainText::draw(painter, QRectF(), 0, value);
};

// Raw text is shown only once declared outside text; what was shown is never shown again.
static_assert(Shows<text::Outside>);
static_assert(!Shows<QString> && !Shows<text::Shown> && !Shows<text::Fitted>);
static_assert(FitsAsName<text::Outside>);
static_assert(!FitsAsName<QString> && !FitsAsName<text::Shown> && !FitsAsName<text::Fitted>);
// Only shown text is cut and isolated, and what was fitted is not fitted again.
static_assert(Isolates<text::Shown> && Fits<text::Shown>);
static_assert(!Isolates<QString> && !Isolates<text::Outside> && !Isolates<text::Fitted>);
static_assert(!Fits<QString> && !Fits<text::Outside> && !Fits<text::Fitted>);
// The painting helper draws fitted text alone: a raw, declared or merely shown name does not compile.
static_assert(Draws<text::Fitted>);
static_assert(!Draws<QString> && !Draws<text::Outside> && !Draws<text::Shown>);
// None of the types is made from a string but `Outside`, and only on purpose.
static_assert(!std::is_convertible_v<QString, text::Outside> &&
              std::is_constructible_v<text::Outside, QString>);
static_assert(!std::is_constructible_v<text::Shown, QString> &&
              !std::is_constructible_v<text::Fitted, QString>);
static_assert(!std::is_constructible_v<text::Outside, text::Shown> &&
              !std::is_constructible_v<text::Outside, text::Fitted>);
static_assert(!std::is_constructible_v<text::Shown, text::Fitted> &&
              !std::is_constructible_v<text::Fitted, text::Shown>);
// A label tells its own words from outside text by the type it is given.
static_assert(std::is_invocable_v<decltype(qOverload<const text::Outside &>(&FittingLabel::setText)),
                                  FittingLabel &, const text::Outside &>);
static_assert(!std::is_invocable_v<decltype(qOverload<const text::Outside &>(&FittingLabel::setText)),
                                   FittingLabel &, const QString &>);

} // namespace

// Whatever the width and the cut, what the fitting helper gives is the name as shown, or a start and
// an end of it around "…", isolated, no wider than the room (or "…").
TEST(OutsideText, FittingKeepsPiecesOfTheShownName)
{
    QVFonts::load();
    const QFontMetricsF metrics(QVFonts::font(10, QVFonts::Weight::medium, QVFonts::Design::rounded));
    QList<QString> names = hostile::names();
    names << QStringLiteral("Salon … cuisine … garage")
          << QStringLiteral("\u2026\u2026\u2026\u2026\u2026\u2026\u2026");
    for (const QString &name : names) {
        const QString shown = text::shownOnOneLine(text::Outside(name)).text();
        for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideMiddle, Qt::ElideLeft}) {
            for (const double width : {0.0, 12.0, 40.0, 90.0, 4000.0}) {
                SCOPED_TRACE(QString(shown + QStringLiteral(" / ") + QString::number(int(mode)) +
                                     QStringLiteral(" / ") + QString::number(width))
                                 .toStdString());
                const QString fitted =
                    QVPlainText::fittedName(text::Outside(name), metrics, width, mode).text();
                ASSERT_TRUE(hostile::isIsolatedShownName(fitted));
                const QString inside = fitted.mid(1, fitted.size() - 2);
                EXPECT_EQ(inside, metrics.elidedText(shown, mode, width)) << "cut where Qt cuts";
                if (inside == shown)
                    continue;
                const qsizetype mark = mode == Qt::ElideLeft    ? 0
                                       : mode == Qt::ElideRight ? inside.size() - 1
                                                                : -1;
                bool piece = false;
                for (qsizetype at = 0; at < inside.size(); ++at) {
                    if (inside.at(at) != QChar(0x2026) || (mark >= 0 && at != mark))
                        continue;
                    piece =
                        piece || (shown.startsWith(inside.left(at)) && shown.endsWith(inside.mid(at + 1)));
                }
                EXPECT_TRUE(piece || inside.isEmpty()) << inside.toStdString();
            }
        }
    }
}
