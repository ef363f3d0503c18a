#include "design/QVAccessible.h"

#include "design/QVAnnouncer.h"
#include "design/QVItemList.h"
#include "design/QVModifiers.h"
#include "design/QVQuietEvents.h"
#include "design/QVSelectableRow.h"

#include <cmath>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFocusFrame>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRubberBand>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QWidget>

#include <optional>
#include <utility>

namespace {

// What a painted widget says of itself beyond what Qt knows, kept with the widget and gone with it.
class Traits : public QObject {
public:
    explicit Traits(QWidget *widget) : QObject(widget) {}

    std::optional<QAccessible::Role> role;
    bool decorative = false;
    std::optional<bool> checked;
    std::optional<bool> selected;
    std::optional<QString> value;
    std::function<void()> press;
};

const Traits *traitsOf(const QWidget *widget)
{
    for (const QObject *child : widget->children())
        if (auto *traits = dynamic_cast<const Traits *>(child))
            return traits;
    return nullptr;
}

Traits &traitsFor(QWidget *widget)
{
    if (const Traits *found = traitsOf(widget))
        return *const_cast<Traits *>(found);
    return *new Traits(widget);
}

// Qt's widgets that Qt's own interfaces describe: a widget of the program built on one of them keeps
// Qt's interface (a scroll area, a field, a slider), unless it is dispatched to one of ours below.
bool describedByQt(const QObject *o)
{
    return qobject_cast<const QLabel *>(o) || qobject_cast<const QLineEdit *>(o) ||
           qobject_cast<const QAbstractScrollArea *>(o) || qobject_cast<const QAbstractSlider *>(o) ||
           qobject_cast<const QAbstractSpinBox *>(o) || qobject_cast<const QComboBox *>(o) ||
           qobject_cast<const QMenu *>(o) || qobject_cast<const QMenuBar *>(o) ||
           qobject_cast<const QTabBar *>(o) || qobject_cast<const QTabWidget *>(o) ||
           qobject_cast<const QGroupBox *>(o) || qobject_cast<const QDialogButtonBox *>(o) ||
           qobject_cast<const QStackedWidget *>(o) || qobject_cast<const QToolBox *>(o) ||
           qobject_cast<const QSplitter *>(o) || qobject_cast<const QSplitterHandle *>(o) ||
           qobject_cast<const QStatusBar *>(o) || qobject_cast<const QToolBar *>(o) ||
           qobject_cast<const QMainWindow *>(o) || qobject_cast<const QDockWidget *>(o) ||
           qobject_cast<const QProgressBar *>(o) || qobject_cast<const QRubberBand *>(o) ||
           qobject_cast<const QLCDNumber *>(o) || qobject_cast<const QCalendarWidget *>(o) ||
           qobject_cast<const QDialog *>(o) || qobject_cast<const QSizeGrip *>(o) ||
           qobject_cast<const QFocusFrame *>(o) || qobject_cast<const QKeySequenceEdit *>(o) ||
           qobject_cast<const QPushButton *>(o) || qobject_cast<const QToolButton *>(o) ||
           qobject_cast<const QCheckBox *>(o) || qobject_cast<const QRadioButton *>(o);
}

// A button of the program's own: it paints itself, so it says here what it is.
bool ownButton(const QObject *object)
{
    return qobject_cast<const QAbstractButton *>(object) && !describedByQt(object);
}

// Whether the widget paints itself (or only holds others) and so has nothing Qt would say for it.
bool paintsItself(const QObject *object)
{
    return !qobject_cast<const QAbstractButton *>(object) && !describedByQt(object);
}

bool hiddenFromReaders(const QWidget *widget);

QList<QWidget *> shownChildren(const QWidget *widget)
{
    QList<QWidget *> children;
    for (QObject *o : widget->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && !hiddenFromReaders(w))
            children.append(w);
    }
    return children;
}

// A painted widget with nothing to say (no name, no role, no focus, nothing shown inside it: a dot, a bar,
// a divider, an empty place) is a decoration too.
bool silentLeaf(const QWidget *widget)
{
    const Traits *traits = traitsOf(widget);
    return !widget->isWindow() && paintsItself(widget) && !(traits && traits->role) &&
           widget->focusPolicy() == Qt::NoFocus && widget->accessibleName().isEmpty() &&
           widget->accessibleDescription().isEmpty() && shownChildren(widget).isEmpty();
}

bool hiddenFromReaders(const QWidget *widget)
{
    return QVAccessible::isDecorative(widget) || silentLeaf(widget);
}

QAccessible::Role kindOf(const QWidget *widget)
{
    if (widget->isWindow())
        return (widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Sheet)
                   ? QAccessible::Dialog
                   : QAccessible::Window;
    if (qobject_cast<const QAbstractButton *>(widget))
        return QAccessible::Button;
    return QAccessible::Client;
}

} // namespace

QVAccessibleControl::QVAccessibleControl(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role), m_fixedRole(role)
{}

QAccessible::Role QVAccessibleControl::role() const
{
    const Traits *traits = traitsOf(widget());
    if (traits && traits->role)
        return *traits->role;
    if (QVAccessible::isDecorative(widget()))
        return QAccessible::Graphic;
    if (m_fixedRole != QAccessible::Client)
        return m_fixedRole;
    // Read each time: a widget built without a parent is a window only until it is placed.
    const QAccessible::Role kind = kindOf(widget());
    // A painted leaf with a name is a text that it draws.
    if (kind == QAccessible::Client && !widget()->accessibleName().isEmpty() &&
        shownChildren(widget()).isEmpty())
        return QAccessible::StaticText;
    return kind;
}

QString QVAccessibleControl::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return QVAccessible::spoken(name());
    case QAccessible::Description: {
        // A tool tip that only repeats the name is not said twice.
        const QString description = widget()->accessibleDescription();
        return description == name() ? QString() : QVAccessible::spoken(description);
    }
    case QAccessible::Value: {
        const Traits *traits = traitsOf(widget());
        return traits && traits->value ? QVAccessible::spoken(*traits->value) : QString();
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State QVAccessibleControl::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    if (hiddenFromReaders(widget()))
        s.invisible = true;
    if (auto *button = qobject_cast<const QAbstractButton *>(widget())) {
        s.pressed = button->isDown();
        if (button->isCheckable()) {
            s.checkable = true;
            s.checked = button->isChecked();
        }
    }
    if (const Traits *traits = traitsOf(widget())) {
        if (traits->checked) {
            s.checkable = true;
            s.checked = *traits->checked;
        }
        if (traits->selected) {
            s.selectable = true;
            s.selected = *traits->selected;
        }
    }
    return s;
}

// A decoration holds nothing a reader would get.
int QVAccessibleControl::childCount() const
{
    return QVAccessible::isDecorative(widget()) ? 0 : int(shownChildren(widget()).size());
}

QAccessibleInterface *QVAccessibleControl::child(int index) const
{
    const QList<QWidget *> children =
        QVAccessible::isDecorative(widget()) ? QList<QWidget *>() : shownChildren(widget());
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int QVAccessibleControl::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    return int(shownChildren(widget()).indexOf(qobject_cast<QWidget *>(child->object())));
}

QStringList QVAccessibleControl::actionNames() const
{
    QStringList names;
    if (pressable()) {
        const bool toggles = state().checkable && role() != QAccessible::RadioButton;
        names << (toggles ? QAccessibleActionInterface::toggleAction()
                          : QAccessibleActionInterface::pressAction());
    }
    return names + QAccessibleWidget::actionNames();
}

void QVAccessibleControl::doAction(const QString &action)
{
    if (pressable() && (action == QAccessibleActionInterface::pressAction() ||
                        action == QAccessibleActionInterface::toggleAction())) {
        press();
        return;
    }
    QAccessibleWidget::doAction(action);
}

void *QVAccessibleControl::interface_cast(QAccessible::InterfaceType t)
{
    const Traits *traits = traitsOf(widget());
    if (t == QAccessible::ValueInterface && traits && traits->value)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant QVAccessibleControl::currentValue() const
{
    const Traits *traits = traitsOf(widget());
    return traits && traits->value ? QVariant(*traits->value) : QVariant();
}

bool QVAccessibleControl::pressable() const
{
    const Traits *traits = traitsOf(widget());
    return widget()->isEnabled() &&
           (qobject_cast<const QAbstractButton *>(widget()) || (traits && traits->press));
}

void QVAccessibleControl::press()
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget()))
        button->click();
    else if (const Traits *traits = traitsOf(widget()); traits && traits->press)
        traits->press();
}

QString QVAccessibleControl::name() const
{
    if (!widget()->accessibleName().isEmpty())
        return widget()->accessibleName();
    // A button's text is said as it is written: an "&" in it is a character, never a mnemonic.
    if (auto *button = qobject_cast<const QAbstractButton *>(widget()); button && !button->text().isEmpty())
        return button->text();
    if (qobject_cast<const QAbstractButton *>(widget()))
        return widget()->accessibleDescription();
    return QAccessibleWidget::text(QAccessible::Name);
}

namespace {

// A Qt slider that shows its value in its own words (a price): Qt's interface with that text as value.
class ShownValueSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ShownValueSlider(QAbstractSlider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}
    QAbstractSlider *slider() const { return static_cast<QAbstractSlider *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const Traits *traits = traitsOf(widget());
            return traits && traits->value ? QVAccessible::spoken(*traits->value)
                                           : QString::number(slider()->value());
        }
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }
};

// A label of the design layer: Qt's own label interface would read its text as drawn, isolate marks
// included, so this one reads it as `spoken` makes it (and a spaced paragraph's plain text, not its markup).
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(QVLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return QVAccessible::spoken(name.isEmpty() ? static_cast<const QVLabel *>(widget())->plainText()
                                                       : name);
        }
        return QVAccessible::spoken(QAccessibleWidget::text(t));
    }
};

// One factory for every widget of the program, by its class: Qt asks it first for each widget, and a
// widget it leaves alone gets Qt's interface.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (QAccessibleInterface *notification = QVAnnouncer::accessibleInterface(widget))
        return notification;
    if (auto *list = qobject_cast<QVItemList *>(widget))
        return QVItemList::accessibleInterface(list);
    if (auto *row = qobject_cast<QVSelectableRow *>(widget))
        return QVSelectableRow::accessibleInterface(row);
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) {
        const Traits *traits = traitsOf(widget);
        return traits && traits->value ? new ShownValueSlider(slider) : nullptr;
    }
    if (ownButton(widget) || paintsItself(widget))
        return new QVAccessibleControl(widget);
    if (auto *label = qobject_cast<QVLabel *>(widget);
        label && label->pixmap().isNull() &&
        (label->textFormat() == Qt::PlainText || label->plainText() != label->text()))
        return new LabelInterface(label);
    return nullptr;
}

// Every report goes through here first, whatever handler the focus filter puts in front for a turn.
// Without a handler of its own before it, it hands the report on as Qt would: to the platform's bridge.
QAccessible::UpdateHandler beforeWithholding = nullptr;

void withhold(QAccessibleEvent *event)
{
    if (QVAccessible::isWithheld(event) || QVQuietEvents::isUnheard(event))
        return;
    if (beforeWithholding) {
        beforeWithholding(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(withhold);
}

void notifyState(QWidget *widget, QAccessible::State changed)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

bool QVAccessible::isWithheld(const QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::ValueChanged: {
        const auto *field = qobject_cast<const QLineEdit *>(event->object());
        return field && field->echoMode() != QLineEdit::Normal;
    }
    default:
        return false;
    }
}

QString QVAccessible::spokenMeasures(const QString &text)
{
    static const QRegularExpression hardwareAddress(
        QStringLiteral("\\b[0-9A-Fa-f]{2}(?::[0-9A-Fa-f]{2}){5}\\b"));
    static const QRegularExpression minus(QStringLiteral("(^|[\\s(])[-\u2212](?=\\d)"));
    static const QRegularExpression measure(
        QStringLiteral("(\\d[\\d\u00A0\u202F ]*(?:,\\d+)?)[\u00A0\u202F ]*(€[\u00A0\u202F ]*/[\u00A0\u202F "
                       "]*kWh|€|kWh|W)(?!\\w)"));
    QString out = spoken(text);
    for (auto it = hardwareAddress.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.replace(m.capturedStart(), m.capturedLength(),
                    m.captured().replace(QLatin1Char(':'), QLatin1Char(' ')));
    }
    out.replace(minus, QStringLiteral("\\1moins "));
    QString result;
    qsizetype from = 0;
    for (auto it = measure.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString number = m.captured(1).trimmed();
        QString digits = number;
        digits.remove(QRegularExpression(QStringLiteral("[\u00A0\u202F ]")))
            .replace(QLatin1Char(','), QLatin1Char('.'));
        // French puts the plural from two on.
        const bool plural = std::abs(digits.toDouble()) >= 2;
        const QString unit = m.captured(2);
        QString words;
        if (unit.startsWith(QStringLiteral("€")) && unit.endsWith(QStringLiteral("kWh")))
            words =
                plural ? QStringLiteral("euros par kilowattheure") : QStringLiteral("euro par kilowattheure");
        else if (unit == QStringLiteral("€"))
            words = plural ? QStringLiteral("euros") : QStringLiteral("euro");
        else if (unit == QStringLiteral("kWh"))
            words = plural ? QStringLiteral("kilowattheures") : QStringLiteral("kilowattheure");
        else
            words = plural ? QStringLiteral("watts") : QStringLiteral("watt");
        result += out.mid(from, m.capturedStart() - from) + number + QLatin1Char(' ') + words;
        from = m.capturedEnd();
    }
    return result + out.mid(from);
}

QString QVAccessible::spoken(const QString &text)
{
    QString plain = text;
    plain.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
    return plain;
}

void QVAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        beforeWithholding = QAccessible::installUpdateHandler(withhold);
        return true;
    }();
    Q_UNUSED(installed);
}

void QVAccessible::setDecorative(QWidget *widget, bool decorative)
{
    install();
    traitsFor(widget).decorative = decorative;
}

bool QVAccessible::isDecorative(const QWidget *widget)
{
    const Traits *traits = traitsOf(widget);
    return traits && traits->decorative;
}

void QVAccessible::describe(QWidget *widget, QAccessible::Role role, const QString &name)
{
    install();
    traitsFor(widget).role = role;
    widget->setAccessibleName(name);
}

void QVAccessible::setText(QWidget *widget, const QString &text)
{
    install();
    Traits &traits = traitsFor(widget);
    traits.role = QAccessible::StaticText;
    traits.decorative = text.isEmpty();
    if (widget->accessibleName() != text)
        widget->setAccessibleName(text);
}

void QVAccessible::setChecked(QWidget *widget, bool checked)
{
    install();
    const std::optional<bool> before = std::exchange(traitsFor(widget).checked, checked);
    if (before && *before != checked) {
        QAccessible::State changed;
        changed.checked = true;
        notifyState(widget, changed);
    }
}

void QVAccessible::setSelected(QWidget *widget, bool selected)
{
    install();
    const std::optional<bool> before = std::exchange(traitsFor(widget).selected, selected);
    if (before && *before != selected) {
        QAccessible::State changed;
        changed.selected = true;
        notifyState(widget, changed);
    }
}

void QVAccessible::setValueText(QWidget *widget, const QString &text)
{
    install();
    const std::optional<QString> before = std::exchange(traitsFor(widget).value, text);
    if (before.value_or(QString()) != text && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(widget, text);
        QAccessible::updateAccessibility(&event);
    }
}

void QVAccessible::setPressAction(QWidget *widget, std::function<void()> action)
{
    install();
    traitsFor(widget).press = std::move(action);
}
