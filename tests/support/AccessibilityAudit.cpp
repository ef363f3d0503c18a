#include "AccessibilityAudit.h"

#include "DrawnText.h"
#include "model/SafeText.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

namespace AccessibilityAudit {

namespace {

void walkFrom(QAccessibleInterface *iface, const QString &parentPath, QList<Node> &nodes, int depth)
{
    if (!iface || !iface->isValid() || depth > 64)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    Node node;
    node.object = iface->object();
    node.role = iface->role();
    node.state = state;
    node.name = iface->text(QAccessible::Name);
    node.description = iface->text(QAccessible::Description);
    node.value = iface->text(QAccessible::Value);
    node.rect = iface->rect();
    if (QAccessibleActionInterface *actions = iface->actionInterface())
        node.actions = actions->actionNames();
    const QString label = node.name.isEmpty() ? QStringLiteral("?") : node.name;
    node.path = parentPath.isEmpty() ? label : parentPath + QStringLiteral(" › ") + label;
    node.path += QStringLiteral(" [") + roleName(node.role) +
                 (node.object ? QStringLiteral(" ") + node.object->metaObject()->className() +
                                    (node.object->objectName().isEmpty()
                                         ? QString()
                                         : QStringLiteral("#") + node.object->objectName())
                              : QString()) +
                 QStringLiteral("]");
    nodes.append(node);
    const QString path = node.path;
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i)
        walkFrom(iface->child(i), path, nodes, depth + 1);
}

bool hasMarkup(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*[A-Za-z][^<>]*>"));
    return tag.match(text).hasMatch() || text.contains(QStringLiteral("&nbsp;")) ||
           text.contains(QStringLiteral("&amp;")) || text.contains(QStringLiteral("&lt;"));
}

// A lost "&": two spaces where "a & b" stood, or a button whose own text has an "&" its name has not.
bool lostAmpersand(const Node &node)
{
    if (node.name.contains(QStringLiteral("  ")) || node.description.contains(QStringLiteral("  ")))
        return true;
    if (auto *button = qobject_cast<const QAbstractButton *>(node.object.data())) {
        const QString text = button->text();
        if (text.contains(QLatin1Char('&')) && !node.name.contains(QLatin1Char('&')) &&
            button->accessibleName().isEmpty())
            return true;
    }
    return false;
}

// Bidirectional isolate marks (U+2066 to U+2069) keep a drawn name from reordering the text around it;
// read aloud they are noise, and some readers spell them out.
bool hasIsolateMark(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2069)
            return true;
    return false;
}

// A name is drawn with its controls and invisible characters shown by their code points: a control or
// format character in what a reader gets means it got the raw name, not the text drawn.
bool hasRawControl(const QString &text)
{
    for (const QChar c : text)
        if ((c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) &&
            !(c.unicode() >= 0x2066 && c.unicode() <= 0x2069))
            return true;
    return false;
}

} // namespace

QList<Node> walk(QWidget *window)
{
    QList<Node> nodes;
    walkFrom(QAccessible::queryAccessibleInterface(window), QString(), nodes, 0);
    return nodes;
}

bool isInteractive(const Node &node)
{
    switch (node.role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        break;
    }
    if (node.actions.contains(QAccessibleActionInterface::pressAction()) ||
        node.actions.contains(QAccessibleActionInterface::toggleAction()))
        return true;
    return node.state.focusable;
}

QStringList problems(const QList<Node> &nodes)
{
    QStringList found;
    for (const Node &node : nodes) {
        if (isInteractive(node) && node.name.trimmed().isEmpty())
            found << QStringLiteral("sans nom : ") + node.path;
        if (hasMarkup(node.name) || hasMarkup(node.description) || hasMarkup(node.value))
            found << QStringLiteral("balises : ") + node.path + QStringLiteral(" — « ") + node.name +
                         QStringLiteral(" » / « ") + node.description + QStringLiteral(" »");
        if (hasIsolateMark(node.name) || hasIsolateMark(node.description) || hasIsolateMark(node.value))
            found << QStringLiteral("marques d'isolement : ") + node.path;
        if (hasRawControl(node.name) || hasRawControl(node.description) || hasRawControl(node.value))
            found << QStringLiteral("caractères de commande non montrés : ") + node.path;
        if (lostAmpersand(node))
            found << QStringLiteral("« & » perdu : ") + node.path + QStringLiteral(" — « ") + node.name +
                         QStringLiteral(" »");
    }
    return found;
}

QStringList problems(QWidget *window)
{
    return problems(walk(window));
}

namespace {

// The texts drawn inside isolates, without their marks, in the order they are drawn.
QStringList isolatedRuns(const QString &drawn)
{
    QStringList runs;
    qsizetype open = -1;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const char16_t c = drawn.at(i).unicode();
        if (c >= 0x2066 && c <= 0x2068)
            open = i;
        else if (c == 0x2069 && open >= 0) {
            runs << drawn.mid(open + 1, i - open - 1);
            open = -1;
        }
    }
    return runs;
}

bool related(const Node &a, const Node &b)
{
    const auto within = [](const QString &inner, const QString &outer) {
        return inner == outer || inner.startsWith(outer + QStringLiteral(" › "));
    };
    return within(a.path, b.path) || within(b.path, a.path);
}

} // namespace

QStringList namesNotSpokenAsDrawn(QWidget *window, const QList<QString> &outsideNames)
{
    QStringList shownNames;
    for (const QString &name : outsideNames)
        shownNames << text::shownOnOneLine(text::Outside(name)).text();
    const QList<Node> nodes = walk(window);
    QStringList found;
    for (const Node &node : nodes) {
        auto *widget = qobject_cast<QWidget *>(node.object.data());
        if (!widget || !widget->isVisible())
            continue;
        for (const QString &run : isolatedRuns(drawntext::drawnBy(widget))) {
            QString letters = run;
            letters.remove(QChar(0x2026));
            if (letters.size() < 3)
                continue;
            QStringList candidates;
            for (const QString &shown : shownNames)
                if (drawntext::isPieceOf(run, shown))
                    candidates << shown;
            if (candidates.isEmpty())
                continue;
            const bool spoken = std::any_of(nodes.begin(), nodes.end(), [&](const Node &other) {
                if (!related(node, other))
                    return false;
                return std::any_of(candidates.begin(), candidates.end(), [&](const QString &shown) {
                    return other.name.contains(shown) || other.description.contains(shown) ||
                           other.value.contains(shown);
                });
            });
            if (!spoken)
                found << QStringLiteral("nom lu autrement que dessiné : ") + node.path +
                             QStringLiteral(" — « ") + candidates.first() + QStringLiteral(" »");
        }
    }
    // A text drawn with a control or invisible character in it was drawn as it came: no reader can be
    // given it as drawn. Every widget counts here, those left out of the tree too.
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        const QString drawn = drawntext::drawnBy(widget);
        if (hasRawControl(drawn))
            found << QStringLiteral("texte dessiné tel qu'il est venu : ") +
                         widget->metaObject()->className() +
                         (widget->objectName().isEmpty() ? QString()
                                                         : QStringLiteral("#") + widget->objectName()) +
                         QStringLiteral(" — « ") + text::withoutControls(drawn, QChar(0xFFFD)) +
                         QStringLiteral(" »");
    }
    found.removeDuplicates();
    return found;
}

QString describe(const QList<Node> &nodes)
{
    QString out;
    for (const Node &node : nodes) {
        out += QString(node.path.count(QStringLiteral(" › ")) * 2, QLatin1Char(' '));
        out += roleName(node.role) + QStringLiteral(" « ") + node.name + QStringLiteral(" »");
        if (!node.value.isEmpty())
            out += QStringLiteral(" = ") + node.value;
        if (node.state.checkable)
            out += node.state.checked ? QStringLiteral(" coché") : QStringLiteral(" non coché");
        if (node.state.selected)
            out += QStringLiteral(" sélectionné");
        if (node.state.focused)
            out += QStringLiteral(" focus");
        if (!node.actions.isEmpty())
            out += QStringLiteral(" {") + node.actions.join(QLatin1Char(',')) + QStringLiteral("}");
        if (node.object)
            out += QStringLiteral("  <") + node.object->metaObject()->className() + QStringLiteral(">");
        out += QLatin1Char('\n');
    }
    return out;
}

const Node *find(const QList<Node> &nodes, const QObject *object)
{
    for (const Node &node : nodes)
        if (node.object == object)
            return &node;
    return nullptr;
}

QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
        return QStringLiteral("bouton");
    case QAccessible::CheckBox:
        return QStringLiteral("case");
    case QAccessible::RadioButton:
        return QStringLiteral("choix");
    case QAccessible::EditableText:
        return QStringLiteral("champ");
    case QAccessible::Slider:
        return QStringLiteral("curseur");
    case QAccessible::StaticText:
        return QStringLiteral("texte");
    case QAccessible::Graphic:
        return QStringLiteral("image");
    case QAccessible::Window:
        return QStringLiteral("fenêtre");
    case QAccessible::Dialog:
        return QStringLiteral("dialogue");
    case QAccessible::Client:
        return QStringLiteral("zone");
    case QAccessible::Grouping:
        return QStringLiteral("groupe");
    case QAccessible::List:
        return QStringLiteral("liste");
    case QAccessible::ListItem:
        return QStringLiteral("élément");
    case QAccessible::Link:
        return QStringLiteral("lien");
    case QAccessible::ScrollBar:
        return QStringLiteral("barre");
    case QAccessible::ProgressBar:
        return QStringLiteral("progression");
    default:
        return QStringLiteral("rôle ") + QString::number(int(role), 16);
    }
}

} // namespace AccessibilityAudit
