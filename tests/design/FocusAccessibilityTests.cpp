// The keyboard-focus ring of the design controls (drawn for keyboard focus only, visible in both
// appearances and on selected capsules) and what the controls tell screen readers.
#include "AccessibilityAudit.h"

#include "design/AppMark.h"
#include "design/AuroraBackground.h"
#include "design/CapsuleButton.h"
#include "design/GlassButtons.h"
#include "design/GlassChip.h"
#include "design/GlassFields.h"
#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVFocusOwner.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

double channel(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char *schemeName(QVColorScheme s)
{
    return s == QVColorScheme::dark ? "dark" : "light";
}

// The controls on the window's backdrop, apart from each other.
struct Stage {
    QWidget host;
    CapsuleButton *capsule;
    CapsuleButton *selectedCapsule;
    PrimaryActionButton *primary;
    GlassIconButton *icon;
    GlassChip *chip;
    GlassChip *selectedChip;
    GlassSearchField *search;
    AppMark *mark;
    SymbolView *symbol;

    Stage()
    {
        host.resize(560, 200);
        auto *backdrop = new AuroraBackground(&host);
        backdrop->setGeometry(host.rect());
        capsule = new CapsuleButton(QStringLiteral("Aide & FAQ"),
                                    CapsuleButton::action(QStringLiteral("book"), 8, 9, 8, 5, 0.8), &host);
        capsule->move(20, 20);
        capsule->resize(capsule->sizeHint());
        CapsuleButton::Style chosen = CapsuleButton::action(QString(), 8, 9, 10, 6, 0.8);
        chosen.fill = QVTheme::cyan;
        chosen.foreground = QVColor::adaptive(0xFFFFFF, 0x041018, 1, 1);
        selectedCapsule = new CapsuleButton(QStringLiteral("Sombre"), chosen, &host);
        selectedCapsule->move(160, 20);
        selectedCapsule->resize(selectedCapsule->sizeHint());
        primary = new PrimaryActionButton(QStringLiteral("Scanner le réseau"), &host);
        primary->move(260, 16);
        primary->resize(primary->sizeHint());
        icon = new GlassIconButton(QStringLiteral("gearshape"), &host);
        icon->setAccessibleName(QStringLiteral("Réglages"));
        icon->move(470, 20);
        chip = new GlassChip(
            {QStringLiteral("Écrans"), QStringLiteral("display"), 3, GlassChipStyle::normal, QVTheme::cyan},
            &host);
        chip->move(20, 90);
        chip->resize(chip->sizeHint());
        selectedChip = new GlassChip(
            {QStringLiteral("Tous"), QString(), 10, GlassChipStyle::selected, QVTheme::cyan}, &host);
        selectedChip->move(160, 90);
        selectedChip->resize(selectedChip->sizeHint());
        search = new GlassSearchField(&host);
        search->setGeometry(260, 90, 206, 28);
        mark = new AppMark(34, &host);
        mark->move(20, 140);
        symbol = new SymbolView(QStringLiteral("bolt.fill"), 10, QVTheme::amber, &host);
        symbol->move(80, 150);
        QVPlainText::setToolTip(icon, QStringLiteral("Réglages & affichage"));
        host.show();
        QApplication::setActiveWindow(&host);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&host);
    }

    QImage shot(QWidget *control)
    {
        return host.grab(control->geometry().adjusted(-4, -4, 4, 4))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

class FocusAccessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
        ASSERT_TRUE(QVFonts::load().missing.isEmpty());
    }
    void TearDown() override { QVClock::instance().unfreeze(); }
};

} // namespace

// The ring's colours against every ground of their appearance, and the inner line against the ring.
TEST(FocusRingColours, ContrastThreeToOneWithEveryGround)
{
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        const QColor ring = QVTheme::focusRing.resolve(scheme);
        const QColor inner = QVTheme::focusRingInner.resolve(scheme);
        EXPECT_GE(contrast(ring, inner), 3.0) << schemeName(scheme);
        for (const QVColor &base :
             {QVTheme::backgroundTop, QVTheme::backgroundBottom, QVTheme::backgroundDeep}) {
            const QColor ground = base.resolve(scheme);
            for (const QVColor &layer :
                 {QVTheme::clear, QVTheme::controlFill, QVTheme::controlFillHover, QVTheme::glassFillTop,
                  QVTheme::panelTop, QVTheme::panelBottom, QVTheme::materialUltraThin,
                  QVTheme::materialRegular, QVTheme::scrim}) {
                const QColor surface = QVPaint::over(layer.resolve(scheme), ground);
                EXPECT_GE(contrast(ring, surface), 3.0)
                    << schemeName(scheme) << " " << surface.name().toStdString();
            }
        }
    }
}

// Each control shows the ring for Tab focus, in both appearances, with 3:1 against the backdrop beside it
// and an inner line 3:1 against the ring (on selected fills too); a click's focus changes nothing.
TEST_F(FocusAccessibility, RingShowsForKeyboardFocusOnly)
{
    Stage stage;
    ASSERT_TRUE(stage.host.isActiveWindow());
    struct Case {
        const char *name;
        QWidget *control;
        QWidget *target;
        bool caret = false; // a text field shows its caret whatever gave it the focus
    };
    const Case cases[] = {{"capsule", stage.capsule, stage.capsule},
                          {"selected capsule", stage.selectedCapsule, stage.selectedCapsule},
                          {"primary", stage.primary, stage.primary},
                          {"icon", stage.icon, stage.icon},
                          {"chip", stage.chip, stage.chip},
                          {"selected chip", stage.selectedChip, stage.selectedChip},
                          {"search", stage.search, stage.search->lineEdit(), true}};
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::setWidgetScheme(&stage.host, scheme);
        QList<QImage> strip;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + schemeName(scheme));
            stage.host.setFocus(Qt::OtherFocusReason);
            QTest::mouseMove(&stage.host, QPoint(540, 190));
            const QImage rest = stage.shot(c.control);
            c.target->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(c.target->hasFocus());
            EXPECT_FALSE(QVFocusRing::shows(c.control));
            if (!c.caret) {
                EXPECT_EQ(stage.shot(c.control), rest);
            }

            stage.host.setFocus(Qt::OtherFocusReason);
            c.target->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QVFocusRing::shows(c.control));
            const QImage focused = stage.shot(c.control);
            EXPECT_NE(focused, rest);
            strip << rest << focused;
            // On the control's middle line: the backdrop just outside, the ring, the line inside it.
            const int y = 4 + c.control->height() / 2;
            const QColor outside = focused.pixelColor(1, y);
            const QColor ring = focused.pixelColor(4 + 1, y);
            const QColor inner = focused.pixelColor(4 + 2, y);
            EXPECT_GE(contrast(ring, outside), 3.0)
                << ring.name().toStdString() << " on " << outside.name().toStdString();
            EXPECT_GE(contrast(ring, inner), 3.0)
                << ring.name().toStdString() << " / " << inner.name().toStdString();
        }
        // Each control at rest beside itself focused from the keyboard, for the eye.
        int width = 0, height = 0;
        for (int i = 0; i < strip.size(); i += 2) {
            width = std::max(width, strip[i].width() * 2 + 8);
            height += strip[i].height() + 4;
        }
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        int y = 0;
        for (int i = 0; i < strip.size(); i += 2) {
            painter.drawImage(0, y, strip[i]);
            painter.drawImage(strip[i].width() + 8, y, strip[i + 1]);
            y += strip[i].height() + 4;
        }
        painter.end();
        QDir().mkpath(QStringLiteral(OMBREVALTE_VIEWS_GALLERY_DIR));
        sheet.save(QStringLiteral(OMBREVALTE_VIEWS_GALLERY_DIR "/focus-ring-%1.png")
                       .arg(QLatin1String(schemeName(scheme))));
    }
}

// A key pressed in a control reached by a click shows the ring from then on.
TEST_F(FocusAccessibility, KeyPressInClickedControlShowsRing)
{
    Stage stage;
    QTest::mouseClick(stage.chip, Qt::LeftButton, {}, stage.chip->rect().center());
    ASSERT_TRUE(stage.chip->hasFocus());
    EXPECT_FALSE(QVFocusRing::shows(stage.chip));
    QTest::keyClick(stage.chip, Qt::Key_A);
    EXPECT_TRUE(QVFocusRing::shows(stage.chip));
    // Focus the program moves after a key follows the keyboard; after a click it does not.
    stage.capsule->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(QVFocusRing::shows(stage.capsule));
    QTest::mouseClick(stage.chip, Qt::LeftButton, {}, stage.chip->rect().center());
    stage.primary->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(QVFocusRing::shows(stage.primary));
}

namespace {

// Whether the widget holding the focus, if any, draws the ring.
bool anyRing()
{
    QWidget *focus = QApplication::focusWidget();
    return focus && QVFocusRing::shows(focus);
}

// A window over the stage's host, as a sheet is, activated as a window manager would.
void activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
}

} // namespace

// The ring follows keyboard use only, as in stock Qt: a popup opened by a click and closed with Escape
// leaves none on its button, a click anywhere ends a ring the keyboard made, and a window the focus comes
// back to after a sheet closed by the mouse shows none, even where the keyboard had left one.
TEST_F(FocusAccessibility, MouseUseLeavesNoRing)
{
    QVFocusOwner owner; // no input seen yet
    QVFocusOwner::setCurrent(&owner);
    Stage stage;
    const QPoint background(540, 190);

    QWidget popup(&stage.host, Qt::Popup);
    auto *inside =
        new CapsuleButton(QStringLiteral("Jour"), CapsuleButton::action(QString(), 8, 9, 8, 5, 0.8), &popup);
    popup.resize(120, 40);
    owner.holdWhileOpen(&popup, stage.icon);
    QObject::connect(stage.icon, &QAbstractButton::clicked, &popup, [&popup] { popup.show(); });
    QTest::mouseClick(stage.icon, Qt::LeftButton, {}, stage.icon->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isVisible() && inside->hasFocus(); }));
    EXPECT_FALSE(anyRing());
    QTest::keyClick(inside, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible() && QApplication::focusWidget(); }));
    EXPECT_FALSE(anyRing()) << "after Escape, on " << QApplication::focusWidget()->objectName().toStdString();
    QTest::mouseClick(&stage.host, Qt::LeftButton, {}, background);
    EXPECT_FALSE(anyRing()) << "after a later click";

    // Tab shows the ring; a click on the window's background ends it.
    stage.host.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&stage.host, Qt::Key_Tab);
    ASSERT_TRUE(anyRing());
    stage.capsule->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QVFocusRing::shows(stage.capsule));
    QTest::mouseClick(&stage.host, Qt::LeftButton, {}, background);
    EXPECT_TRUE(stage.capsule->hasFocus());
    EXPECT_FALSE(QVFocusRing::shows(stage.capsule)) << "a click kept the ring";

    // The keyboard leaves the ring on the capsule; a sheet opened and closed by clicks brings the focus
    // back to it without its ring.
    QTest::keyClick(&stage.host, Qt::Key_Tab);
    stage.host.setFocus(Qt::OtherFocusReason);
    stage.capsule->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QVFocusRing::shows(stage.capsule));
    QDialog sheet(&stage.host);
    auto *done = new QPushButton(QStringLiteral("OK"), &sheet);
    QObject::connect(done, &QPushButton::clicked, &sheet, &QDialog::accept);
    sheet.show();
    activate(&sheet);
    QTest::mouseClick(done, Qt::LeftButton, {}, done->rect().center());
    ASSERT_FALSE(sheet.isVisible());
    activate(&stage.host);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage.capsule->hasFocus(); }));
    EXPECT_FALSE(QVFocusRing::shows(stage.capsule)) << "the ring came back after mouse use";
    QVFocusOwner::setCurrent(nullptr);
}

// A sheet shown before any input and closed with Escape hands the focus back with its ring: the keyboard
// is in use. A sheet opened with Return takes the focus with its ring, on the field the program focuses.
TEST_F(FocusAccessibility, KeyboardUseShowsTheRingWhereTheFocusLands)
{
    QVFocusOwner owner;
    QVFocusOwner::setCurrent(&owner);
    Stage stage;
    stage.capsule->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(QVFocusRing::shows(stage.capsule));
    {
        QDialog offer(&stage.host);
        auto *later = new QPushButton(QStringLiteral("Plus tard"), &offer);
        later->setFocus();
        offer.show();
        activate(&offer);
        QTest::keyClick(later, Qt::Key_Escape);
        ASSERT_FALSE(offer.isVisible());
    }
    activate(&stage.host);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage.capsule->hasFocus(); }));
    EXPECT_TRUE(QVFocusRing::shows(stage.capsule)) << "no ring where the focus came back after Escape";

    QDialog sheet(&stage.host);
    auto *frame = new QWidget(&sheet);
    frame->setGeometry(10, 10, 200, 34);
    auto *field = new QLineEdit(frame);
    field->setGeometry(4, 4, 190, 26);
    QVFocusRing::follow(frame, field);
    QObject::connect(stage.capsule, &QAbstractButton::clicked, &sheet, [&] {
        sheet.show();
        field->setFocus(Qt::OtherFocusReason);
    });
    QTest::keyClick(stage.capsule, Qt::Key_Return);
    ASSERT_TRUE(sheet.isVisible());
    activate(&sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_TRUE(QVFocusRing::shows(frame)) << "a sheet opened from the keyboard shows no ring on its field";
    QVFocusOwner::setCurrent(nullptr);
}

TEST_F(FocusAccessibility, ControlsAreNamedStatedAndDecorationsHidden)
{
    Stage stage;
    const QList<AccessibilityAudit::Node> nodes = AccessibilityAudit::walk(&stage.host);
    const QString tree = AccessibilityAudit::describe(nodes);
    EXPECT_TRUE(AccessibilityAudit::problems(nodes).isEmpty())
        << AccessibilityAudit::problems(nodes).join(u'\n').toStdString() << "\n"
        << tree.toStdString();

    const auto *capsule = AccessibilityAudit::find(nodes, stage.capsule);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->name, QStringLiteral("Aide & FAQ"));
    EXPECT_EQ(capsule->role, QAccessible::Button);
    EXPECT_TRUE(capsule->actions.contains(QAccessibleActionInterface::pressAction()));

    const auto *chip = AccessibilityAudit::find(nodes, stage.chip);
    const auto *selectedChip = AccessibilityAudit::find(nodes, stage.selectedChip);
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(selectedChip, nullptr);
    EXPECT_EQ(chip->name, QStringLiteral("Écrans (3)"));
    // A choice among its row, said on or off as a radio button is (a push button's "checked" goes unsaid).
    EXPECT_EQ(chip->role, QAccessible::RadioButton);
    EXPECT_TRUE(chip->state.checkable);
    EXPECT_FALSE(chip->state.checked);
    EXPECT_TRUE(selectedChip->state.checked);
    stage.chip->setChipStyle(GlassChipStyle::selected);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(stage.chip)->state().checked);

    const auto *icon = AccessibilityAudit::find(nodes, stage.icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, QStringLiteral("Réglages"));
    EXPECT_EQ(icon->description, QStringLiteral("Réglages & affichage"));

    const auto *field = AccessibilityAudit::find(nodes, stage.search->lineEdit());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name, QStringLiteral("Rechercher un appareil"));

    EXPECT_EQ(AccessibilityAudit::find(nodes, stage.mark), nullptr) << tree.toStdString();
    EXPECT_EQ(AccessibilityAudit::find(nodes, stage.symbol), nullptr) << tree.toStdString();
}

// The audit itself finds the three faults on Qt's own widgets.
TEST_F(FocusAccessibility, AuditReportsUnnamedMarkupAndLostAmpersand)
{
    QWidget host;
    new QPushButton(QStringLiteral("Aide & FAQ"), &host);
    auto *unnamed = new QPushButton(&host);
    unnamed->move(0, 40);
    auto *marked = new QPushButton(QStringLiteral("Site"), &host);
    marked->move(0, 80);
    marked->setToolTip(QStringLiteral("<p style=\"white-space:pre\">Ouvrir</p>"));
    host.show();
    const QStringList found = AccessibilityAudit::problems(&host);
    const QString all = found.join(u'\n');
    EXPECT_EQ(found.size(), 3) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("« & » perdu"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("sans nom"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("balises"))) << all.toStdString();
}

// An "&" in a design button's text is a character: shown and read as written, and no Alt shortcut
// presses the button, whether the text came with the button or later.
TEST_F(FocusAccessibility, AnAmpersandInAButtonTextIsACharacterAndNoShortcut)
{
    struct Case {
        QString text;
        Qt::Key mnemonicKey; // the key Qt would take after the "&"
    };
    const QList<Case> cases{{QStringLiteral("Aide & FAQ"), Qt::Key_Space},
                            {QStringLiteral("Appareils &noms"), Qt::Key_N}};
    for (const Case &c : cases) {
        QWidget window;
        auto *capsule = new CapsuleButton(c.text, CapsuleButton::action(QString(), 8, 9, 8, 5, 0.8), &window);
        auto *primary = new PrimaryActionButton(QStringLiteral("Télécharger"), &window);
        primary->move(0, 40);
        primary->setText(c.text);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QSignalSpy capsuleClicks(capsule, &QAbstractButton::clicked);
        QSignalSpy primaryClicks(primary, &QAbstractButton::clicked);
        for (QAbstractButton *button :
             {static_cast<QAbstractButton *>(capsule), static_cast<QAbstractButton *>(primary)}) {
            EXPECT_TRUE(button->shortcut().isEmpty()) << c.text.toStdString();
            EXPECT_EQ(button->text(), c.text);
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->text(QAccessible::Name), c.text);
        }
        QTest::keyClick(&window, c.mnemonicKey, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(capsuleClicks.count() + primaryClicks.count(), 0) << c.text.toStdString();
    }
}

// A name from outside is drawn inside isolate marks; a screen reader gets the same text without them,
// from a painted text, a painted control, a design label and a Qt field's placeholder alike.
TEST_F(FocusAccessibility, IsolatedNamesReachScreenReadersWithoutTheirMarks)
{
    const QString isolated = QChar(0x2068) + QStringLiteral("Salon TV") + QChar(0x2069);
    QWidget window;
    auto *painted = new QWidget(&window);
    QVAccessible::setText(painted, QStringLiteral("Nom : ") + isolated);
    auto *control = new CapsuleButton(isolated, CapsuleButton::action(QString(), 8, 9, 8, 5, 0.8), &window);
    control->move(0, 30);
    auto *label = new QVLabel(QStringLiteral("Appareil ") + isolated, &window);
    label->move(0, 60);
    auto *marked = new QLabel(isolated, &window); // Qt's own label: the audit finds its marks
    marked->move(0, 90);
    window.show();
    EXPECT_EQ(label->text(), QStringLiteral("Appareil ") + isolated) << "the drawn text keeps its marks";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(painted)->text(QAccessible::Name),
              QStringLiteral("Nom : Salon TV"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
              QStringLiteral("Salon TV"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
              QStringLiteral("Appareil Salon TV"));
    const QStringList found = AccessibilityAudit::problems(&window);
    ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.first().contains(QStringLiteral("marques d'isolement"))) << found.first().toStdString();
}

// In a dialog, Return presses the focused painted button, not the default one, and a held Return presses
// it once; with the focus elsewhere the default button keeps Return.
TEST_F(FocusAccessibility, ReturnPressesTheFocusedButtonOnceAndLeavesTheDefaultAlone)
{
    QDialog dialog;
    auto *later = new CapsuleButton(QStringLiteral("Plus tard"),
                                    CapsuleButton::action(QString(), 8, 9, 8, 5, 0.8), &dialog);
    auto *download = new PrimaryActionButton(QStringLiteral("Télécharger"), &dialog);
    download->move(0, 40);
    auto *fallback = new QPushButton(QStringLiteral("Défaut"), &dialog);
    fallback->move(0, 90);
    fallback->setDefault(true);
    auto *field = new QLineEdit(&dialog);
    field->move(0, 130);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy laterClicks(later, &QAbstractButton::clicked);
    QSignalSpy downloadClicks(download, &QAbstractButton::clicked);
    QSignalSpy fallbackClicks(fallback, &QAbstractButton::clicked);

    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(later), static_cast<QAbstractButton *>(download)}) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyPress(button, Qt::Key_Return);
        for (int i = 0; i < 10; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(button, &repeat);
        }
        QTest::keyRelease(button, Qt::Key_Return);
    }
    EXPECT_EQ(laterClicks.count(), 1);
    EXPECT_EQ(downloadClicks.count(), 1);
    EXPECT_EQ(fallbackClicks.count(), 0);

    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(fallbackClicks.count(), 1);
    EXPECT_EQ(laterClicks.count(), 1);
}

// A window the keyboard left for another (a sheet whose controls the ring then went through) gets its
// focus back with the look it had when it was left: the ring if the keyboard had put it there, none if
// a click had.
TEST_F(FocusAccessibility, FocusComingBackWithItsWindowKeepsTheRingItHadThere)
{
    struct Case {
        const char *name;
        Qt::FocusReason reached;
        bool ringAfter;
    };
    const Case cases[] = {{"reached with Tab", Qt::TabFocusReason, true},
                          {"reached with a click", Qt::MouseFocusReason, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        stage.host.setFocus(Qt::OtherFocusReason);
        stage.capsule->setFocus(c.reached);
        ASSERT_EQ(QVFocusRing::shows(stage.capsule), c.ringAfter);

        QDialog sheet(&stage.host);
        auto *cancel = new CapsuleButton(QStringLiteral("Annuler"),
                                         CapsuleButton::action(QString(), 8, 9, 8, 5, 0.8), &sheet);
        auto *save = new PrimaryActionButton(QStringLiteral("Enregistrer"), &sheet);
        save->move(0, 40);
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        // The ring goes through both of the sheet's buttons, then a key closes it.
        cancel->setFocus(Qt::TabFocusReason);
        save->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QVFocusRing::shows(save));
        QTest::keyClick(save, Qt::Key_Escape);
        sheet.hide();

        QApplication::setActiveWindow(&stage.host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&stage.host));
        ASSERT_TRUE(QTest::qWaitFor([&] { return stage.capsule->hasFocus(); }, 2000));
        EXPECT_EQ(QVFocusRing::shows(stage.capsule), c.ringAfter);
    }
}

// Measures as a speech engine reads them right: units in words, the minus said, a hardware address not
// taken for a time; the rest of the text as it was.
TEST(SpokenMeasures, UnitsInWordsTheMinusSaidAndAnAddressNotATime)
{
    const QString nbsp(QChar(0x00A0));
    const struct {
        QString shown;
        const char *spoken;
    } cases[] = {
        {"0,250" + nbsp + "€ / kWh", "0,250 euro par kilowattheure"},
        {"2,500" + nbsp + "€ / kWh", "2,500 euros par kilowattheure"},
        {"Actif 12 W", "Actif 12 watts"},
        {"veille 0,5 W", "veille 0,5 watt"},
        {"1" + nbsp + "250 kWh par an", "1\u00a0250 kilowattheures par an"},
        {"12,40" + nbsp + "€", "12,40 euros"},
        {"Excellent · -45 dBm · 5 GHz · canal 36", "Excellent · moins 45 dBm · 5 GHz · canal 36"},
        {"Bon · \u2212"
         "60 dBm",
         "Bon · moins 60 dBm"},
        {"10:01:4F:AA:0B:C2", "10 01 4F AA 0B C2"},
        {"Wi-Fi 2,4 GHz", "Wi-Fi 2,4 GHz"},
        {"Prix du kWh", "Prix du kWh"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QVAccessible::spokenMeasures(c.shown), QString::fromUtf8(c.spoken))
            << c.shown.toStdString();
}

// A ring drawn above its owner's children leaves with the focus when the owner's window loses it to
// another window, and comes back with it: the layer that draws it is hidden and shown again, so no
// ring stays on screen for a widget without focus, and none is missing when focus returns.
TEST_F(FocusAccessibility, RingAboveChildrenFollowsFocusAcrossWindows)
{
    QWidget window;
    auto *owner = new QPushButton(QStringLiteral("Marque"), &window);
    auto *other = new QPushButton(QStringLiteral("Autre"), &window);
    other->move(0, 60);
    QVFocusRing::paintAboveChildren(owner, 10);
    window.resize(200, 120);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *layer = nullptr;
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->testAttribute(Qt::WA_TransparentForMouseEvents))
            layer = child;
    ASSERT_NE(layer, nullptr);

    other->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(owner->hasFocus());
    ASSERT_TRUE(QVFocusRing::shows(owner));
    EXPECT_TRUE(layer->isVisible());

    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_FALSE(QVFocusRing::shows(owner));
    EXPECT_FALSE(layer->isVisible()) << "the ring stays drawn for a widget whose window lost focus";

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(owner->hasFocus());
    EXPECT_TRUE(QVFocusRing::shows(owner));
    EXPECT_TRUE(layer->isVisible()) << "the ring does not come back with the focus";
}
