// Names from the network or typed by the user, as the device views draw them: each on one line with its
// controls visible, isolated from the application's own text, and cut with "…" where room ends.
#include "DemoDevices.h"
#include "HostileNames.h"
#include "PendingEvents.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailSections.h"
#include "views/devices/DeviceDetailView.h"
#include "views/devices/FlowLayout.h"
#include "views/devices/RadarScopeView.h"
#include "views/devices/RenameDeviceSheet.h"

#include "design/FittingLabel.h"
#include "design/QVFonts.h"
#include "design/QVModifiers.h"
#include "design/QVPlainText.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using testdevices::plain;

namespace {

Device namedDevice(const QString &name)
{
    Device d = plain(QStringLiteral("192.168.1.42"), 5, DeviceCategory::speaker);
    d.host.hostname = name;
    d.host.bonjourNames = {name + QStringLiteral(" (Bonjour)")};
    d.host.services = {QStringLiteral("_") + name.left(12) + QStringLiteral("._tcp")};
    d.customName = name;
    return d;
}

std::string traced(const QString &name)
{
    return name.left(40).toUtf8().toHex(' ').toStdString();
}

} // namespace

// The one helper every view draws names through.
TEST(OutsideNames, FittedNameIsIsolatedOneLineAndFitsItsRoom)
{
    QVFonts::load();
    const QFont font = QVFonts::font(10, QVFonts::Weight::medium, QVFonts::Design::rounded);
    const QFontMetricsF metrics(font);
    for (const QString &name : hostile::names()) {
        SCOPED_TRACE(traced(name));
        for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideMiddle, Qt::ElideNone}) {
            for (const double width : {0.0, 40.0, 160.0, 4000.0}) {
                const QString shown =
                    QVPlainText::fittedName(text::Outside(name), metrics, width, mode).text();
                EXPECT_TRUE(hostile::isIsolatedShownName(shown)) << width;
                if (mode != Qt::ElideNone) {
                    EXPECT_LE(metrics.horizontalAdvance(shown),
                              std::max(width, metrics.horizontalAdvance(QStringLiteral("…"))) + 0.5);
                }
                EXPECT_TRUE(hostile::drawnInReadingOrder(
                    QStringLiteral("« ") + shown + QStringLiteral(" » : 5 W"), font));
            }
        }
    }
    // Without the isolate, the override turns the application's own text around.
    EXPECT_FALSE(hostile::drawnInReadingOrder(QStringLiteral("Salon\u202Egnp.exe · 5 W"), font));
    EXPECT_FALSE(hostile::drawnInReadingOrder(QStringLiteral("\u05E9\u05DC\u05D5\u05DD 5 · 5 W"), font));
    // A 250-character name is cut with "…" inside the isolate.
    const QString cut =
        QVPlainText::fittedName(text::Outside(QString(250, QLatin1Char('W'))), metrics, 100).text();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("…\u2069")));
}

TEST(OutsideNames, CardDrawsEachNameIsolatedOnOneLine)
{
    QVFonts::load();
    for (const QString &name : hostile::names()) {
        SCOPED_TRACE(traced(name));
        const DeviceCardView::Content content = DeviceCardView::contentFor(namedDevice(name), 1);
        const QString shown = DeviceCardView::shownName(content, 150).text();
        EXPECT_TRUE(hostile::isIsolatedShownName(shown));
        EXPECT_LE(QFontMetricsF(QVFonts::font(14.5, QVFonts::Weight::semibold, QVFonts::Design::rounded))
                      .horizontalAdvance(shown),
                  150.5);
        EXPECT_FALSE(content.accessibleName.contains(QChar(0x202E)));
        EXPECT_FALSE(content.accessibleName.contains(QLatin1Char('\n')));
    }
}

TEST(OutsideNames, PanelTitleRowsAndServicesShowNamesIsolated)
{
    QVFonts::load();
    QWidget host;
    host.resize(500, 900);
    for (const QString &name : hostile::names()) {
        SCOPED_TRACE(traced(name));
        const Device d = namedDevice(name);
        for (const QString &line : DeviceDetailSections::IdentityView::nameLines(name, 250))
            EXPECT_TRUE(hostile::isIsolatedShownName(line)) << line.toStdString();

        auto *panel = new DeviceDetailView(d, 1, 12, &host);
        panel->show();
        handlePendingEvents();
        const std::optional<QString> bonjour = d.host.preferredBonjourName();
        ASSERT_TRUE(bonjour && *bonjour != d.displayName());
        for (const auto &[row, whole] :
             {std::pair{"detailHostnameRowValue", name}, std::pair{"detailBonjourRowValue", *bonjour}}) {
            auto *value = panel->findChild<FittingLabel *>(QLatin1String(row));
            ASSERT_TRUE(value) << row;
            EXPECT_EQ(value->text(), whole);
            EXPECT_TRUE(hostile::isIsolatedShownName(value->shownText())) << row;
            EXPECT_LE(QFontMetricsF(value->font()).horizontalAdvance(value->shownText()),
                      value->width() + 0.5)
                << row;
            EXPECT_FALSE(value->accessibleName().contains(QChar(0x202E)));
        }
        auto *chips = panel->findChild<FlowLayout *>(QStringLiteral("detailServiceChips"));
        ASSERT_TRUE(chips);
        for (const FlowLayout::Item &item : chips->items())
            EXPECT_TRUE(hostile::isIsolatedShownName(item.text));
        EXPECT_FALSE(panel->accessibleName().contains(QChar(0x202E)));
        delete panel;
    }
}

TEST(OutsideNames, RadarLabelStaysInTheScopeAndItsToolTipIsBounded)
{
    QVFonts::load();
    const QFontMetricsF tipMetrics(QToolTip::font());
    for (const QString &name : hostile::names()) {
        SCOPED_TRACE(traced(name));
        const Device d = namedDevice(name);
        for (const double side : {200.0, 232.0, 280.0}) {
            const QString label = RadarScopeView::capsuleName(d, side).text();
            EXPECT_TRUE(hostile::isIsolatedShownName(label));
            const QSizeF capsule = RadarScopeView::capsuleSize(d, side);
            EXPECT_LE(capsule.width(), side - 2 * RadarScopeView::capsuleEdgeInset + 0.5);
            const RadarScopeView::Geometry g = RadarScopeView::geometryFor(QSizeF(side, side));
            const QPointF dot = RadarScopeView::dotPosition({d}, d, g.centre, g.maxRadius);
            const QRectF box = RadarScopeView::capsuleRect(dot, capsule, QSizeF(side, side));
            EXPECT_GE(box.left(), RadarScopeView::capsuleEdgeInset - 0.5);
            EXPECT_LE(box.right(), side - RadarScopeView::capsuleEdgeInset + 0.5);
        }
        // "<name> · 5 W": the watts stay after the name, whatever the name holds.
        const QString tip = RadarScopeView::dotToolTip(d);
        EXPECT_TRUE(tip.endsWith(QStringLiteral("\u2069 · 5 W"))) << tip.toStdString();
        EXPECT_TRUE(hostile::isIsolatedShownName(tip.left(tip.lastIndexOf(QChar(0x2069)) + 1)));
        EXPECT_TRUE(hostile::drawnInReadingOrder(tip, QToolTip::font()));
        EXPECT_LE(tipMetrics.horizontalAdvance(tip),
                  RadarScopeView::toolTipNameWidth + tipMetrics.horizontalAdvance(QStringLiteral(" · 5 W")) +
                      1);
    }
}

TEST(OutsideNames, RenameSheetShowsTheDetectedNameIsolatedAndKeepsToSixtyFourCharacters)
{
    QVFonts::load();
    QWidget window;
    window.resize(600, 400);
    window.show();
    for (const QString &name : hostile::names()) {
        SCOPED_TRACE(traced(name));
        Device d = namedDevice(name);
        d.customName.reset();
        auto *sheet = new RenameDeviceSheet(d, std::nullopt, {}, &window);
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
        auto *hint = sheet->findChild<QVLabel *>(QStringLiteral("renameHint"));
        ASSERT_TRUE(field && hint);
        EXPECT_TRUE(hostile::isIsolatedShownName(field->placeholderText()));
        const QString hintText = hint->text();
        const qsizetype open = hintText.indexOf(QChar(hostile::fsi));
        const qsizetype close = hintText.lastIndexOf(QChar(hostile::pdi));
        ASSERT_GE(open, 0);
        ASSERT_GT(close, open);
        EXPECT_TRUE(hostile::isIsolatedShownName(hintText.mid(open, close - open + 1)));
        EXPECT_TRUE(hintText.endsWith(QStringLiteral("\u2069 »."))) << hintText.toStdString();
        EXPECT_TRUE(hostile::drawnInReadingOrder(hintText, hint->font()));
        delete sheet;
    }
}

TEST(OutsideNames, RenameFieldCutsAPasteToSixtyFourCharactersAndSaysSo)
{
    QVFonts::load();
    QWidget window;
    window.resize(600, 400);
    window.show();
    std::optional<QString> saved;
    QPointer<RenameDeviceSheet> sheet = new RenameDeviceSheet(
        plain(QStringLiteral("192.168.1.7"), 3), std::nullopt,
        [&](const Device &, const std::optional<QString> &name) { saved = name; }, &window);
    sheet->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }));
    auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
    QWidget *notice = sheet->findChild<QWidget *>(QStringLiteral("renameLimitNotice"));
    ASSERT_TRUE(field && notice);
    EXPECT_FALSE(notice->isVisible());
    const int heightBefore = sheet->height();

    QTest::keyClicks(field, QStringLiteral("Salon "));
    EXPECT_FALSE(notice->isVisible());
    QApplication::clipboard()->setText(QString(32767, QLatin1Char('x')));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text().size(), RenameDeviceSheet::nameLimit);
    EXPECT_EQ(field->text(), QStringLiteral("Salon ") + QString(58, QLatin1Char('x')));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(static_cast<QVLabel *>(notice)->text(),
              QStringLiteral("Un nom compte au plus 64 caractères : ce qui dépassait n'a pas été ajouté."));
    EXPECT_GT(sheet->height(), heightBefore); // the sheet grows to show it whole
    // A typed character past the limit is not added either.
    QTest::keyClick(field, Qt::Key_Z);
    EXPECT_EQ(field->text().size(), RenameDeviceSheet::nameLimit);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(saved, QStringLiteral("Salon ") + QString(58, QLatin1Char('x')));
}

TEST(OutsideNames, LimitKeepsWhatFollowsTheCursorAndNeverSplitsASurrogatePair)
{
    const QString emoji = QStringLiteral("📺");
    const struct {
        QString text;
        int cursor;
        QString kept;
        int keptCursor;
        bool cut;
    } cases[] = {
        {QString(64, QLatin1Char('a')), 64, QString(64, QLatin1Char('a')), 64, false},
        {QString(70, QLatin1Char('a')), 70, QString(64, QLatin1Char('a')), 64, true},
        // Pasted before "fin": the paste loses its end, "fin" stays.
        {QStringLiteral("ab") + QString(70, QLatin1Char('x')) + QStringLiteral("fin"), 72,
         QStringLiteral("ab") + QString(59, QLatin1Char('x')) + QStringLiteral("fin"), 61, true},
        {QString(62, QLatin1Char('a')) + emoji + QStringLiteral("xb"), 65,
         QString(62, QLatin1Char('a')) + QStringLiteral("b"), 62, true},
    };
    for (const auto &c : cases) {
        const RenameDeviceSheet::Limited limited = RenameDeviceSheet::limitedText(c.text, c.cursor);
        EXPECT_EQ(limited.text, c.kept);
        EXPECT_EQ(limited.cursor, c.keptCursor);
        EXPECT_EQ(limited.cut, c.cut);
        EXPECT_LE(limited.text.size(), RenameDeviceSheet::nameLimit);
    }
}
