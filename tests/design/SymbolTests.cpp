#include "design/QVFonts.h"
#include "design/QVSymbols.h"
#include "model/DeviceCategory.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

// Every symbol name the interface asks for, from every window.
TEST(Symbols, EveryNameTheInterfaceUsesHasAGlyphInTheIconFont)
{
    const char *names[] = {
        "antenna.radiowaves.left.and.right",
        "appletv.fill",
        "arrow.clockwise",
        "arrow.down.circle",
        "arrow.down.circle.fill",
        "arrow.left.and.right",
        "arrow.right",
        "arrow.right.circle.fill",
        "arrow.triangle.2.circlepath",
        "arrow.up.arrow.down",
        "bolt.fill",
        "book",
        "calendar",
        "chart.bar.fill",
        "checkmark",
        "checkmark.circle",
        "checkmark.circle.fill",
        "chevron.down",
        "chevron.right",
        "circle.lefthalf.fill",
        "clock.fill",
        "display",
        "doc.on.doc",
        "dot.radiowaves.left.and.right",
        "eurosign.circle",
        "exclamationmark.circle",
        "exclamationmark.circle.fill",
        "exclamationmark.triangle",
        "exclamationmark.triangle.fill",
        "externaldrive.fill",
        "flame.fill",
        "gamecontroller.fill",
        "gearshape",
        "hifispeaker.fill",
        "house.fill",
        "info.circle",
        "iphone",
        "laptopcomputer",
        "leaf.fill",
        "lightbulb.fill",
        "link",
        "list.bullet",
        "location.slash.fill",
        "lock.fill",
        "lock.shield",
        "lock.shield.fill",
        "magnifyingglass",
        "memorychip",
        "moon.fill",
        "moon.stars.fill",
        "network",
        "number",
        "pencil",
        "pencil.circle.fill",
        "play.circle",
        "printer.fill",
        "questionmark.circle",
        "questionmark.circle.fill",
        "rectangle.on.rectangle",
        "safari",
        "shield.lefthalf.fill",
        "slider.horizontal.3",
        "sparkles",
        "square.grid.2x2",
        "stop.fill",
        "sun.max.fill",
        "text.magnifyingglass",
        "tv.fill",
        "video.fill",
        "wave.3.right",
        "wifi",
        "wifi.exclamationmark",
        "wifi.slash",
        "xmark",
        "xmark.circle",
        "xmark.circle.fill",
    };
    ASSERT_TRUE(QVFonts::load().missing.isEmpty());
    const QFontMetrics metrics(QVFonts::symbolFont(16));
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const auto glyph = QVSymbols::exactGlyph(QString::fromLatin1(name));
        ASSERT_TRUE(glyph.has_value()) << "not in the table";
        EXPECT_TRUE(metrics.inFontUcs4(uint(*glyph))) << "code point missing from the icon font";
    }
    EXPECT_EQ(QVSymbols::mappings().size(), std::size(names)) << "table and list drift apart";
}

TEST(Symbols, UnknownNamesFallBackToTheirBaseThenToAQuestionMark)
{
    EXPECT_EQ(QVSymbols::glyph(QStringLiteral("wifi.circle.fill")), QVSymbols::glyph(QStringLiteral("wifi")));
    EXPECT_EQ(QVSymbols::glyph(QStringLiteral("printer.fill.badge")),
              QVSymbols::glyph(QStringLiteral("printer.fill")));
    EXPECT_EQ(QVSymbols::glyph(QStringLiteral("no.such.symbol")),
              QVSymbols::glyph(QStringLiteral("questionmark.circle")));
    EXPECT_EQ(QVSymbols::glyph(QString()), QVSymbols::glyph(QStringLiteral("questionmark.circle")));
}

TEST(Symbols, EveryCategorySymbolIsInTheTable)
{
    for (const DeviceCategory &category : DeviceCategory::allCases()) {
        SCOPED_TRACE(category.rawValue().toStdString());
        EXPECT_TRUE(QVSymbols::exactGlyph(category.symbolName()).has_value())
            << category.symbolName().toStdString();
    }
}
