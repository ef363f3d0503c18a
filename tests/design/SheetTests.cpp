// Sheets shown inside their window (where the platform cannot place a sheet window over its window):
// the sheet lies centred over the window and blocks it as a window-modal dialog would, holding the
// keyboard whatever happens behind it; every way it ends unblocks the window and gives the keyboard
// back. The form and the place are decided by pure rules, checked as tables.
#include "design/QVSheet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

using QVSheet::Form;

TEST(SheetRules, FormFollowsThePlatformAndTheHost)
{
    const struct {
        const char *platform;
        bool hostShown;
        Form form;
    } cases[] = {
        {"wayland", true, Form::inWindow},   {"wayland-egl", true, Form::inWindow},
        {"wayland", false, Form::ownWindow}, // nothing to show it in: a window of its own
        {"xcb", true, Form::ownWindow},      {"offscreen", true, Form::ownWindow},
        {"minimal", true, Form::ownWindow},  {"", true, Form::ownWindow},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QVSheet::formFor(QString::fromLatin1(c.platform), c.hostShown), c.form)
            << c.platform << (c.hostShown ? " shown" : " hidden");
}

TEST(SheetRules, PlaceIsCentredAndNeverOutsideTheTopLeft)
{
    const struct {
        QSize window, sheet;
        QRect place;
    } cases[] = {
        {{1280, 840}, {370, 263}, {455, 288, 370, 263}},
        {{1281, 841}, {370, 263}, {455, 289, 370, 263}}, // odd room: the half pixel goes right and down
        {{1120, 720}, {620, 560}, {250, 80, 620, 560}},
        {{370, 263}, {370, 263}, {0, 0, 370, 263}},
        {{300, 200}, {370, 263}, {0, 0, 370, 263}}, // a window smaller than the sheet: its top-left shows
        {{1000, 200}, {370, 263}, {315, 0, 370, 263}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QVSheet::placeInWindow(c.window, c.sheet), c.place)
            << c.window.width() << "x" << c.window.height();
}

namespace {

// A window with a menu shortcut, a text field and a button, and a sheet over it with a field and two
// buttons, in the given form.
struct SheetRig {
    QMainWindow window;
    QLineEdit *behindField = new QLineEdit;
    QPushButton *behindButton = new QPushButton(QStringLiteral("Derrière"));
    QAction *shortcutAction = nullptr;
    int shortcutFired = 0;
    int behindClicks = 0;
    QPointer<QDialog> sheet;
    QLineEdit *sheetField = nullptr;
    QPushButton *okButton = nullptr;

    SheetRig()
    {
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        behindField->setObjectName(QStringLiteral("behindField"));
        layout->addWidget(behindField);
        layout->addWidget(behindButton);
        layout->addStretch(1);
        window.setCentralWidget(central);
        shortcutAction =
            window.menuBar()->addMenu(QStringLiteral("Fichier"))->addAction(QStringLiteral("Analyser"));
        shortcutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
        QObject::connect(shortcutAction, &QAction::triggered, [this] { ++shortcutFired; });
        QObject::connect(behindButton, &QPushButton::clicked, [this] { ++behindClicks; });
        window.resize(900, 600);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        behindField->setFocus(Qt::OtherFocusReason);
    }

    void open(Form form)
    {
        sheet = new QDialog(central());
        sheet->setObjectName(QStringLiteral("testSheet"));
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        auto *column = new QVBoxLayout(sheet);
        sheetField = new QLineEdit;
        sheetField->setObjectName(QStringLiteral("sheetField"));
        column->addWidget(sheetField);
        okButton = new QPushButton(QStringLiteral("OK"));
        okButton->setObjectName(QStringLiteral("okButton"));
        QObject::connect(okButton, &QPushButton::clicked, sheet, &QDialog::accept);
        column->addWidget(okButton);
        auto *cancel = new QPushButton(QStringLiteral("Annuler"));
        cancel->setObjectName(QStringLiteral("cancelButton"));
        QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
        column->addWidget(cancel);
        sheet->setFixedSize(320, 180);
        QVSheet::open(sheet, form);
    }

    QWidget *central() const { return window.centralWidget(); }
    QWindow *handle() { return window.windowHandle(); }
    QPoint centreOf(QWidget *w) const { return w->mapTo(&window, w->rect().center()); }
    bool focusInSheet() const { return sheet && sheet->isAncestorOf(QApplication::focusWidget()); }
};

} // namespace

TEST(InWindowSheet, LiesCentredInsideItsWindowAndFollowsBothSizes)
{
    SheetRig rig;
    rig.open(Form::inWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.sheet->isVisible(); }, 2000));
    EXPECT_FALSE(rig.sheet->isWindow());
    EXPECT_EQ(rig.sheet->window(), &rig.window);
    EXPECT_EQ(rig.sheet->objectName(), QStringLiteral("testSheet"));
    QWidget *layer = QVSheet::layerOf(rig.sheet);
    ASSERT_TRUE(layer);
    const auto placed = [&] {
        return QRect(rig.sheet->mapTo(&rig.window, QPoint(0, 0)), rig.sheet->size()) ==
               QVSheet::placeInWindow(rig.window.size(), rig.sheet->size());
    };
    EXPECT_TRUE(placed());
    EXPECT_EQ(layer->geometry(), rig.window.rect());
    rig.window.resize(1100, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.window.size() == QSize(1100, 700); }, 2000));
    EXPECT_EQ(layer->geometry(), rig.window.rect());
    EXPECT_TRUE(placed());
    rig.sheet->setFixedSize(400, 260); // content that grew
    EXPECT_TRUE(placed());
}

TEST(InWindowSheet, BlocksTheWindowAndKeepsTheKeyboard)
{
    SheetRig rig;
    rig.open(Form::inWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.focusInSheet(); }, 2000));

    // Clicks and wheel turns on the window behind do nothing there and leave the keyboard in the sheet.
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.centreOf(rig.behindButton));
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.centreOf(rig.behindField));
    EXPECT_EQ(rig.behindClicks, 0);
    EXPECT_TRUE(rig.focusInSheet()) << qPrintable(QApplication::focusWidget()->objectName());
    // A control behind that gives itself the focus does not keep it.
    rig.behindField->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(rig.focusInSheet());
    // Typing lands in the sheet; the window's shortcut does not fire.
    rig.sheetField->setFocus(Qt::OtherFocusReason);
    for (const char c : {'S', 'a', 'l', 'o', 'n'})
        QTest::keyClick(rig.handle(), c);
    EXPECT_EQ(rig.sheetField->text(), QStringLiteral("Salon"));
    EXPECT_TRUE(rig.behindField->text().isEmpty());
    QTest::keyClick(rig.handle(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(rig.shortcutFired, 0);
    // Tab and Shift+Tab go round the sheet's controls only.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(rig.handle(), i < 4 ? Qt::Key_Tab : Qt::Key_Backtab);
        EXPECT_TRUE(rig.focusInSheet())
            << "after key " << i << ": " << qPrintable(QApplication::focusWidget()->objectName());
    }

    // Escape ends it; the window takes input again and the keyboard is back where it was.
    QSignalSpy rejected(rig.sheet.data(), &QDialog::rejected);
    QTest::keyClick(rig.handle(), Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.sheet; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !rig.window.findChild<QWidget *>(QStringLiteral("qvSheetLayer")); }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), rig.behindField);
    QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.centreOf(rig.behindButton));
    EXPECT_EQ(rig.behindClicks, 1);
    QTest::keyClick(rig.handle(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(rig.shortcutFired, 1);
}

TEST(InWindowSheet, EveryWayOutEndsItOnceAndUnblocksTheWindow)
{
    const struct {
        const char *name;
        std::function<void(SheetRig &)> end;
        int result;
    } ways[] = {
        {"its button",
         [](SheetRig &r) { QTest::mouseClick(r.handle(), Qt::LeftButton, {}, r.centreOf(r.okButton)); },
         QDialog::Accepted},
        {"Space on its button",
         [](SheetRig &r) {
             r.okButton->setFocus(Qt::TabFocusReason);
             QTest::keyClick(r.handle(), Qt::Key_Space);
         },
         QDialog::Accepted},
        {"Escape", [](SheetRig &r) { QTest::keyClick(r.handle(), Qt::Key_Escape); }, QDialog::Rejected},
        {"its owner", [](SheetRig &r) { r.sheet->done(QDialog::Rejected); }, QDialog::Rejected},
        {"deleted", [](SheetRig &r) { delete r.sheet.data(); }, -1},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        SheetRig rig;
        rig.open(Form::inWindow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.focusInSheet(); }, 2000));
        QSignalSpy finished(rig.sheet.data(), &QDialog::finished);
        way.end(rig);
        if (way.result >= 0) {
            ASSERT_EQ(finished.count(), 1);
            EXPECT_EQ(finished.at(0).at(0).toInt(), way.result);
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !rig.window.findChild<QWidget *>(QStringLiteral("qvSheetLayer")); }, 2000));
        EXPECT_EQ(QApplication::focusWidget(), rig.behindField);
        QTest::mouseClick(rig.handle(), Qt::LeftButton, {}, rig.centreOf(rig.behindButton));
        EXPECT_EQ(rig.behindClicks, 1);
    }
}

TEST(InWindowSheet, AWindowOfItsOwnStaysAWindow)
{
    SheetRig rig;
    rig.open(Form::ownWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.sheet->isVisible(); }, 2000));
    EXPECT_TRUE(rig.sheet->isWindow());
    EXPECT_EQ(QVSheet::layerOf(rig.sheet), nullptr);
    EXPECT_EQ(rig.window.findChild<QWidget *>(QStringLiteral("qvSheetLayer")), nullptr);
    rig.sheet->reject();
}
