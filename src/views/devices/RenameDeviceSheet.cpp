#include "views/devices/RenameDeviceSheet.h"

#include "design/QVAccessible.h"

#include "design/BrandBadge.h"
#include "design/ControlFrame.h"
#include "design/GlassButtons.h"
#include "design/QVAppearance.h"
#include "design/QVFocusOwner.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVKeyPress.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTextFieldFocuser.h"
#include "design/QVTheme.h"
#include "design/QVTypedField.h"
#include "model/SafeText.h"
#include "views/devices/DetailWidgets.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Weight = QVFonts::Weight;
using Design = QVFonts::Design;

constexpr double fieldRadius = 9;
constexpr double fieldLine = 0.9;

QFont rounded(double size, Weight weight)
{
    return QVFonts::font(size, weight, Design::rounded);
}

QVLabel *label(const QString &text, const QFont &font, const QVColor &colour, const QString &objectName)
{
    auto *l = new QVLabel(text);
    l->setFont(font);
    l->setForeground(colour);
    l->setObjectName(objectName);
    return l;
}

} // namespace

RenameDeviceSheet::RenameDeviceSheet(const Device &device, const std::optional<QString> &currentCustomName,
                                     SaveHandler onSave, QWidget *host, bool namesKept)
    : QDialog(host), m_device(device), m_onSave(std::move(onSave))
{
    QVFocusOwner::instance().rememberReturn(this);
    setObjectName(QStringLiteral("renameDeviceSheet"));
    setWindowTitle(QStringLiteral("Renommer l'appareil"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setPalette(QVTheme::palette(QVAppearance::schemeOf(host)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(15);

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new BrandBadge(BrandCatalog::brand(device), device.category, 32));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(QStringLiteral("Renommer l'appareil"), rounded(15, Weight::bold),
                            QVTheme::textPrimary, QStringLiteral("renameTitle")));
    titles->addWidget(label(device.host.macAddress.value_or(device.host.ipAddress),
                            QVFonts::font(9, Weight::medium, Design::monospaced), QVTheme::textTertiary,
                            QStringLiteral("renameAddress")));
    header->addLayout(titles);
    header->addStretch(1);
    auto *close = new GlassIconButton(QStringLiteral("xmark"));
    close->setObjectName(QStringLiteral("renameCloseButton"));
    close->setAccessibleName(QStringLiteral("Fermer"));
    connect(close, &QAbstractButton::clicked, this, &RenameDeviceSheet::reject);
    header->addWidget(close);
    column->addLayout(header);

    // Name section.
    auto *nameSection = new QVBoxLayout;
    nameSection->setSpacing(6);
    auto *caption = label(QStringLiteral("Nom affiché"), rounded(8, Weight::bold), QVTheme::textTertiary,
                          QStringLiteral("renameCaption"));
    nameSection->addWidget(caption);
    // The well's rim turns cyan once the sheet is focused.
    m_fieldFrame = new ControlFrame(ControlFrame::field(fieldRadius, fieldLine));
    m_fieldFrame->setFixedHeight(34);
    auto *fieldLayout = new QHBoxLayout(m_fieldFrame);
    fieldLayout->setContentsMargins(10, 0, 10, 0);
    m_focuser = new QVTextFieldFocuser(m_fieldFrame);
    const QString stored = currentCustomName.value_or(QString());
    const Limited opening = limitedText(stored, int(stored.size()));
    m_field = new QVTypedField(opening.text);
    m_openedFilled = !m_field->text().isEmpty();
    m_field->setObjectName(QStringLiteral("renameField"));
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_TranslucentBackground);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_field->setFont(rounded(12.5, Weight::medium));
    m_field->setPlaceholderText(text::isolatedName(text::Outside(device.detectedName())).text());
    qvForeground(m_field, QVTheme::textPrimary);
    // The caption names the field. A buddy alone would not do: Qt reads a buddy's text only from a
    // sibling, and the field sits inside its well.
    caption->setBuddy(m_field);
    m_field->setAccessibleName(caption->text());
    // Qt would read the placeholder, isolated as drawn, as the field's description.
    m_field->setAccessibleDescription(QVAccessible::spoken(m_field->placeholderText()));
    fieldLayout->addWidget(m_field);
    // The well shows the keyboard's ring around it while the field inside has the focus.
    QVFocusRing::follow(m_fieldFrame, m_field);
    QVFocusRing::paintAboveChildren(m_fieldFrame, fieldRadius);
    nameSection->addWidget(m_fieldFrame);
    // Built by concatenation: the detected name is outside text, shown isolated and cut to two lines'
    // width (a long unbroken name would otherwise run out of the wrapping label).
    const QFont hintFont = rounded(8.4, Weight::regular);
    auto *hint = label(QStringLiteral("Laissez vide pour revenir au nom détecté : « ") +
                           QVPlainText::fittedName(text::Outside(device.detectedName()),
                                                   QFontMetricsF(hintFont), 330, Qt::ElideMiddle)
                               .text() +
                           QStringLiteral(" »."),
                       hintFont, QVTheme::textTertiary, QStringLiteral("renameHint"));
    // A screen reader gets the whole name as shown, not the cut that only the width asks for.
    hint->setAccessibleName(QStringLiteral("Laissez vide pour revenir au nom détecté : « ") +
                            text::shownOnOneLine(text::Outside(device.detectedName())).text() +
                            QStringLiteral(" »."));
    hint->setWordWrap(true);
    nameSection->addWidget(hint);
    auto *notice =
        label(QStringLiteral("Un nom compte au plus 64 caractères : ce qui dépassait n'a pas été ajouté."),
              hintFont, QVTheme::amber, QStringLiteral("renameLimitNotice"));
    notice->setWordWrap(true);
    notice->setVisible(opening.cut);
    m_limitNotice = notice;
    nameSection->addWidget(notice);
    column->addLayout(nameSection);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (currentCustomName) {
        auto *automatic = new TextButton(QStringLiteral("Nom automatique"), rounded(9, Weight::medium),
                                         QVTheme::textTertiary);
        automatic->setObjectName(QStringLiteral("renameAutomaticButton"));
        connect(automatic, &QAbstractButton::clicked, this, [this] {
            m_field->clear();
            save();
        });
        buttons->addWidget(automatic, 0, Qt::AlignVCenter);
    }
    buttons->addStretch(1);
    auto *cancel =
        new TextButton(QStringLiteral("Annuler"), rounded(10, Weight::medium), QVTheme::textSecondary);
    cancel->setObjectName(QStringLiteral("renameCancelButton"));
    connect(cancel, &QAbstractButton::clicked, this, &RenameDeviceSheet::reject);
    buttons->addWidget(cancel, 0, Qt::AlignVCenter);
    auto *saveButton = new PrimaryActionButton(QStringLiteral("Enregistrer"));
    saveButton->setObjectName(QStringLiteral("renameSaveButton"));
    saveButton->setStyle(PrimaryActionButton::Style{false, QVTheme::cyan, std::nullopt});
    saveButton->setSymbol(QStringLiteral("checkmark"), 8);
    connect(saveButton, &QAbstractButton::clicked, this, &RenameDeviceSheet::save);
    buttons->addWidget(saveButton, 0, Qt::AlignVCenter);
    column->addLayout(buttons);

    // Information row.
    auto *info = new QHBoxLayout;
    info->setSpacing(5);
    const QFont infoFont = rounded(8.2, Weight::regular);
    auto *lock =
        new PaintedBox(QFontMetricsF(infoFont).height(), [](QPainter &p, const QRectF &r, QVColorScheme s) {
            QVSymbols::draw(p, r, QStringLiteral("lock.shield"), 8, QVTheme::textTertiary.resolve(s),
                            Qt::AlignTop | Qt::AlignHCenter);
        });
    lock->setFixedWidth(int(std::ceil(QVSymbols::sizeFor(8).width())));
    info->addWidget(lock, 0, Qt::AlignTop);
    auto *infoText =
        label(QStringLiteral("Le nom reste sur cet ordinateur et suit l'appareil grâce à son adresse MAC."),
              infoFont, QVTheme::textTertiary, QStringLiteral("renameInfo"));
    infoText->setWordWrap(true);
    info->addWidget(infoText, 1);
    column->addLayout(info);
    if (!namesKept) {
        auto *notKept =
            label(QStringLiteral("Les préférences ne peuvent pas être enregistrées : ce nom vaut jusqu'à "
                                 "la fermeture d'Ombrevalte."),
                  infoFont, QVTheme::amber, QStringLiteral("renameNotKept"));
        notKept->setWordWrap(true);
        column->addWidget(notKept);
    }

    // Return in the field saves; the field's Return press goes no further, so it acts once, and a
    // held Return's repeats never reach it.
    connect(m_field, &QLineEdit::returnPressed, this, &RenameDeviceSheet::save);
    // Typing, pasting and dropping all end in `textEdited`: a name longer than the limit is cut there,
    // and the sheet says so.
    connect(m_field, &QLineEdit::textEdited, this, &RenameDeviceSheet::keepToLimit);
    m_field->installEventFilter(this);
    QVRepeatGuard::install(m_field);

    // 370 wide; the height follows the content, wrapped lines included.
    const int height = heightForWidth(370);
    setFixedSize(370, height > 0 ? height : sizeHint().height());
}

QString RenameDeviceSheet::text() const
{
    return m_field->typedText();
}

std::optional<QString> RenameDeviceSheet::nameToSave(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

RenameDeviceSheet::Limited RenameDeviceSheet::limitedText(const QString &text, int cursor)
{
    if (text.size() <= nameLimit)
        return {text, cursor, false};
    cursor = std::clamp(cursor, 0, int(text.size()));
    const QString after = text.mid(cursor).left(nameLimit);
    int keep = std::min(cursor, nameLimit - int(after.size()));
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return {text.left(keep) + after, keep, true};
}

void RenameDeviceSheet::keepToLimit()
{
    const Limited limited = limitedText(m_field->typedText(), m_field->cursorPosition());
    if (!limited.cut)
        return;
    m_field->setTypedText(limited.text);
    m_field->setCursorPosition(limited.cursor);
    if (m_limitNotice->isHidden()) {
        m_limitNotice->show();
        const int height = heightForWidth(width());
        setFixedSize(width(), height > 0 ? height : sizeHint().height());
    }
}

void RenameDeviceSheet::save()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_onSave)
        m_onSave(m_device, nameToSave(m_field->typedText()));
    QDialog::accept();
}

void RenameDeviceSheet::reject()
{
    if (m_finished)
        return;
    m_finished = true;
    QDialog::reject();
}

void RenameDeviceSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_focused) {
        m_focused = true;
        m_fieldFrame->setStyle(ControlFrame::field(fieldRadius, fieldLine, true));
    }
    m_focuser->setActive(true);
}

void RenameDeviceSheet::keyPressEvent(QKeyEvent *event)
{
    // Return presses the focused button ("Annuler" cancels), and saves while none has the focus.
    if (qvkeypress::handleReturn(event, this, [this] { save(); }))
        return;
    if (event->key() == Qt::Key_Escape && event->isAutoRepeat())
        return;
    QDialog::keyPressEvent(event); // Escape rejects
}

void RenameDeviceSheet::done(int result)
{
    QDialog::done(result);
    // The keyboard goes back where it was when the sheet opened, not to the first control of the
    // window beneath; the window gives it to that control as soon as it is active again. Once more
    // after the events now pending: a saved name may rebuild the panel that opened the sheet, and
    // then the control that took the place of the one that had the focus, under its name, gets it.
    QVFocusOwner::instance().giveBack(this, {Qt::OtherFocusReason, true, true});
}

bool RenameDeviceSheet::eventFilter(QObject *watched, QEvent *event)
{
    // A field that opened empty holds only what was typed here: Escape clears that first and the next
    // one cancels. A field that opened with the stored name cancels at once, so that Escape can never
    // empty it and leave a Return to delete the name.
    if (watched == m_field && event->type() == QEvent::KeyPress && !m_openedFilled) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !m_field->text().isEmpty()) {
            m_field->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RenameDeviceSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const QRectF r(rect());
    // An opaque body first (a window cannot be see-through everywhere), the glass look over it.
    painter.fillRect(r, QVTheme::backgroundDeep.resolve(scheme));
    QPainterPath shape;
    shape.addRect(r);
    QVPaint::glassMaterial(painter, shape, false, scheme);
}
