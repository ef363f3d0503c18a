// What one animation frame of the demonstration at rest repaints: a sweep frame the radar and no widget
// beneath or above it, a pulse frame only its glyph's square (a card's without repainting any widget),
// and what the frames leave on screen is what a full repaint of the window shows, with the grid alone
// and with a device's panel open.
#include "DashboardRig.h"

#include "design/AuroraBackground.h"
#include "design/QVUnderlay.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailView.h"
#include "views/devices/RadarScopeView.h"

#include <QPaintEvent>
#include <QScreen>

namespace {

// Every paint event of the application while installed, with its region in window coordinates.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }

    struct Entry {
        QWidget *widget;
        QRegion region; // window coordinates
    };
    QList<Entry> entries;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->window() == m_window)
                entries.append({widget, static_cast<QPaintEvent *>(event)->region().translated(
                                            widget->mapTo(m_window, QPoint(0, 0)))});
        }
        return false;
    }

private:
    QWidget *m_window;
};

QRect glyphSquare(const DeviceCardView &card, QWidget *window)
{
    const QRectF cardRect = DeviceCardView::cardRect(QRectF(card.rect()), card.hoverAmount());
    const QRect area =
        DeviceCardView::layoutFor(cardRect, card.content()).glyphArea.toAlignedRect() & card.rect();
    return area.translated(card.mapTo(window, QPoint(0, 0)));
}

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

struct AtRest {
    DashboardRig rig;
    AuroraBackground *backdrop = nullptr;
    RadarScopeView *radar = nullptr;
    QRect radarArea; // window coordinates
    QRegion glyphs;  // the cards' glyph squares, window coordinates

    explicit AtRest(bool panel = false)
    {
        rig.vm().loadDemo();
        for (int i = 0; i < 20; ++i)
            rig.settle(150); // arrivals and fades end
        if (panel) {
            rig.vm().setSelectedDeviceID(rig.vm().devices().first().id());
            for (int i = 0; i < 20; ++i)
                rig.settle(150); // the panel slides in
        }
        backdrop = rig.find<AuroraBackground>(QStringLiteral("auroraBackground"));
        radar = rig.find<RadarScopeView>(QStringLiteral("sidebarRadar"));
        radarArea = QRect(radar->mapTo(rig.view.get(), QPoint(0, 0)), radar->size());
        for (DeviceCardView *card : rig.view->findChildren<DeviceCardView *>())
            if (card->isVisible())
                glyphs += glyphSquare(*card, rig.view.get());
        // The radar's picture of what lies beneath it is drawn on the next turn of the event loop.
        QApplication::processEvents();
    }
    // Moves the clock by one sweep tick and logs what the frames made due repaint. False when the
    // backdrop's drift took a step meanwhile: that repaints the window under its glows, and is no frame.
    bool tick(PaintLog &log)
    {
        const double drift = backdrop->drift();
        QVClock::instance().advance(50);
        QApplication::processEvents();
        QApplication::processEvents();
        if (backdrop->drift() != drift) {
            log.entries.clear();
            return false;
        }
        return true;
    }
};

QString described(const PaintLog::Entry &entry)
{
    const QRect r = entry.region.boundingRect();
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(QString::fromLatin1(entry.widget->metaObject()->className()), entry.widget->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

TEST(FrameRepaints, ASweepFrameRepaintsTheRadarAlone)
{
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "panel open" : "grid");
        AtRest rest(panel);
        ASSERT_TRUE(rest.backdrop && rest.radar);
        int radarFrames = 0;
        for (int i = 0; i < 12; ++i) {
            PaintLog log(rest.rig.view.get());
            if (!rest.tick(log))
                continue;
            EXPECT_TRUE(rest.radar->isOpaqueOverUnderlay());
            for (const PaintLog::Entry &entry : log.entries) {
                if (entry.widget == rest.radar) {
                    ++radarFrames;
                    continue;
                }
                // Pulse frames repaint their glyphs' squares (checked below), never the radar's area.
                EXPECT_FALSE(entry.region.intersects(rest.radarArea))
                    << described(entry).toStdString() << " repainted with a sweep frame";
            }
        }
        EXPECT_GT(radarFrames, 6) << "the sweep turns";
    }
}

// The cards' pulse frames repaint their glyphs' squares, each card opaque over a kept picture of what
// lies beneath it: no widget beneath a card repaints for them, and what changes on screen stays inside
// the glyphs' squares. With a panel open, its header glyph repaints its own square and the band of it
// below the divider, the panel being opaque over what lies beneath it too.
TEST(FrameRepaints, APulseFrameRepaintsOnlyItsGlyphsSquare)
{
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "panel open" : "grid");
        AtRest rest(panel);
        ASSERT_TRUE(rest.backdrop && rest.radar);
        ASSERT_FALSE(rest.glyphs.isEmpty());
        QWidget *detail = rest.rig.view->findChild<QWidget *>(QStringLiteral("deviceDetailView"));
        QWidget *spot = rest.rig.view->findChild<QWidget *>(QStringLiteral("detailGlyph"));
        QWidget *overlay = rest.rig.view->findChild<QWidget *>(QStringLiteral("detailOverlay"));
        QRegion spotArea;
        if (panel) {
            ASSERT_TRUE(detail && spot && overlay);
            spotArea = static_cast<DeviceDetailView *>(detail)->glyphSquare().translated(
                detail->mapTo(rest.rig.view.get(), QPoint(0, 0)));
        }
        QWidget &window = *rest.rig.view;
        // Every widget beneath a card: its ancestors and the backdrop.
        QSet<QWidget *> beneath{rest.backdrop};
        for (DeviceCardView *card : window.findChildren<DeviceCardView *>())
            for (QWidget *w = card->parentWidget(); w && w != &window; w = w->parentWidget())
                beneath.insert(w);
        auto onScreen = [&window] {
            return window.screen()
                ->grabWindow(window.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QRegion allowed = rest.glyphs + spotArea + rest.radarArea;
        int changedInGlyphs = 0;
        int cardRepaints = 0;
        int panelFrames = 0;
        for (int i = 0; i < 24; ++i) {
            const QImage before = onScreen();
            PaintLog log(rest.rig.view.get());
            if (!rest.tick(log))
                continue;
            const QImage after = onScreen();
            ASSERT_EQ(before.size(), after.size());
            for (int y = 0; y < after.height(); ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
                for (int x = 0; x < after.width(); ++x) {
                    if (a[x] == b[x])
                        continue;
                    ASSERT_TRUE(allowed.contains(QPoint(x, y))) << "changed at " << x << "," << y;
                    if (rest.glyphs.contains(QPoint(x, y)))
                        ++changedInGlyphs;
                }
            }
            for (const PaintLog::Entry &entry : log.entries) {
                if (entry.widget == rest.radar)
                    continue;
                EXPECT_TRUE((entry.region - rest.glyphs - spotArea).isEmpty())
                    << described(entry).toStdString() << " reaches outside every glyph's square";
                // Beside an open panel the scrim lies over the cards, and Qt repaints what lies beneath
                // a frame that something translucent covers.
                if (!panel) {
                    EXPECT_FALSE(beneath.contains(entry.widget))
                        << described(entry).toStdString()
                        << " beneath the cards repainted with a pulse frame";
                }
                if (qobject_cast<DeviceCardView *>(entry.widget))
                    ++cardRepaints;
                if (panel && entry.widget == spot)
                    ++panelFrames;
                // Above the divider the glyph's square is opaque: nothing beneath the panel repaints
                // there. Below it, the halo's faint edge lies beneath the scrolling content.
                if (panel && !detail->isAncestorOf(entry.widget) && entry.widget != detail) {
                    EXPECT_FALSE(
                        entry.region.intersects(QRect(spot->mapTo(&window, QPoint(0, 0)), spot->size())))
                        << described(entry).toStdString() << " beneath the panel repainted with its glyph";
                }
            }
        }
        EXPECT_GT(changedInGlyphs, 0) << "some card's glyph moved on in 1.2 s";
        if (!panel) {
            EXPECT_GT(cardRepaints, 0) << "the cards' frames repaint the cards";
        } else {
            EXPECT_GT(panelFrames, 0) << "the panel's glyph moved on in 1.2 s";
        }
    }
}

// Frames drawn from kept pictures leave on screen what a full repaint of the window draws, also after
// the backdrop has stepped beneath them.
TEST(FrameRepaints, FramesLeaveWhatAFullRepaintShows)
{
    for (const bool panel : {false, true}) {
        for (const QVColorScheme scheme : {QVColorScheme::dark, QVColorScheme::light}) {
            SCOPED_TRACE(std::string(panel ? "panel open, " : "grid, ") +
                         (scheme == QVColorScheme::dark ? "dark" : "light"));
            AtRest rest(panel);
            QVAppearance::instance().setScheme(scheme);
            rest.rig.settle(100);
            QApplication::processEvents();
            for (int i = 0; i < 40; ++i) {
                PaintLog log(rest.rig.view.get());
                rest.tick(log);
                if (i == 20)
                    rest.rig.settle(3000); // the backdrop steps
            }
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_TRUE(rest.radar->isOpaqueOverUnderlay()) << "the frames were drawn over the kept picture";
            QWidget &window = *rest.rig.view;
            const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage();
            ASSERT_FALSE(onScreen.isNull());
            // The reference is the window's own repaint, everything beneath the radar drawn again.
            QVUnderlay::changed();
            ASSERT_FALSE(rest.radar->isOpaqueOverUnderlay());
            window.repaint();
            const QImage repainted = window.screen()->grabWindow(window.winId()).toImage();
            ASSERT_EQ(onScreen.size(), repainted.size());
            EXPECT_LE(largestDifference(onScreen, repainted), 1);
        }
    }
}
