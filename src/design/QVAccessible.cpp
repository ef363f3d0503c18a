#include "design/QVAccessible.h"

#include "design/QVModifiers.h"

#include <cmath>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

namespace {

constexpr char roleProperty[] = "qvAccessibleRole";
constexpr char decorativeProperty[] = "qvAccessibleDecorative";
constexpr char checkedProperty[] = "qvAccessibleChecked";
constexpr char selectedProperty[] = "qvAccessibleSelected";
constexpr char valueProperty[] = "qvAccessibleValue";
constexpr char ownInterfaceProperty[] = "qvAccessibleOwnInterface";

QHash<const QObject *, std::function<void()>> &pressActions()
{
    static QHash<const QObject *, std::function<void()>> actions;
    return actions;
}

// Qt's own classes keep Qt's interfaces; ours start with "QV" or without a Q.
bool isQtClass(const char *name)
{
    return name[0] == 'Q' && name[1] != 'V';
}

// Whether the widget's nearest Qt class is a plain QWidget or QFrame, that is, whether it paints itself
// (or only holds others) and so has nothing Qt would say for it.
bool paintsItself(const QObject *object)
{
    for (const QMetaObject *mo = object->metaObject(); mo; mo = mo->superClass()) {
        const char *name = mo->className();
        if (qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0)
            return true;
        if (isQtClass(name))
            return false;
    }
    return false;
}

bool ownButton(const QObject *object)
{
    return qobject_cast<const QAbstractButton *>(object) && !isQtClass(object->metaObject()->className());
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
    return !widget->isWindow() && paintsItself(widget) && !qobject_cast<const QAbstractButton *>(widget) &&
           !widget->property(roleProperty).isValid() && widget->focusPolicy() == Qt::NoFocus &&
           widget->accessibleName().isEmpty() && widget->accessibleDescription().isEmpty() &&
           shownChildren(widget).isEmpty();
}

bool hiddenFromReaders(const QWidget *widget)
{
    return QVAccessible::isDecorative(widget) || silentLeaf(widget);
}

class SkippedInterface : public QAccessibleWidget
{
public:
    explicit SkippedInterface(QWidget *widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    QString text(QAccessible::Text) const override { return QString(); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
};

class PaintedInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit PaintedInterface(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    static QAccessible::Role defaultRole(const QWidget *widget)
    {
        if (widget->isWindow())
            return (widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Sheet) ? QAccessible::Dialog
                                                                                              : QAccessible::Window;
        if (qobject_cast<const QAbstractButton *>(widget))
            return QAccessible::Button;
        return QAccessible::Client;
    }

    QAccessible::Role role() const override
    {
        const QVariant role = widget()->property(roleProperty);
        if (role.isValid())
            return QAccessible::Role(role.toInt());
        if (QVAccessible::isDecorative(widget()))
            return QAccessible::Graphic;
        // Read each time: a widget built without a parent is a window only until it is placed.
        const QAccessible::Role kind = defaultRole(widget());
        // A painted leaf with a name is a text that it draws.
        if (kind == QAccessible::Client && !widget()->accessibleName().isEmpty() && shownChildren(widget()).isEmpty())
            return QAccessible::StaticText;
        return kind;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return QVAccessible::spoken(name());
        case QAccessible::Description: {
            // A tool tip that only repeats the name is not said twice.
            const QString description = widget()->accessibleDescription();
            return description == name() ? QString() : QVAccessible::spoken(description);
        }
        case QAccessible::Value: return QVAccessible::spoken(widget()->property(valueProperty).toString());
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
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
        const QVariant checked = widget()->property(checkedProperty);
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        const QVariant selected = widget()->property(selectedProperty);
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        }
        return s;
    }

    int childCount() const override { return int(shownChildren(widget()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(shownChildren(widget()).indexOf(qobject_cast<QWidget *>(child->object())));
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (pressable()) {
            const bool toggles = state().checkable && role() != QAccessible::RadioButton;
            names << (toggles ? QAccessibleActionInterface::toggleAction() : QAccessibleActionInterface::pressAction());
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (pressable() && (action == QAccessibleActionInterface::pressAction() ||
                            action == QAccessibleActionInterface::toggleAction())) {
            if (auto *button = qobject_cast<QAbstractButton *>(widget()))
                button->click();
            else if (auto found = pressActions().constFind(widget()); found != pressActions().cend())
                (*found)();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface && widget()->property(valueProperty).isValid())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // A painted value is read, not set, through the screen reader: it is changed with the keys.
    QVariant currentValue() const override { return widget()->property(valueProperty); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return QVariant(); }

private:
    bool pressable() const
    {
        return widget()->isEnabled() &&
               (qobject_cast<const QAbstractButton *>(widget()) || pressActions().contains(widget()));
    }

    QString name() const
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
};

// A Qt slider that shows its value in its own words (a price): Qt's interface with that text as value.
QAccessibleInterface *sliderInterface(QAbstractSlider *slider);

class ShownValueSlider : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ShownValueSlider(QAbstractSlider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}
    QAbstractSlider *slider() const { return static_cast<QAbstractSlider *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const QVariant shown = widget()->property(valueProperty);
            return shown.isValid() ? QVAccessible::spoken(shown.toString()) : QString::number(slider()->value());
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

QAccessibleInterface *sliderInterface(QAbstractSlider *slider)
{
    return new ShownValueSlider(slider);
}

// A label of the design layer: Qt's own label interface would read its text as drawn, isolate marks
// included, so this one reads it as `spoken` makes it (and a spaced paragraph's plain text, not its markup).
class LabelInterface : public QAccessibleWidget
{
public:
    explicit LabelInterface(QVLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return QVAccessible::spoken(name.isEmpty() ? static_cast<const QVLabel *>(widget())->plainText() : name);
        }
        return QVAccessible::spoken(QAccessibleWidget::text(t));
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (widget->property(ownInterfaceProperty).toBool())
        return nullptr;
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget); slider && widget->property(valueProperty).isValid())
        return sliderInterface(slider);
    if (ownButton(widget) || paintsItself(widget))
        return new PaintedInterface(widget);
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
    if (QVAccessible::isWithheld(event))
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
    default: return false;
    }
}

QString QVAccessible::spokenMeasures(const QString &text)
{
    static const QRegularExpression hardwareAddress(QStringLiteral("\\b[0-9A-Fa-f]{2}(?::[0-9A-Fa-f]{2}){5}\\b"));
    static const QRegularExpression minus(QStringLiteral("(^|[\\s(])[-\u2212](?=\\d)"));
    static const QRegularExpression measure(
        QStringLiteral("(\\d[\\d\u00A0\u202F ]*(?:,\\d+)?)[\u00A0\u202F ]*(€[\u00A0\u202F ]*/[\u00A0\u202F ]*kWh|€|kWh|W)(?!\\w)"));
    QString out = spoken(text);
    for (auto it = hardwareAddress.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.replace(m.capturedStart(), m.capturedLength(), m.captured().replace(QLatin1Char(':'), QLatin1Char(' ')));
    }
    out.replace(minus, QStringLiteral("\\1moins "));
    QString result;
    qsizetype from = 0;
    for (auto it = measure.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString number = m.captured(1).trimmed();
        QString digits = number;
        digits.remove(QRegularExpression(QStringLiteral("[\u00A0\u202F ]"))).replace(QLatin1Char(','), QLatin1Char('.'));
        // French puts the plural from two on.
        const bool plural = std::abs(digits.toDouble()) >= 2;
        const QString unit = m.captured(2);
        QString words;
        if (unit.startsWith(QStringLiteral("€")) && unit.endsWith(QStringLiteral("kWh")))
            words = plural ? QStringLiteral("euros par kilowattheure") : QStringLiteral("euro par kilowattheure");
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

QAccessibleInterface *QVAccessible::skippedInterface(QWidget *widget)
{
    return new SkippedInterface(widget);
}

void QVAccessible::setOwnInterface(QWidget *widget)
{
    widget->setProperty(ownInterfaceProperty, true);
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
    widget->setProperty(decorativeProperty, decorative ? QVariant(true) : QVariant());
}

bool QVAccessible::isDecorative(const QWidget *widget)
{
    return widget->property(decorativeProperty).toBool();
}

void QVAccessible::describe(QWidget *widget, QAccessible::Role role, const QString &name)
{
    install();
    widget->setProperty(roleProperty, int(role));
    widget->setAccessibleName(name);
}

void QVAccessible::setText(QWidget *widget, const QString &text)
{
    install();
    widget->setProperty(roleProperty, int(QAccessible::StaticText));
    widget->setProperty(decorativeProperty, text.isEmpty() ? QVariant(true) : QVariant());
    if (widget->accessibleName() != text)
        widget->setAccessibleName(text);
}

void QVAccessible::setChecked(QWidget *widget, bool checked)
{
    install();
    const QVariant before = widget->property(checkedProperty);
    widget->setProperty(checkedProperty, checked);
    if (before.isValid() && before.toBool() != checked) {
        QAccessible::State changed;
        changed.checked = true;
        notifyState(widget, changed);
    }
}

void QVAccessible::setSelected(QWidget *widget, bool selected)
{
    install();
    const QVariant before = widget->property(selectedProperty);
    widget->setProperty(selectedProperty, selected);
    if (before.isValid() && before.toBool() != selected) {
        QAccessible::State changed;
        changed.selected = true;
        notifyState(widget, changed);
    }
}

void QVAccessible::setValueText(QWidget *widget, const QString &text)
{
    install();
    const QString before = widget->property(valueProperty).toString();
    widget->setProperty(valueProperty, text);
    if (before != text && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(widget, text);
        QAccessible::updateAccessibility(&event);
    }
}

void QVAccessible::setPressAction(QWidget *widget, std::function<void()> action)
{
    install();
    if (!pressActions().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [key = static_cast<const QObject *>(widget)] {
            pressActions().remove(key);
        });
    pressActions().insert(widget, std::move(action));
}
