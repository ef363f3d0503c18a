// The empty state: its three forms, its progress line and how its panel sits in the area.
#include "DashboardRig.h"

#include "VisibleShapes.h"
#include "views/main/EmptyStateView.h"

#include <QLabel>
#include <QLayout>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

QString labelText(DashboardRig &rig, const QString &name)
{
    auto *label = rig.find<QLabel>(name);
    return label ? label->text() : QStringLiteral("missing");
}

// The panel's shown rows, top to bottom.
QList<QLayoutItem *> shownRows(QWidget &panel)
{
    QList<QLayoutItem *> rows;
    for (int i = 0; i < panel.layout()->count(); ++i) {
        QLayoutItem *item = panel.layout()->itemAt(i);
        if (item->widget() && item->widget()->isHidden())
            continue;
        if (!item->isEmpty())
            rows << item;
    }
    return rows;
}

// What a row shows, in the panel's coordinates: the shown widgets a row lays out side by side, or
// the row itself when it draws alone. The headline's lines are told apart, each centred alone.
QList<QRect> piecesOf(QLayoutItem *row)
{
    QList<QRect> pieces;
    if (QLayout *lines = row->layout()) {
        for (int i = 0; i < lines->count(); ++i) {
            QLayoutItem *line = lines->itemAt(i);
            if (line->layout())
                pieces << piecesOf(line);
            else if (line->widget() && !line->widget()->isHidden())
                pieces << line->widget()->geometry();
        }
        return pieces;
    }
    QWidget *widget = row->widget();
    QRect shown;
    for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            shown |= child->geometry().translated(widget->pos());
    pieces << (widget->layout() ? shown : widget->geometry());
    return pieces;
}

// 26 inside the panel's top and bottom edges, 16 between its rows, and no height beyond: each row
// as tall as it asks, none taking a share of spare height.
void expectColumnGaps(QWidget &panel)
{
    QList<QRect> rows;
    for (QLayoutItem *row : shownRows(panel)) {
        rows << row->geometry();
        EXPECT_EQ(row->geometry().height(), row->sizeHint().height()) << "row " << rows.size() - 1;
    }
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.first().top(), 26);
    EXPECT_EQ(panel.height() - (rows.last().bottom() + 1), 26) << "no extra height";
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].top() - (rows[i - 1].bottom() + 1), 16) << "between rows " << i - 1 << " and " << i;
}

} // namespace

TEST(EmptyState, ThreeFormsFollowThePhase)
{
    DashboardRig rig;
    struct Case {
        const char *label;
        std::function<void()> enter;
        const char *title;
        const char *subtitlePrefix;
        const char *button; // empty while scanning
        bool demoButton;
    };
    const QString failure = QStringLiteral("Aucune interface réseau privée active <b>");
    const Case cases[] = {
        {"at rest", [] {}, "Cartographiez votre réseau local", "Ombrevalte détecte", "Scanner le réseau",
         true},
        {"scanning", [&] { rig.vm().startScan(); }, "Scan du réseau en cours", "Découverte des hôtes", "",
         false},
        {"failed",
         [&] {
             rig.discovery->setPhase(ScanPhase::failed(failure), 0.02);
             rig.discovery->setError(failure);
         },
         "Scan impossible", "Aucune interface réseau privée active <b>", "Réessayer", true},
        {"found nothing",
         [&] {
             rig.discovery->complete(rig.scheduler->now(), 3);
             rig.discovery->setError(QStringLiteral("Aucun appareil détecté."));
         },
         "Cartographiez votre réseau local", "Aucun appareil détecté.", "Scanner le réseau", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        c.enter();
        EXPECT_EQ(labelText(rig, QStringLiteral("emptyStateTitle")), QString::fromUtf8(c.title));
        auto *subtitle = rig.find<QLabel>(QStringLiteral("emptyStateSubtitle"));
        EXPECT_TRUE(subtitle->text().startsWith(QString::fromUtf8(c.subtitlePrefix)));
        EXPECT_EQ(subtitle->textFormat(), Qt::PlainText);
        auto *scan = rig.find<QAbstractButton>(QStringLiteral("emptyStateScanButton"));
        const QString button = QString::fromUtf8(c.button);
        EXPECT_EQ(scan->isVisible(), !button.isEmpty());
        if (!button.isEmpty()) {
            EXPECT_EQ(scan->text(), button);
        }
        EXPECT_EQ(rig.find(QStringLiteral("emptyStateDemoButton"))->isVisible(), c.demoButton);
        EXPECT_EQ(rig.find(QStringLiteral("emptyStateProgress"))->isVisible(), button.isEmpty());
        // Linux asks nothing before a scan: the footnote says so instead of announcing a request.
        EXPECT_EQ(labelText(rig, QStringLiteral("emptyStateFootnote")),
                  QStringLiteral("Le système ne demande pas l'accès au réseau local au premier scan."));
    }
    // "Réessayer" and "Voir la démo" act.
    rig.discovery->setPhase(ScanPhase::failed(failure), 0.02);
    const int starts = rig.discovery->startCalls;
    rig.click(QStringLiteral("emptyStateScanButton"));
    EXPECT_EQ(rig.discovery->startCalls, starts + 1);
    rig.discovery->stopScan();
    rig.click(QStringLiteral("emptyStateDemoButton"));
    EXPECT_TRUE(rig.vm().isDemo());
}

// In every situation the panel is as tall as what it shows: 26 inside its edges and 16 between its
// rows, 7 between the progress bar and its line; the scan capsule, measured as painted, starts at
// the top of its row.
TEST(EmptyState, PanelKeepsItsGapsInEverySituation)
{
    DashboardRig rig;
    const QString failure = QStringLiteral("Aucune interface réseau privée active.");
    const struct {
        const char *label;
        std::function<void()> enter;
    } cases[] = {
        {"at rest", [] {}},
        {"scanning",
         [&] {
             rig.vm().startScan();
             rig.discovery->setPhase(ScanPhase::enriching(), 0.62);
         }},
        {"failed",
         [&] {
             rig.discovery->setPhase(ScanPhase::failed(failure), 0.02);
             rig.discovery->setError(failure);
         }},
        {"at rest again",
         [&] {
             rig.discovery->stopScan();
             rig.discovery->setError(std::nullopt);
         }},
    };
    auto *panel = rig.find(QStringLiteral("emptyStatePanel"));
    ASSERT_TRUE(panel);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        c.enter();
        rig.settle(50);
        expectColumnGaps(*panel);

        if (QString::fromLatin1(c.label) == QStringLiteral("scanning")) {
            auto *bar = rig.find(QStringLiteral("emptyStateProgress"));
            auto *line = rig.find(QStringLiteral("emptyStateProgressLine"));
            EXPECT_EQ(line->geometry().top() - (bar->geometry().bottom() + 1), 7);
        } else {
            QWidget *scan = rig.find(QStringLiteral("emptyStateScanButton"));
            const QRect capsule = visibleshapes::solidShapeOf(*rig.view, *scan);
            const QPoint rowTop = scan->parentWidget()->mapTo(rig.view.get(), QPoint(0, 0));
            ASSERT_FALSE(capsule.isEmpty());
            EXPECT_NEAR(capsule.top(), rowTop.y(), 1) << "the capsule starts its row";
        }
    }
}

TEST(EmptyState, ProgressLineTruncatesAndNeverConvertsABadProgress)
{
    struct Case {
        double progress;
        const char *line;
    };
    const Case cases[] = {
        {0.02, "Préparation de l'interface · 2 %"},
        {0.62, "Préparation de l'interface · 62 %"},
        {0.999, "Préparation de l'interface · 99 %"},
        {1.0, "Préparation de l'interface · 100 %"},
        {1.7, "Préparation de l'interface · 100 %"},
        {-0.3, "Préparation de l'interface · 0 %"},
        {std::numeric_limits<double>::quiet_NaN(), "Préparation de l'interface · 0 %"},
        {std::numeric_limits<double>::infinity(), "Préparation de l'interface · 100 %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EmptyStateView::progressLine(ScanPhase::preparing(), c.progress), QString::fromUtf8(c.line))
            << c.progress;
    EXPECT_EQ(EmptyStateView::progressLine(ScanPhase::enriching(), 0.62),
              QStringLiteral("Analyse des services · 62 %"));
}

// The panel takes the width the area offers, up to 580, whatever it shows and in both appearances:
// 580 in the area of a 1280-wide window and in one just wider than the panel, the whole area in a
// narrower one, where even the subtitle gives up some of its 430. The panel stays centred in the
// area and its content centred in the panel, within its padding and with its gaps.
TEST(EmptyState, PanelTakesTheAreaWidthUpTo580)
{
    DashboardRig rig;
    EmptyStateView view(rig.vm());
    auto *panel = view.findChild<QWidget *>(QStringLiteral("emptyStatePanel"));
    auto *subtitle = view.findChild<QLabel *>(QStringLiteral("emptyStateSubtitle"));
    ASSERT_TRUE(panel && subtitle);
    view.show();

    const QString failure = QStringLiteral("Aucune interface réseau privée active.");
    const struct {
        const char *label;
        std::function<void()> enter;
    } situations[] = {
        {"at rest", [] {}},
        {"scanning",
         [&] {
             rig.vm().startScan();
             rig.discovery->setPhase(ScanPhase::enriching(), 0.62);
         }},
        {"failed",
         [&] {
             rig.discovery->setPhase(ScanPhase::failed(failure), 0.02);
             rig.discovery->setError(failure);
         }},
        {"demonstration left",
         [&] {
             rig.discovery->setPhase(ScanPhase::idle(), 0);
             rig.discovery->setError(std::nullopt);
             rig.vm().loadDemo();
             rig.vm().exitDemo();
         }},
    };
    const struct {
        int area;
        int panel;
    } widths[] = {{918, 580}, {620, 580}, {470, 470}};

    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::instance().setScheme(scheme);
        for (const auto &s : situations) {
            s.enter();
            view.refresh();
            for (const auto &w : widths) {
                SCOPED_TRACE(std::string(s.label) + " in an area " + std::to_string(w.area) + " wide, " +
                             (scheme == QVColorScheme::dark ? "dark" : "light"));
                view.resize(w.area, 760);
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return view.width() == w.area && panel->width() == w.panel; }, 500))
                    << "panel " << panel->width() << " wide";
                QApplication::processEvents();
                EXPECT_NEAR(panel->geometry().center().x(), (w.area - 1) / 2.0, 1)
                    << "panel centred in the area";

                const QRect inside = panel->rect().marginsRemoved(QMargins(26, 0, 26, 0));
                for (QLayoutItem *row : shownRows(*panel)) {
                    for (const QRect &piece : piecesOf(row)) {
                        EXPECT_NEAR(piece.center().x(), panel->rect().center().x(), 1)
                            << "piece at " << piece.x() << "…" << piece.right();
                        EXPECT_GE(piece.left(), inside.left());
                        EXPECT_LE(piece.right(), inside.right());
                    }
                }
                EXPECT_LE(subtitle->width(), EmptyStateView::maximumSubtitleWidth);
                EXPECT_EQ(subtitle->height(), subtitle->heightForWidth(subtitle->width()))
                    << "every line shown";
                expectColumnGaps(*panel);
            }
        }
    }
}
