#include "views/main/SettingsPopover.h"

#include "design/QVAccessible.h"
#include "design/QVFocusRing.h"

#include "BuildInfo.h"
#include "design/Formatters.h"
#include "design/HairlineDivider.h"
#include "design/QVClock.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "state/RadarViewModel.h"
#include "state/Services.h"
#include "views/main/PopoverParts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// The tariff's slider, drawn by the style, with the keyboard-focus ring of the painted controls around it.
// A class of its own for screen readers too: it reads its value as the price shown, where Qt's slider
// would read the position.
class RingedSlider : public QSlider {
    Q_OBJECT
public:
    explicit RingedSlider(const QString &shownValue, QWidget *parent) : QSlider(Qt::Horizontal, parent)
    {
        // Before anything makes Qt build the interface (Qt keeps the first one it builds).
        QVAccessible::setValueText(this, shownValue);
        setFocusPolicy(Qt::StrongFocus);
        QVFocusRing::follow(this);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QSlider::paintEvent(event);
        QPainter painter(this);
        QVFocusRing::paintIfShown(painter, this, QRectF(rect()), -1);
    }
};

constexpr QVColor selectedChipInk = QVColor::adaptive(0x06131B, 0x06131B, 1, 1);
constexpr QVColor selectedPresetInk = QVColor::adaptive(0x000000, 0x000000, 0.78, 0.78);

// The tariff slider's press on its track: the knob jumps to the pointer and follows the drag that
// goes on from there, as on the desktop's own sliders, instead of moving one page towards it and
// ignoring the drag. The track leaves room at its ends for the focus ring around the slider: over the
// track's dark edge and accent fill, neither of the ring's bands would stand out.
class TrackJumpStyle : public QProxyStyle {
public:
    static constexpr int ringRoom = int(QVFocusRing::width + QVFocusRing::innerWidth);

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const std::optional<QStyleOptionSlider> inset = insetSlider(control, option);
        QProxyStyle::drawComplexControl(control, inset ? &*inset : option, painter, widget);
    }
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        const std::optional<QStyleOptionSlider> inset = insetSlider(control, option);
        return QProxyStyle::subControlRect(control, inset ? &*inset : option, sub, widget);
    }
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     const QPoint &point, const QWidget *widget) const override
    {
        const std::optional<QStyleOptionSlider> inset = insetSlider(control, option);
        return QProxyStyle::hitTestComplexControl(control, inset ? &*inset : option, point, widget);
    }

private:
    static std::optional<QStyleOptionSlider> insetSlider(ComplexControl control,
                                                         const QStyleOptionComplex *option)
    {
        const auto *slider =
            control == CC_Slider ? qstyleoption_cast<const QStyleOptionSlider *>(option) : nullptr;
        if (!slider)
            return std::nullopt;
        QStyleOptionSlider inset = *slider;
        inset.rect.adjust(ringRoom, 0, -ringRoom, 0);
        return inset;
    }
};

struct AppearanceChoice {
    AppAppearance value;
    const char *label;
    const char *symbol;
};

const AppearanceChoice appearanceChoices[] = {
    {AppAppearance::system, "Système", "circle.lefthalf.fill"},
    {AppAppearance::light, "Jour", "sun.max.fill"},
    {AppAppearance::dark, "Nuit", "moon.stars.fill"},
};

struct Preset {
    const char *label;
    double value;
};

const Preset presets[] = {{"0,20 €", 0.20}, {"0,25 €", 0.25}, {"0,30 €", 0.30}};

CapsuleButton::Style appearanceChipStyle(const char *symbol, bool selected)
{
    CapsuleButton::Style style;
    style.symbol = QString::fromUtf8(symbol);
    style.symbolSize = 8.5;
    style.textSize = 9;
    style.textWeight = QVFonts::Weight::semibold;
    style.spacing = 4;
    style.paddingH = 4;
    style.paddingV = 6;
    style.foreground = selected ? selectedChipInk : QVTheme::textSecondary;
    style.fill = selected ? QVTheme::cyan.withOpacity(0.92) : QVTheme::controlFill;
    style.stroke = selected ? QVTheme::surface(0.35, 1) : QVTheme::controlStroke;
    style.strokeWidth = 0.8;
    return style;
}

CapsuleButton::Style presetStyle(bool selected)
{
    CapsuleButton::Style style;
    style.textSize = 8.5;
    style.textWeight = QVFonts::Weight::medium;
    style.paddingH = 7;
    style.paddingV = 3.5;
    style.foreground = selected ? selectedPresetInk : QVTheme::textSecondary;
    style.fill = selected ? QVTheme::cyan.withOpacity(0.85) : QVTheme::controlFill;
    return style;
}

// A section: a vertical stack with the given spacing.
QVBoxLayout *section(QWidget *widget, int spacing)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout *titleRow(QWidget *parent, const QString &symbol, const QVColor &symbolColour,
                      const QString &title)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(5);
    row->addWidget(new SectionLabel(title, symbol, SectionLabel::title(symbolColour), parent));
    return row;
}

} // namespace

SettingsPopover::SettingsPopover(RadarViewModel &viewModel, UpdateService &updates, Links links,
                                 QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_updates(updates), m_links(std::move(links))
{
    setObjectName(QStringLiteral("settingsPopover"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(popoverWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(buildHeader());
    column->addWidget(new HairlineDivider(this));
    column->addWidget(buildAppearance());
    column->addWidget(new HairlineDivider(this));
    column->addWidget(buildTariff());
    column->addWidget(new HairlineDivider(this));
    column->addWidget(buildDemonstration());
    column->addWidget(new HairlineDivider(this));
    column->addWidget(buildUpdates());
    column->addWidget(new HairlineDivider(this));
    column->addWidget(buildFooter());

    connect(&m_viewModel, &RadarViewModel::changed, this, &SettingsPopover::refresh);
    connect(&m_updates, &UpdateService::outcomeChanged, this, &SettingsPopover::refreshUpdates);
    refresh();
    refreshUpdates();
}

QString SettingsPopover::appearanceDescription(AppAppearance appearance)
{
    switch (appearance) {
    case AppAppearance::light:
        return QStringLiteral("Mode jour");
    case AppAppearance::dark:
        return QStringLiteral("Mode nuit");
    case AppAppearance::system:
        break;
    }
    return QStringLiteral("Automatique (réglage du système)");
}

QString SettingsPopover::tariffText(double tariff)
{
    return Formatters::euro(tariff, 3) + QStringLiteral(" / kWh");
}

bool SettingsPopover::isPresetSelected(double tariff, double preset)
{
    return std::abs(tariff - preset) < 0.001;
}

int SettingsPopover::sliderPosition(double tariff)
{
    if (!std::isfinite(tariff))
        return tariff > 0 ? sliderMaximum : sliderMinimum;
    return int(std::clamp(std::lround(tariff / sliderStep), long(sliderMinimum), long(sliderMaximum)));
}

QWidget *SettingsPopover::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("slider.horizontal.3"), 11, QVTheme::cyan, 28,
                                  QVTheme::cyan.withOpacity(0.12), header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(
        popover::text(QStringLiteral("Réglages"), 14, QVFonts::Weight::bold, QVTheme::textPrimary, header));
    auto *version =
        popover::text(QStringLiteral("Ombrevalte ") + QString::fromUtf8(ombrevalte::buildinfo::version), 8.5,
                      QVFonts::Weight::regular, QVTheme::textTertiary, header);
    version->setObjectName(QStringLiteral("settingsVersion"));
    titles->addWidget(version);
    row->addLayout(titles);
    row->addStretch(1);
    return header;
}

QWidget *SettingsPopover::buildAppearance()
{
    auto *box = new QWidget(this);
    auto *layout = section(box, 8);
    auto *title =
        titleRow(box, QStringLiteral("circle.lefthalf.fill"), QVTheme::violet, QStringLiteral("Apparence"));
    title->addStretch(1);
    m_appearanceDescription =
        popover::text(QString(), 8.2, QVFonts::Weight::regular, QVTheme::textTertiary, box);
    m_appearanceDescription->setObjectName(QStringLiteral("appearanceDescription"));
    title->addWidget(m_appearanceDescription);
    layout->addLayout(title);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(5);
    for (const AppearanceChoice &choice : appearanceChoices) {
        auto *chip = new CapsuleButton(QString::fromUtf8(choice.label),
                                       appearanceChipStyle(choice.symbol, false), box);
        chip->setObjectName(QStringLiteral("appearanceChip-") + appearance::rawValue(choice.value));
        chip->setToolTip(appearanceDescription(choice.value));
        QVAccessible::describe(chip, QAccessible::RadioButton, QString::fromUtf8(choice.label));
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chips->addWidget(chip, 1);
        m_appearanceChips.append({choice.value, chip});
        connect(chip, &QAbstractButton::clicked, this, [this, value = choice.value] {
            const QVTransaction animated(QVAnimation::easeInOut(0.2));
            m_viewModel.setAppearance(value);
        });
    }
    layout->addLayout(chips);
    return box;
}

QWidget *SettingsPopover::buildTariff()
{
    auto *box = new QWidget(this);
    auto *layout = section(box, 9);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new SectionLabel(QStringLiteral("Prix du kWh"), QString(),
                                        SectionLabel::title(QVTheme::textSecondary), box));
    heading->addStretch(1);
    m_tariff = popover::text(QString(), 11, QVFonts::Weight::bold, QVTheme::cyan, box);
    m_tariff->setObjectName(QStringLiteral("tariffText"));
    heading->addWidget(m_tariff);
    layout->addLayout(heading);

    m_slider = new RingedSlider(QVAccessible::spokenMeasures(tariffText(m_viewModel.tariffPerKWh())), box);
    m_slider->setObjectName(QStringLiteral("tariffSlider"));
    m_slider->setRange(sliderMinimum, sliderMaximum);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(10);
    m_slider->setAccessibleName(QStringLiteral("Prix du kWh"));
    qvTint(m_slider, QVTheme::cyan);
    auto *jump = new TrackJumpStyle;
    jump->setParent(m_slider);
    m_slider->setStyle(jump);
    layout->addWidget(m_slider);
    // Only a user's move writes: the popover's own updates of the slider run with its signals blocked,
    // so a stored tariff outside the slider's range is never replaced by the clamped position.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int position) { m_viewModel.setTariffPerKWh(position / 200.0); });

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    for (const Preset &preset : presets) {
        auto *chip = new CapsuleButton(QString::fromUtf8(preset.label), presetStyle(false), box);
        chip->setObjectName(QStringLiteral("tariffPreset-") + QString::number(preset.value, 'f', 2));
        QVAccessible::describe(chip, QAccessible::RadioButton,
                               QString::fromUtf8(preset.label) + QStringLiteral(" / kWh"));
        row->addWidget(chip);
        m_presets.append({preset.value, chip});
        connect(chip, &QAbstractButton::clicked, this,
                [this, value = preset.value] { m_viewModel.setTariffPerKWh(value); });
    }
    row->addStretch(1);
    auto *reset =
        new CapsuleButton(QStringLiteral("Défaut"),
                          popover::plainText(8.5, QVFonts::Weight::medium, QVTheme::textTertiary), box);
    reset->setObjectName(QStringLiteral("defaultTariffButton"));
    row->addWidget(reset);
    connect(reset, &QAbstractButton::clicked, this,
            [this] { m_viewModel.setTariffPerKWh(RadarViewModel::defaultTariff); });
    layout->addLayout(row);
    // Said where the change is made: a tariff or appearance that cannot be written holds for this session
    // only.
    m_notKept = popover::text(
        QStringLiteral("Les préférences ne peuvent pas être enregistrées : l'apparence et le prix "
                       "choisis valent jusqu'à la fermeture d'Ombrevalte."),
        8.5, QVFonts::Weight::medium, QVTheme::amber, box);
    m_notKept->setObjectName(QStringLiteral("preferencesNotKept"));
    m_notKept->setWordWrap(true);
    m_notKept->setVisible(!m_viewModel.preferencesKept());
    layout->addWidget(m_notKept);
    return box;
}

QWidget *SettingsPopover::buildDemonstration()
{
    auto *box = new QWidget(this);
    auto *layout = section(box, 7);
    auto *title = titleRow(box, QStringLiteral("sparkles"), QVTheme::violet, QStringLiteral("Aperçu"));
    title->addStretch(1);
    layout->addLayout(title);
    auto *text = popover::text(
        QStringLiteral("Dix appareils synthétiques pour découvrir l'interface sans lancer de scan."), 9,
        QVFonts::Weight::regular, QVTheme::textTertiary, box);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_demo = new CapsuleButton(QString(),
                               popover::capsuleAction(QStringLiteral("play.circle"), 9, 10, 10, 6, 0.8), box);
    m_demo->setObjectName(QStringLiteral("demoButton"));
    layout->addWidget(m_demo, 0, Qt::AlignLeft);
    connect(m_demo, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel.isDemo())
            m_viewModel.exitDemo();
        else
            m_viewModel.loadDemo();
    });
    return box;
}

QWidget *SettingsPopover::buildUpdates()
{
    auto *box = new QWidget(this);
    auto *layout = section(box, 7);
    auto *title = titleRow(box, QStringLiteral("arrow.triangle.2.circlepath"), QVTheme::cyan,
                           QStringLiteral("Mise à jour"));
    title->addStretch(1);
    m_updateSpinner = new ActivitySpinner(9, QVTheme::textTertiary, box);
    m_updateSpinner->setObjectName(QStringLiteral("updateSpinner"));
    title->addWidget(m_updateSpinner);
    layout->addLayout(title);

    m_statusLine = popover::text(QString(), 9, QVFonts::Weight::regular, QVTheme::textTertiary, box);
    m_statusLine->setObjectName(QStringLiteral("updateStatusLine"));
    m_statusLine->setWordWrap(true);
    layout->addWidget(m_statusLine);
    m_feedLine =
        new FittingLabel(QString(), QVFonts::font(7.6, QVFonts::Weight::medium, QVFonts::Design::rounded),
                         QVTheme::textTertiary.withOpacity(0.8), box, Qt::ElideMiddle);
    m_feedLine->setObjectName(QStringLiteral("updateFeedLine"));
    layout->addWidget(m_feedLine);

    m_check =
        new CapsuleButton(QStringLiteral("Vérifier maintenant"),
                          popover::capsuleAction(QStringLiteral("magnifyingglass"), 9, 10, 10, 6, 0.8), box);
    m_check->setObjectName(QStringLiteral("checkUpdatesButton"));
    m_check->setToolTip(QStringLiteral("Interroge le fichier de version du site de Orvandel Pradeck"));
    layout->addWidget(m_check, 0, Qt::AlignLeft);
    connect(m_check, &QAbstractButton::clicked, this, [this] { m_updates.checkManually(); });

    auto *privacy = new QHBoxLayout;
    privacy->setSpacing(5);
    privacy->addWidget(new SymbolView(QStringLiteral("lock.shield"), 8, QVTheme::textTertiary, box), 0,
                       Qt::AlignTop);
    auto *note = popover::text(
        QStringLiteral("Scan limité au sous-réseau local. La vérification de mise à jour est une "
                       "requête HTTP vers le site de l'éditeur : elle ne transmet que le nom du "
                       "logiciel et sa version."),
        8.2, QVFonts::Weight::regular, QVTheme::textTertiary, box);
    note->setWordWrap(true);
    privacy->addWidget(note, 1);
    layout->addLayout(privacy);
    return box;
}

QWidget *SettingsPopover::buildFooter()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *help = new CapsuleButton(QStringLiteral("Aide & FAQ"),
                                   popover::capsuleAction(QStringLiteral("book"), 7.5, 8.4, 7, 4, 0.7), box);
    help->setObjectName(QStringLiteral("helpLink"));
    auto *about =
        new CapsuleButton(QStringLiteral("À propos"),
                          popover::capsuleAction(QStringLiteral("info.circle"), 7.5, 8.4, 7, 4, 0.7), box);
    about->setObjectName(QStringLiteral("aboutLink"));
    row->addWidget(help);
    row->addWidget(about);
    row->addStretch(1);
    row->addWidget(popover::text(QStringLiteral("Créé par Orvandel Pradeck"), 7.4, QVFonts::Weight::medium,
                                 QVTheme::textTertiary, box));
    connect(help, &QAbstractButton::clicked, this, [this] { follow(m_links.showHelp); });
    connect(about, &QAbstractButton::clicked, this, [this] { follow(m_links.showAbout); });
    return box;
}

void SettingsPopover::follow(const std::function<void()> &open)
{
    // The window opens once the popover is gone: its frame deletes itself once closed, after the
    // popup has let the mouse and keyboard go. The application object carries the opening.
    QWidget *frame = window();
    if (open && frame != this)
        connect(frame, &QObject::destroyed, QCoreApplication::instance(), open);
    else if (open)
        QMetaObject::invokeMethod(QCoreApplication::instance(), open, Qt::QueuedConnection);
    if (frame != this)
        frame->close();
    else
        hide();
}

void SettingsPopover::refresh()
{
    const AppAppearance appearance = m_viewModel.appearance();
    m_appearanceDescription->setText(appearanceDescription(appearance));
    for (const auto &[value, chip] : m_appearanceChips) {
        const auto &choice =
            *std::find_if(std::begin(appearanceChoices), std::end(appearanceChoices),
                          [value = value](const AppearanceChoice &c) { return c.value == value; });
        chip->setStyle(appearanceChipStyle(choice.symbol, value == appearance));
        chip->setChecked(false);
        QVAccessible::setChecked(chip, value == appearance);
    }

    const double tariff = m_viewModel.tariffPerKWh();
    m_tariff->setText(tariffText(tariff));
    QVAccessible::setValueText(m_slider, QVAccessible::spokenMeasures(tariffText(tariff)));
    {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(sliderPosition(tariff));
    }
    for (const auto &[value, chip] : m_presets) {
        chip->setStyle(presetStyle(isPresetSelected(tariff, value)));
        QVAccessible::setChecked(chip, isPresetSelected(tariff, value));
    }
    if (const bool kept = m_viewModel.preferencesKept(); m_notKept->isHidden() != kept) {
        m_notKept->setVisible(!kept);
        if (QWidget *frame = window(); frame != this && frame->isVisible())
            frame->adjustSize();
    }

    const bool demo = m_viewModel.isDemo();
    CapsuleButton::Style demoStyle = popover::capsuleAction(
        demo ? QStringLiteral("xmark.circle") : QStringLiteral("play.circle"), 9, 10, 10, 6, 0.8);
    demoStyle.foreground = demo ? QVTheme::coral : QVTheme::textSecondary;
    m_demo->setText(demo ? QStringLiteral("Quitter la démonstration")
                         : QStringLiteral("Charger la démonstration"));
    m_demo->setStyle(demoStyle);
}

void SettingsPopover::refreshUpdates()
{
    const bool checking = m_updates.isChecking();
    m_updateSpinner->setVisible(checking);
    m_statusLine->setText(m_updates.statusLine());
    m_feedLine->setText(m_updates.feedAddress().value_or(QStringLiteral("Canal indisponible")));
    m_check->setEnabled(!checking);
}

#include "SettingsPopover.moc"
