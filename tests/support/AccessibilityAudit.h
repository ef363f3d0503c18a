#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Reads a window the way a screen reader does, through Qt's QAccessible interfaces, and finds what such a
// reader could not use: interactive elements without a name, markup in a name or description, "&"
// characters lost on the way (Qt takes an "&" in a button's text for a mnemonic and drops it), the
// isolate marks that keep a drawn name apart from its neighbours, and control or invisible characters
// that the drawn text shows by their code points (a reader that gets them got the raw name).
namespace AccessibilityAudit {

struct Node {
    QPointer<QObject> object;
    QString path; // the names and roles from the window down to this node
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::State state;
    QString name;
    QString description;
    QString value;
    QStringList actions;
    QRect rect; // on the screen
};

// Every node a screen reader reaches from `window`, in the tree's order; nodes whose state says they are
// invisible are left out with all they hold.
QList<Node> walk(QWidget *window);

// Whether a user acts on the node: a control role, a press or toggle action, or a focus it can take.
bool isInteractive(const Node &node);

// One line per fault found, naming the node by its path; empty when there is none.
QStringList problems(QWidget *window);
QStringList problems(const QList<Node> &nodes);

// For every widget of `window` that draws one of `outsideNames` (a piece of the name as shown, inside an
// isolate, read from its painting), whether a screen reader gets that name as it is drawn, whole: the
// name, description or value of the widget's node, of one above it or of one within it holds the name
// as shown. One line per name that no node gives so, and one per widget of the window that draws a
// control or invisible character (a text drawn as it came, not as the names are shown).
QStringList namesNotSpokenAsDrawn(QWidget *window, const QList<QString> &outsideNames);

// The tree as indented lines (role, name, state), for failure messages.
QString describe(const QList<Node> &nodes);

// The first node standing for `object`, or nullptr.
const Node *find(const QList<Node> &nodes, const QObject *object);

// "Bouton", "Case à cocher"… as a short word for messages.
QString roleName(QAccessible::Role role);

} // namespace AccessibilityAudit
