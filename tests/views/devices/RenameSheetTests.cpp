#include "AccessibilityAudit.h"
#include "DemoDevices.h"
#include "HostileNames.h"
#include "KeyboardWalk.h"
#include "PendingEvents.h"
#include "VisibleShapes.h"
#include "views/devices/RenameDeviceSheet.h"

#include "state/fakes/Fakes.h"

#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVSheet.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using testdevices::plain;

namespace {

struct Saved {
    QList<std::pair<QString, std::optional<QString>>> calls;
    RenameDeviceSheet::SaveHandler handler()
    {
        return [this](const Device &device, const std::optional<QString> &name) {
            calls.append({device.id(), name});
        };
    }
};

// A host window with an open sheet, as the main window presents it.
struct SheetRig {
    QWidget window;
    Saved saved;
    QPointer<RenameDeviceSheet> sheet;

    explicit SheetRig(const Device &device, std::optional<QString> current = std::nullopt,
                      RenameDeviceSheet::SaveHandler handler = {})
    {
        window.resize(600, 400);
        window.show();
        sheet = new RenameDeviceSheet(device, current, handler ? handler : saved.handler(), &window);
        sheet->open();
        const bool shown = QTest::qWaitFor([this] { return sheet->isVisible(); });
        EXPECT_TRUE(shown);
    }
    QLineEdit *field() const { return sheet->findChild<QLineEdit *>(QStringLiteral("renameField")); }
    QAbstractButton *button(const char *name) const
    {
        return sheet->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }
    bool closed() const { return !sheet || !sheet->isVisible(); }
};

} // namespace

TEST(RenameSheet, TrimsWhatItSaves)
{
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"  Salon  ", QStringLiteral("Salon")},
        {"Télé du salon", QStringLiteral("Télé du salon")},
        {" \t\n ", std::nullopt},
        {"", std::nullopt},
        {"\u00A0Box\u2003", QStringLiteral("Box")},
    };
    for (const auto &[typed, expected] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(RenameDeviceSheet::nameToSave(QString::fromUtf8(typed)), expected);
    }
}

// Every saving way out reports once and closes; Return fires both the field and the dialog, still once.
TEST(RenameSheet, SavingWaysOutReportOnce)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    {
        SheetRig rig(tv);
        rig.field()->setText(QStringLiteral("  Salon  "));
        QTest::keyClick(rig.field(), Qt::Key_Return);
        EXPECT_TRUE(rig.closed());
        ASSERT_EQ(rig.saved.calls.size(), 1);
        EXPECT_EQ(rig.saved.calls[0],
                  std::make_pair(tv.id(), std::optional<QString>(QStringLiteral("Salon"))));
    }
    {
        SheetRig rig(tv, QStringLiteral("Salon"));
        QTest::mouseClick(rig.button("renameSaveButton"), Qt::LeftButton);
        EXPECT_TRUE(rig.closed());
        ASSERT_EQ(rig.saved.calls.size(), 1) << "an unchanged name is still reported";
        EXPECT_EQ(rig.saved.calls[0].second, QStringLiteral("Salon"));
    }
    {
        SheetRig rig(tv, QStringLiteral("Salon"));
        QTest::mouseClick(rig.button("renameAutomaticButton"), Qt::LeftButton);
        EXPECT_TRUE(rig.closed());
        ASSERT_EQ(rig.saved.calls.size(), 1);
        EXPECT_EQ(rig.saved.calls[0].second, std::nullopt);
    }
    {
        SheetRig rig(tv);
        EXPECT_FALSE(rig.button("renameAutomaticButton")) << "no stored name: no automatic name button";
        EXPECT_EQ(rig.field()->text(), QString());
        EXPECT_EQ(rig.field()->placeholderText(), QStringLiteral("\u2068Samsung Smart TV\u2069"));
        EXPECT_TRUE(rig.sheet->isFocusedLook());
        rig.field()->setText(QStringLiteral("Télé"));
        QTest::keyClick(rig.sheet, Qt::Key_Enter);
        EXPECT_EQ(rig.saved.calls.size(), 1);
    }
}

TEST(RenameSheet, CancellingNeverSaves)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    const std::function<void(SheetRig &)> ways[] = {
        [](SheetRig &r) { QTest::mouseClick(r.button("renameCancelButton"), Qt::LeftButton); },
        [](SheetRig &r) { QTest::mouseClick(r.button("renameCloseButton"), Qt::LeftButton); },
        [](SheetRig &r) { r.sheet->close(); }, // the window manager's close
        [](SheetRig &r) { QTest::keyClick(r.field(), Qt::Key_Escape); },
    };
    for (const auto &way : ways) {
        SheetRig rig(tv, QStringLiteral("Salon"));
        rig.field()->setText(QStringLiteral("Autre"));
        way(rig);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rig.closed(); }, 1000));
        EXPECT_TRUE(rig.saved.calls.isEmpty());
    }
}

// A sheet opened with the stored name cancels on the first Escape: a following Return (meant for
// whatever lies behind) can no longer save an emptied field and delete the name. A sheet opened empty
// holds only what was typed in it, so its first Escape clears that.
TEST(RenameSheet, EscapeCancelsASheetOpenedWithAName)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    struct Case {
        const char *name;
        std::optional<QString> stored;
        const char *typed; // nullptr: left as it opened
        bool firstEscapeCloses;
    };
    const Case cases[] = {
        {"stored name untouched", QStringLiteral("Salon"), nullptr, true},
        {"stored name edited", QStringLiteral("Salon"), "Salon du bas", true},
        {"opened empty, typed", std::nullopt, "Tele", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SheetRig rig(tv, c.stored);
        if (c.typed)
            QTest::keyClicks(rig.field(), QString::fromUtf8(c.typed));
        QTest::keyClick(rig.field(), Qt::Key_Escape);
        EXPECT_EQ(rig.closed(), c.firstEscapeCloses);
        if (!rig.closed()) {
            EXPECT_EQ(rig.field()->text(), QString());
            QTest::keyClick(rig.field(), Qt::Key_Escape);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return rig.closed(); }, 1000));
        EXPECT_TRUE(rig.saved.calls.isEmpty());
    }
}

TEST(RenameSheet, ShowsAddressesAndNamesLiterally)
{
    Device d = plain(QStringLiteral("192.168.1.77"), 3);
    d.host.bonjourNames = {QStringLiteral("<b>%1</b> & co")};
    SheetRig rig(d);
    auto *address = rig.sheet->findChild<QVLabel *>(QStringLiteral("renameAddress"));
    EXPECT_EQ(address->text(), QStringLiteral("192.168.1.77")) << "no hardware address: the IPv4 address";
    auto *hint = rig.sheet->findChild<QVLabel *>(QStringLiteral("renameHint"));
    EXPECT_EQ(hint->textFormat(), Qt::PlainText);
    EXPECT_EQ(hint->text(),
              QStringLiteral("Laissez vide pour revenir au nom détecté : « \u2068<b>%1</b> & co\u2069 »."));
    EXPECT_EQ(rig.sheet->parentWidget(), &rig.window);
    EXPECT_EQ(rig.sheet->windowModality(), Qt::WindowModal);
}

// A pasted name keeps every character it came with, yet while it is edited the field shows its
// overrides, isolates and invisible characters as marks in their places: it is drawn in the order it
// was typed, and typing around it or deleting a mark edits the name as typed.
TEST(RenameSheet, APastedNameIsEditedAsTypedAndShownInItsOwnOrder)
{
    struct Case {
        const char *what;
        QString opening;
        std::function<void(QLineEdit *)> edit;
        QString typed;
    };
    const QString rlo = QStringLiteral("Chambre\u202Egnp.exe");
    const QString tag = QStringLiteral("Box") + QString::fromUcs4(U"\U000E0041") + QStringLiteral("1");
    const QList<Case> cases = {
        {"pasted override", {}, [&](QLineEdit *f) { f->insert(rlo); }, rlo},
        {"typed after it",
         {},
         [&](QLineEdit *f) {
             f->insert(rlo);
             QTest::keyClicks(f, QStringLiteral(" 2"));
         },
         rlo + QStringLiteral(" 2")},
        {"pasted inside a stored name", QStringLiteral("Salon"),
         [](QLineEdit *f) {
             f->setCursorPosition(2);
             f->insert(QStringLiteral("\u202Dx\u202C"));
         },
         QStringLiteral("Sa\u202Dx\u202Clon")},
        {"a mark deleted",
         {},
         [&](QLineEdit *f) {
             f->insert(rlo);
             f->setCursorPosition(8);
             QTest::keyClick(f, Qt::Key_Backspace);
         },
         QStringLiteral("Chambregnp.exe")},
        {"isolates and invisible ones",
         {},
         [](QLineEdit *f) { f->insert(QStringLiteral("Cave\u2066x\u2069\u2069 Ma\u200Bis\u200Don\uFEFF")); },
         QStringLiteral("Cave\u2066x\u2069\u2069 Ma\u200Bis\u200Don\uFEFF")},
        {"a character outside the basic plane", {}, [&](QLineEdit *f) { f->insert(tag); }, tag},
        {"a stored name with an override", rlo, [](QLineEdit *) {}, rlo},
    };
    const Device d = plain(QStringLiteral("192.168.1.77"), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SheetRig rig(d, c.opening.isEmpty() ? std::nullopt : std::optional<QString>(c.opening));
        QLineEdit *field = rig.field();
        field->setFocus();
        c.edit(field);
        EXPECT_EQ(rig.sheet->text(), c.typed);
        const QString shown = field->displayText();
        EXPECT_EQ(shown.size(), c.typed.size()) << "every character keeps its place";
        for (const QChar ch : shown)
            EXPECT_FALSE(ch.category() == QChar::Other_Format || ch.category() == QChar::Other_Control)
                << "U+" << QString::number(ch.unicode(), 16).toStdString() << " in " << shown.toStdString();
        EXPECT_TRUE(hostile::drawnInReadingOrder(shown, field->font())) << shown.toStdString();
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(rig.saved.calls.size(), 1);
        EXPECT_EQ(rig.saved.calls[0].second, RenameDeviceSheet::nameToSave(c.typed));
    }
}

// The name goes to the device the sheet was opened for, even when a rescan empties the list meanwhile.
TEST(RenameSheet, ARescanWhileOpenKeepsTheName)
{
    ViewModelRig vmRig;
    RadarViewModel &vm = vmRig.make();
    vmRig.discovery->setHosts({makeHost("192.168.1.5", "aa-bb-cc-dd-ee-ff"), makeHost("192.168.1.6")});
    const Device printer = vm.devices()[0];

    SheetRig rig(printer, std::nullopt, [&vm](const Device &device, const std::optional<QString> &name) {
        vm.rename(device.host, name);
    });
    vm.startScan(); // the engine clears its hosts: the device is gone for now
    ASSERT_TRUE(vm.devices().isEmpty());
    rig.field()->setText(QStringLiteral("Imprimante"));
    QTest::mouseClick(rig.button("renameSaveButton"), Qt::LeftButton);

    vmRig.discovery->setHosts({makeHost("192.168.1.9", "aa-bb-cc-dd-ee-ff")}); // found again, new address
    ASSERT_EQ(vm.devices().size(), 1);
    EXPECT_EQ(vm.devices()[0].displayName(), QStringLiteral("Imprimante"));
}

// Measured on what is painted: "Enregistrer"'s capsule ends at the content's right edge (20 in from
// the sheet's), "Annuler" sits level with it, the rows are 15 apart and the sheet ends 20 below the
// last row, with or without "Nom automatique", in both appearances.
TEST(RenameSheet, ButtonsAndRowsLineUpOnTheirVisibleShapes)
{
    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::instance().setScheme(scheme);
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(scheme) << " stored " << stored);
            SheetRig rig(plain(QStringLiteral("192.168.1.77"), 3),
                         stored ? std::optional<QString>(QStringLiteral("Salon")) : std::nullopt);
            RenameDeviceSheet &sheet = *rig.sheet;
            handlePendingEvents();
            const QRect save = visibleshapes::solidShapeOf(sheet, *rig.button("renameSaveButton"));
            const QRect cancel = visibleshapes::solidShapeOf(sheet, *rig.button("renameCancelButton"));
            ASSERT_FALSE(save.isEmpty());
            ASSERT_FALSE(cancel.isEmpty());
            EXPECT_NEAR(save.right() + 1, sheet.width() - 20, 1) << "flush with the content's right edge";
            EXPECT_NEAR(cancel.center().y(), save.center().y(), 1.5) << "level";

            const auto *hint = sheet.findChild<QWidget *>(QStringLiteral("renameHint"));
            const auto *info = sheet.findChild<QWidget *>(QStringLiteral("renameInfo"));
            EXPECT_NEAR(save.top() - (hint->geometry().bottom() + 1), 15, 1);
            EXPECT_NEAR(info->geometry().top() - (save.bottom() + 1), 15, 1);
            EXPECT_EQ(sheet.height() - (info->geometry().bottom() + 1), 20);
            const auto *title = sheet.findChild<QWidget *>(QStringLiteral("renameTitle"));
            EXPECT_LE(title->mapTo(&sheet, QPoint(0, 0)).y(), 20 + 4)
                << "the header starts at the top margin";
        }
    }
    QVAppearance::instance().setScheme(QVColorScheme::light);
}

// Return presses the focused button and saves only while none has the focus; a held Return saves
// once; the caption names the field; the focus goes back where it was before the sheet opened.
TEST(RenameSheet, ReturnPressesTheFocusedButtonOnceAndTheFocusGoesBack)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    struct Case {
        const char *focused; // nullptr: the field, as the sheet opens
        Qt::Key key;
        bool saves;
    };
    const Case cases[] = {
        {nullptr, Qt::Key_Return, true},
        {nullptr, Qt::Key_Enter, true},
        {"renameCancelButton", Qt::Key_Return, false},
        {"renameCloseButton", Qt::Key_Return, false},
        {"renameSaveButton", Qt::Key_Return, true},
        {"renameSaveButton", Qt::Key_Space, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focused ? c.focused : "field");
        QWidget host;
        host.resize(600, 400);
        auto *opener = new QPushButton(QStringLiteral("Renommer"), &host);
        opener->setObjectName(QStringLiteral("opener"));
        auto *other = new QPushButton(QStringLiteral("Aide"), &host);
        other->move(0, 100);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        opener->setFocus(Qt::TabFocusReason);
        Saved saved;
        QPointer<RenameDeviceSheet> sheet = new RenameDeviceSheet(tv, std::nullopt, saved.handler(), &host);
        sheet->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 1000)); // the sheet focuses its field
        QTest::keyClicks(field, QStringLiteral("Salon"));
        if (c.focused)
            sheet->findChild<QWidget *>(QLatin1String(c.focused))->setFocus(Qt::TabFocusReason);
        handlePendingEvents();
        ASSERT_EQ(keyboardwalk::focusName(), QLatin1String(c.focused ? c.focused : "renameField"));
        keyboardwalk::hold(sheet, c.key, 20);
        EXPECT_TRUE(!sheet || !sheet->isVisible());
        EXPECT_EQ(saved.calls.size(), c.saves ? 1 : 0);
        // The host gets the focus back on the opener as soon as it is active again.
        EXPECT_EQ(host.focusWidget(), opener);
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opener; }, 1000))
            << keyboardwalk::focusName().toStdString();
    }
}

TEST(RenameSheet, TheCaptionNamesTheField)
{
    SheetRig rig(testdevices::demo(QStringLiteral("192.168.1.24")));
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(rig.field());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Nom affiché"));
    EXPECT_EQ(rig.sheet->findChild<QLabel *>(QStringLiteral("renameCaption"))->buddy(), rig.field());
}

TEST(RenameSheet, ScreenReadersFindEveryControlNamed)
{
    SheetRig rig(testdevices::demo(QStringLiteral("192.168.1.24")), QStringLiteral("Salon"));
    EXPECT_EQ(AccessibilityAudit::problems(rig.sheet), QStringList());
}

// With a hostile detected name (the field's placeholder and the hint) and the same name stored (the
// field), a screen reader gets each name as it is drawn.
TEST(RenameSheet, ScreenReadersGetHostileNamesAsDrawn)
{
    for (const QString &name : hostile::names()) {
        SCOPED_TRACE(name.left(30).toUtf8().toHex(' ').toStdString());
        Device d = plain(QStringLiteral("192.168.1.77"), 3);
        d.host.bonjourNames = {name};
        SheetRig rig(d, name);
        QStringList problems = AccessibilityAudit::problems(rig.sheet);
        // Markup that is a name's own text is drawn as these characters, and read so.
        if (name.contains(QLatin1Char('<')))
            problems.removeIf(
                [](const QString &line) { return line.startsWith(QStringLiteral("balises : ")); });
        EXPECT_EQ(problems, QStringList());
        EXPECT_EQ(AccessibilityAudit::namesNotSpokenAsDrawn(rig.sheet, {name}), QStringList());
    }
}

// Inside its window (as on Wayland): the sheet takes the keyboard into its field, keeps it when the
// window behind is clicked, ends in every way as the sheet window does, and hands the keyboard back.
TEST(RenameSheet, InsideItsWindowItKeepsTheKeyboardAndEndsAsAWindowDoes)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    struct Case {
        const char *name;
        std::function<void(QWindow *, RenameDeviceSheet *)> end;
        bool saves;
    };
    const auto click = [](QWindow *window, QWidget *w) {
        QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
    };
    const Case cases[] = {
        {"Return", [](QWindow *w, RenameDeviceSheet *) { QTest::keyClick(w, Qt::Key_Return); }, true},
        {"Escape twice",
         [](QWindow *w, RenameDeviceSheet *) {
             QTest::keyClick(w, Qt::Key_Escape);
             QTest::keyClick(w, Qt::Key_Escape);
         },
         false},
        {"Enregistrer",
         [&](QWindow *w, RenameDeviceSheet *s) {
             click(w, s->findChild<QWidget *>(QStringLiteral("renameSaveButton")));
         },
         true},
        {"Annuler",
         [&](QWindow *w, RenameDeviceSheet *s) {
             click(w, s->findChild<QWidget *>(QStringLiteral("renameCancelButton")));
         },
         false},
        {"close button",
         [&](QWindow *w, RenameDeviceSheet *s) {
             click(w, s->findChild<QWidget *>(QStringLiteral("renameCloseButton")));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(700, 500);
        auto *opener = new QPushButton(QStringLiteral("Renommer"), &host);
        opener->setObjectName(QStringLiteral("opener"));
        int behindClicks = 0;
        auto *behind = new QPushButton(QStringLiteral("Aide"), &host);
        behind->setGeometry(10, 440, 120, 40);
        QObject::connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        opener->setFocus(Qt::TabFocusReason);
        Saved saved;
        QPointer<RenameDeviceSheet> sheet = new RenameDeviceSheet(tv, std::nullopt, saved.handler(), &host);
        QVSheet::open(sheet, QVSheet::Form::inWindow);
        ASSERT_FALSE(sheet->isWindow());
        auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 1000)); // the sheet focuses its field
        click(host.windowHandle(), behind);
        EXPECT_EQ(behindClicks, 0);
        for (const char ch : {'S', 'a', 'l', 'o', 'n'})
            QTest::keyClick(host.windowHandle(), ch);
        EXPECT_EQ(field->text(), QStringLiteral("Salon"));
        c.end(host.windowHandle(), sheet);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, 1000));
        EXPECT_EQ(saved.calls.size(), c.saves ? 1 : 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opener; }, 1000))
            << keyboardwalk::focusName().toStdString();
        click(host.windowHandle(), behind);
        EXPECT_EQ(behindClicks, 1);
    }
}
