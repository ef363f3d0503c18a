// The settings popover over a view model with fake engines and a fake update service.
#include "AccessibilityAudit.h"
#include "HostileNames.h"
#include "ViewsGallery.h"
#include "state/fakes/Fakes.h"

#include "BuildInfo.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVTheme.h"
#include "updates/UpdateOutcome.h"
#include "views/main/PopoverFrame.h"
#include "views/main/PopoverParts.h"
#include "views/main/SettingsPopover.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PopoverUpdateService : public FakeUpdateService {
public:
    QString statusLine() const override { return line; }
    std::optional<QString> feedAddress() const override { return feed; }
    void set(bool isChecking, QString status)
    {
        checking = isChecking;
        line = std::move(status);
        emit outcomeChanged();
    }

    QString line = QStringLiteral("Jamais vérifié");
    std::optional<QString> feed =
        QStringLiteral("https://orvandelpradeck.fr/logiciels/Ombrevalte-version.json");
};

const QString nbsp = QString(QChar(0x00A0));

struct SettingsRig {
    ViewModelRig model;
    PopoverUpdateService updates;
    int helpOpened = 0;
    int aboutOpened = 0;

    explicit SettingsRig(std::optional<double> storedTariff = std::nullopt)
    {
        if (storedTariff)
            model.settings->setValue(RadarViewModel::tariffKey, *storedTariff);
        model.make();
    }
    RadarViewModel &vm() { return *model.viewModel; }
    std::unique_ptr<SettingsPopover> make()
    {
        auto popover = std::make_unique<SettingsPopover>(
            vm(), updates, SettingsPopover::Links{[this] { ++helpOpened; }, [this] { ++aboutOpened; }});
        popover->show();
        return popover;
    }
};

template <typename T> T *part(QWidget &root, const QString &name)
{
    T *found = root.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

QStringList selectedPresets(QWidget &popover)
{
    QStringList selected;
    for (auto *chip : popover.findChildren<CapsuleButton *>()) {
        if (chip->objectName().startsWith("tariffPreset-") && chip->style().fill != QVTheme::controlFill)
            selected << chip->text();
    }
    return selected;
}

TEST(SettingsPopover, AStoredTariffOutsideTheSliderReadsAsTheDefaultAndOpeningNeverOverwritesIt)
{
    // The settings set 0.05 … 0.60: a stored 0.75 was not set there, so the default shows, and only a
    // move of the user's writes over what is stored.
    SettingsRig rig(0.75);
    for (int opening = 0; opening < 2; ++opening) {
        auto popover = rig.make();
        EXPECT_EQ(part<QLabel>(*popover, "tariffText")->text(), "0,250" + nbsp + "€ / kWh");
        // The slider's value, as a screen reader gets it, is the price shown, in words.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(part<QSlider>(*popover, "tariffSlider"))
                      ->text(QAccessible::Value),
                  QStringLiteral("0,250 euro par kilowattheure"));
        EXPECT_EQ(selectedPresets(*popover).size(), 1);
        EXPECT_EQ(part<QSlider>(*popover, "tariffSlider")->value(), 50);
        EXPECT_DOUBLE_EQ(rig.vm().tariffPerKWh(), 0.25);
        EXPECT_DOUBLE_EQ(rig.model.settings->value(RadarViewModel::tariffKey).toDouble(), 0.75);
    }
    // A user's move of the slider does write, in steps of 0.005.
    auto popover = rig.make();
    auto *slider = part<QSlider>(*popover, "tariffSlider");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(rig.vm().tariffPerKWh(), 0.245);
    EXPECT_DOUBLE_EQ(rig.model.settings->value(RadarViewModel::tariffKey).toDouble(), 0.245);
}

// A press on the slider's track puts the knob under the pointer, and the drag that goes on from that
// press carries it along, writing the tariff all the way.
TEST(SettingsPopover, APressOnTheTrackJumpsToThePointerAndTheDragFollows)
{
    SettingsRig rig;
    auto popover = rig.make();
    auto *slider = part<QSlider>(*popover, "tariffSlider");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover.get()));
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The value whose knob is centred under x.
    auto under = [&](int x) {
        return QStyle::sliderValueFromPosition(slider->minimum(), slider->maximum(), x - handle.width() / 2,
                                               slider->width() - handle.width());
    };
    const int y = slider->height() / 2;
    const int pressAt = slider->width() * 4 / 5; // far right of the knob (0,25 € sits near a third)
    ASSERT_FALSE(handle.contains(pressAt, y));
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(pressAt, y));
    EXPECT_NEAR(slider->value(), under(pressAt), 1);
    EXPECT_NEAR(rig.vm().tariffPerKWh(), under(pressAt) / 200.0, 0.0051);
    for (const int x : {slider->width() / 2, slider->width() / 5}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), slider->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        EXPECT_NEAR(slider->value(), under(x), 1) << "dragged to " << x;
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() / 5, y));
    EXPECT_NEAR(slider->value(), under(slider->width() / 5), 1);
    EXPECT_DOUBLE_EQ(rig.vm().tariffPerKWh(), slider->value() / 200.0);
}

TEST(SettingsPopover, PresetsAndTariffTextFollowTheViewModel)
{
    struct Case {
        double tariff;
        const char *text;
        QStringList selected;
    };
    const Case cases[] = {
        {0.25, "0,250", {"0,25 €"}},   {0.249, "0,249", {}},       {0.251, "0,251", {}},
        {0.2504, "0,250", {"0,25 €"}}, {0.2, "0,200", {"0,20 €"}}, {0.05, "0,050", {}},
    };
    SettingsRig rig;
    auto popover = rig.make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tariff);
        rig.vm().setTariffPerKWh(c.tariff);
        EXPECT_EQ(part<QLabel>(*popover, "tariffText")->text(), QString::fromUtf8(c.text) + nbsp + "€ / kWh");
        EXPECT_EQ(selectedPresets(*popover), c.selected);
    }
    EXPECT_EQ(SettingsPopover::sliderPosition(0.01), SettingsPopover::sliderMinimum);
    EXPECT_EQ(SettingsPopover::sliderPosition(0.2504), 50);
}

TEST(SettingsPopover, SliderPresetsAndDefaultSetTheTariff)
{
    SettingsRig rig;
    auto popover = rig.make();
    auto *slider = part<QSlider>(*popover, "tariffSlider");
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd); // a user's page step: +0.05
    EXPECT_DOUBLE_EQ(rig.vm().tariffPerKWh(), 0.30);
    EXPECT_EQ(selectedPresets(*popover), QStringList{"0,30 €"});
    part<QAbstractButton>(*popover, "tariffPreset-0.20")->click();
    EXPECT_DOUBLE_EQ(rig.vm().tariffPerKWh(), 0.20);
    EXPECT_EQ(slider->value(), 40);
    part<QAbstractButton>(*popover, "defaultTariffButton")->click();
    EXPECT_DOUBLE_EQ(rig.vm().tariffPerKWh(), 0.25);
    EXPECT_EQ(selectedPresets(*popover), QStringList{"0,25 €"});
    EXPECT_DOUBLE_EQ(rig.model.settings->value(RadarViewModel::tariffKey).toDouble(), 0.25);
}

TEST(SettingsPopover, HeaderAppearanceAndDemonstration)
{
    SettingsRig rig;
    auto popover = rig.make();
    EXPECT_EQ(part<QLabel>(*popover, "settingsVersion")->text(),
              "Ombrevalte " + QString::fromUtf8(ombrevalte::buildinfo::version));
    EXPECT_EQ(part<QLabel>(*popover, "appearanceDescription")->text(), "Automatique (réglage du système)");
    auto *system = part<CapsuleButton>(*popover, "appearanceChip-system");
    auto *dark = part<CapsuleButton>(*popover, "appearanceChip-dark");
    EXPECT_EQ(system->style().fill, QVTheme::cyan.withOpacity(0.92));
    EXPECT_EQ(dark->toolTip(), "Mode nuit");

    QTest::mouseClick(dark, Qt::LeftButton, {}, dark->rect().center());
    EXPECT_EQ(rig.vm().appearance(), AppAppearance::dark);
    ASSERT_FALSE(rig.model.appearance->calls.empty());
    EXPECT_EQ(rig.model.appearance->calls.back(), std::make_pair(AppAppearance::dark, true));
    EXPECT_EQ(part<QLabel>(*popover, "appearanceDescription")->text(), "Mode nuit");
    EXPECT_EQ(dark->style().fill, QVTheme::cyan.withOpacity(0.92));
    EXPECT_EQ(system->style().fill, QVTheme::controlFill);

    auto *demo = part<CapsuleButton>(*popover, "demoButton");
    EXPECT_EQ(demo->text(), "Charger la démonstration");
    demo->click();
    EXPECT_TRUE(rig.vm().isDemo());
    EXPECT_EQ(demo->text(), "Quitter la démonstration");
    EXPECT_EQ(demo->style().foreground, QVTheme::coral);
    EXPECT_EQ(demo->style().symbol, "xmark.circle");
    rig.vm().exitDemo(); // from elsewhere (the menu): the button follows
    EXPECT_EQ(demo->text(), "Charger la démonstration");
}

TEST(SettingsPopover, UpdateSectionFollowsTheChecker)
{
    SettingsRig rig;
    auto popover = rig.make();
    auto *check = part<QAbstractButton>(*popover, "checkUpdatesButton");
    auto *spinner = part<QWidget>(*popover, "updateSpinner");
    EXPECT_EQ(part<QLabel>(*popover, "updateStatusLine")->text(), "Jamais vérifié");
    EXPECT_EQ(part<FittingLabel>(*popover, "updateFeedLine")->text(), *rig.updates.feed);
    EXPECT_FALSE(spinner->isVisible());
    check->click();
    EXPECT_EQ(rig.updates.manualChecks, 1);

    rig.updates.set(true, QStringLiteral("Vérification…"));
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(part<QLabel>(*popover, "updateStatusLine")->text(), "Vérification…");
    rig.updates.set(false, QStringLiteral("À jour · 16/12/2026 14:00"));
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(check->isEnabled());

    rig.updates.feed.reset();
    auto without = rig.make();
    EXPECT_EQ(part<FittingLabel>(*without, "updateFeedLine")->text(), "Canal indisponible");
    EXPECT_TRUE(part<QAbstractButton>(*without, "checkUpdatesButton")->isEnabled());
}

TEST(SettingsPopover, LinksCloseThePopoverThenOpenTheirWindow)
{
    SettingsRig rig;
    for (const char *link : {"helpLink", "aboutLink"}) {
        SCOPED_TRACE(link);
        QWidget anchor;
        anchor.resize(30, 30);
        anchor.show();
        QPointer<PopoverFrame> frame =
            new PopoverFrame(new SettingsPopover(rig.vm(), rig.updates,
                                                 {[&] { ++rig.helpOpened; }, [&] { ++rig.aboutOpened; }}),
                             &anchor);
        frame->popUnder(&anchor);
        const int before = rig.helpOpened + rig.aboutOpened;
        frame->findChild<QAbstractButton *>(link)->click();
        EXPECT_TRUE(frame.isNull() || !frame->isVisible());
        EXPECT_EQ(rig.helpOpened + rig.aboutOpened, before); // not at once
        EXPECT_TRUE(QTest::qWaitFor([&] { return rig.helpOpened + rig.aboutOpened == before + 1; }, 2000));
    }
    EXPECT_EQ(rig.helpOpened, 1);
    EXPECT_EQ(rig.aboutOpened, 1);
}

TEST(SettingsPopover, Gallery)
{
    QVClock::instance().freeze(QDateTime::fromSecsSinceEpoch(1'800'000'000));
    SettingsRig rig;
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::instance().setScheme(scheme);
        QWidget anchor;
        anchor.resize(30, 30);
        anchor.show();
        QPointer<PopoverFrame> frame =
            new PopoverFrame(new SettingsPopover(rig.vm(), rig.updates, {}), &anchor);
        frame->popUnder(&anchor);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        const QImage image = frame->grab().toImage();
        EXPECT_EQ(image.width(), SettingsPopover::popoverWidth);
        EXPECT_FALSE(viewsgallery::save(image, "settings-popover", scheme).isEmpty());
        frame->close();
    }
    // The demonstration running and a check under way.
    rig.vm().loadDemo();
    rig.updates.set(true, QStringLiteral("Vérification…"));
    rig.vm().setTariffPerKWh(0.75);
    QVAppearance::instance().setScheme(QVColorScheme::dark);
    QWidget anchor;
    anchor.show();
    QPointer<PopoverFrame> frame = new PopoverFrame(new SettingsPopover(rig.vm(), rig.updates, {}), &anchor);
    frame->popUnder(&anchor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_FALSE(viewsgallery::save(*frame, "settings-popover-demo-checking", QVColorScheme::dark).isEmpty());
    frame->close();
    QVAppearance::instance().setScheme(QVColorScheme::light);
    QVClock::instance().unfreeze();
}

} // namespace

// The popover opened by its button takes the focus, on its first control, under a name of its own; Escape
// closes it and gives the focus back to the button.
TEST(SettingsPopover, TakesTheFocusWhileOpenAndGivesItBackToItsButton)
{
    SettingsRig rig;
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Réglages"), &window);
    button->setAccessibleName(QStringLiteral("Réglages"));
    auto *other = new QPushButton(QStringLiteral("Autre"), &window);
    other->move(0, 40);
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus(Qt::OtherFocusReason);
    QPointer<PopoverFrame> frame = new PopoverFrame(new SettingsPopover(rig.vm(), rig.updates, {}), &window);
    QObject::connect(button, &QPushButton::clicked, frame, [&] { frame->popUnder(button); });
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame && frame->isVisible(); }));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(frame->isAncestorOf(focus)) << "the focus stayed on " << focus->objectName().toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(frame)->text(QAccessible::Name),
              QStringLiteral("Réglages"));
    QTest::keyClick(focus, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame || !frame->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }))
        << "the focus did not come back to the button";
}

// The update status names the version the file offers, whatever it holds: a screen reader gets every
// text of the popover as it is drawn.
TEST(SettingsPopover, ScreenReadersGetTheOfferedVersionAsDrawn)
{
    const QList<QString> names = hostile::names();
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(30).toUtf8().toHex(' ').toStdString());
        SettingsRig rig;
        ombrevalte::updates::UpdateOffer offer;
        offer.latestVersionText = name;
        rig.updates.line = ombrevalte::updates::UpdateOutcome::available(offer).shortLabel();
        auto popover = rig.make();
        QStringList problems = AccessibilityAudit::problems(popover.get());
        // Markup that is a version's own text is drawn as these characters, and read so.
        problems.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("balises : ")); });
        problems << AccessibilityAudit::namesNotSpokenAsDrawn(popover.get(), names);
        EXPECT_EQ(problems, QStringList());
    }
}
