// Failures print the Qt values they compare as text, also inside containers and optionals, without
// the test file including anything for it.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(QtPrinters, QtValuesPrintAsText)
{
    using ::testing::PrintToString;
    const std::pair<std::string, std::string> cases[] = {
        {PrintToString(QString("Réseau « maison »")), "\"Réseau « maison »\""},
        {PrintToString(QString("a\nb\t\"c\"\x01")), "\"a\\nb\\t\\\"c\\\"\\x01\""},
        {PrintToString(QStringList{"un", "deux"}), "[\"un\", \"deux\"]"},
        {PrintToString(QList<QString>{"x"}), "[\"x\"]"},
        {PrintToString(std::optional<QString>("192.168.1.24")), "(\"192.168.1.24\")"},
        {PrintToString(QByteArray("ok")), "\"ok\""},
        {PrintToString(QStringView(u"vue")), "\"vue\""},
        {PrintToString(QLatin1String("latin")), "\"latin\""},
        {PrintToString(QChar(u'é')), "\"é\""},
        {PrintToString(QUrl("https://example.invalid/a")), "\"https://example.invalid/a\""},
        {PrintToString(QVariant(QString("v"))), "QVariant(QString, \"v\")"},
        {PrintToString(QRect(1, 2, 30, 40)), "30 x 40 at (1, 2)"},
        {PrintToString(QSize(3, 4)), "3 x 4"},
        {PrintToString(QPointF(1.5, 2)), "(1.5, 2)"},
        {PrintToString(QColor(0x11, 0x22, 0x33)), "#ff112233"},
    };
    for (const auto &[printed, expected] : cases)
        EXPECT_EQ(printed, expected);
}

} // namespace
