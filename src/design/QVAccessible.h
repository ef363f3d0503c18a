#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include <functional>

class QWidget;

// What screen readers learn of the painted controls. Qt knows its own widgets; these controls draw
// themselves, so they say here what they are: a role, a name, a state, a value as shown, and the action a
// press runs. Widgets that only decorate (marks, backdrops, small symbols) are left out of the tree.
//
// The interfaces are built by one factory that `install` registers with Qt; every design control calls it,
// so any window made of them is covered.
namespace QVAccessible {

// `text` as a screen reader should get it: without the bidirectional isolate marks (U+2066 to U+2069)
// that keep a drawn name from reordering the text around it. Read aloud they are noise, and some readers
// spell them out; the painted text keeps them.
QString spoken(const QString &text);

// A text of the program's own with measures (never an outside name) as a speech engine should read it:
// units in words ("0,250 € / kWh" → "0,250 euro par kilowattheure", "12 W" → "12 watts"), a minus
// said ("-60 dBm" → "moins 60 dBm"), a hardware address in pairs, not as a time ("10 01 …").
QString spokenMeasures(const QString &text);

// Whether `event` is kept from screen readers: what a field that hides its text (a password) inserts,
// removes or changes. Qt's line edit says in its state that it is a password field and gives no
// characters through its text, but reports each one typed with the text itself, and a screen reader
// speaks them.
bool isWithheld(const QAccessibleEvent *event);

// Registers the factory once; later calls do nothing.
void install();

// Leaves `widget` (and what it holds) out of what screen readers see.
void setDecorative(QWidget *widget, bool decorative = true);
bool isDecorative(const QWidget *widget);

// Exposes a painted `widget` with `role` and `name` (the name goes to `QWidget::setAccessibleName`, so a
// later change of name is announced by Qt itself).
void describe(QWidget *widget, QAccessible::Role role, const QString &name);

// A painted text: role StaticText, named by what it shows. An empty text hides it.
void setText(QWidget *widget, const QString &text);

// Checked state of a painted toggle or choice; tells screen readers when it changes.
void setChecked(QWidget *widget, bool checked);
// Selected state of a painted row; tells screen readers when it changes.
void setSelected(QWidget *widget, bool selected);

// The value as shown (a slider's price, say), reported as the element's value text. Set first before
// anything names the widget: Qt keeps the first interface it builds for a widget, and a name builds one.
void setValueText(QWidget *widget, const QString &text);

// The action a screen reader's "press" runs on a painted widget that is not a button (a card opens its
// panel). Buttons press themselves.
void setPressAction(QWidget *widget, std::function<void()> action);

} // namespace QVAccessible

// The interface of a painted control: what `QVAccessible::describe` and the setters above say of the
// widget (role, name, checked or selected state, value as shown, the action a press runs), else what its
// kind tells (a button, a window, a painted text). A control with more to say subclasses it and overrides
// the part it knows better; the factory makes the right one for each widget by its class.
class QVAccessibleControl : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit QVAccessibleControl(QWidget *widget, QAccessible::Role role = QAccessible::Client);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QStringList actionNames() const override;
    void doAction(const QString &action) override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // A painted value is read, not set, through the screen reader: it is changed with the keys.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return QVariant(); }

protected:
    // The name before `spoken` cleans it.
    virtual QString name() const;
    // Whether a press does something: a button, or a widget given a press action.
    virtual bool pressable() const;
    virtual void press();

private:
    QAccessible::Role m_fixedRole;
};
