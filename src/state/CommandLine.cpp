#include "state/CommandLine.h"

#include "state/ConsoleText.h"

#include "BuildInfo.h"

#include <QtGlobal>

namespace command_line {

QString usageText()
{
    return QStringLiteral(
        "Utilisation : ombrevalte [option…]\n"
        "\n"
        "Carte des appareils du réseau local et estimation de leur consommation électrique.\n"
        "Aucune analyse du réseau ne démarre au lancement, sauf avec --scan.\n"
        "Une option à valeur s'écrit « --option valeur » ou « --option=valeur ».\n"
        "\n"
        "Options :\n"
        "  -h, --help                   affiche cette aide et quitte\n"
        "  --version                    affiche la version et quitte\n"
        "  --demo                       montre les appareils de démonstration, sans analyse\n"
        "  --select <adresse>           avec --demo, sélectionne l'appareil de cette adresse\n"
        "  --scan                       lance une analyse du réseau 0,6 s après l'ouverture\n"
        "  --log                        écrit le tableau de chaque analyse sur la sortie standard\n"
        "  --wifi-log                   écrit le réseau Wi-Fi courant et les réseaux visibles\n"
        "  --appearance <apparence>     light, dark ou system (aussi jour, clair, nuit, sombre,\n"
        "                               auto, système)\n"
        "  --show <fenêtre>             about, help, update ou settings, 0,6 s après le lancement\n"
        "  --snapshot <fichier.png>     enregistre une image d'une fenêtre, puis quitte\n"
        "  --snapshot-delay <secondes>  délai avant l'image (2,4 par défaut, 0,5 au moins)\n"
        "  --snapshot-window <fenêtre>  main, about, help, update ou settings\n"
        "\n"
        "Mises à jour :\n"
        "  --no-update-check            ne vérifie pas les mises à jour au lancement\n"
        "  --update-url <adresse>       adresse du fichier de version (https)\n"
        "  --site-url <adresse>         site de l'éditeur, où se trouve le fichier de version\n"
        "  --app-name <nom>             nom du produit dans le nom du fichier de version\n"
        "  --current-version <version>  version installée à comparer\n"
        "  --simulate-update            utilise un fichier de version intégré, sans réseau\n"
        "  --update-log                 écrit le déroulement de la vérification\n"
        "\n"
        "Les autres arguments sont ignorés. Ombrevalte a besoin d'une session graphique (X11 ou\n"
        "Wayland) ; QT_QPA_PLATFORM=offscreen permet un --snapshot sans écran.\n");
}

QString versionText()
{
    return QString::fromUtf8(ombrevalte::buildinfo::displayName) + u' ' +
           QString::fromUtf8(ombrevalte::buildinfo::version);
}

DisplayEnvironment displayEnvironment(const QStringList &arguments)
{
    DisplayEnvironment environment;
    environment.display = qEnvironmentVariable("DISPLAY");
    environment.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    environment.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Qt reads "-platform name" (and "--platform name") ahead of the environment.
    for (qsizetype index = 1; index + 1 < arguments.size(); ++index) {
        if (arguments.at(index) == u"-platform" || arguments.at(index) == u"--platform") {
            environment.platform = arguments.at(index + 1);
            break;
        }
    }
    return environment;
}

bool canShowWindows(const DisplayEnvironment &environment)
{
    const bool x = !environment.display.trimmed().isEmpty();
    const bool wayland = !environment.waylandDisplay.trimmed().isEmpty();
    // Qt tries each name of a ";" list in turn; a name may carry ":options".
    const QStringList candidates = environment.platform.split(u';', Qt::SkipEmptyParts);
    bool named = false;
    for (const QString &candidate : candidates) {
        const QString name = candidate.section(u':', 0, 0).trimmed().toLower();
        if (name.isEmpty())
            continue;
        named = true;
        if (name == u"xcb") {
            if (x)
                return true;
        } else if (name.startsWith(u"wayland")) {
            if (wayland)
                return true;
        } else {
            // offscreen, minimal, eglfs, linuxfb, vnc…: no display server to reach.
            return true;
        }
    }
    if (named)
        return false;
    return x || wayland;
}

QString noDisplayMessage()
{
    return QStringLiteral(
        "Ombrevalte a besoin d'une session graphique : aucun affichage n'est disponible "
        "(ni DISPLAY pour X11, ni WAYLAND_DISPLAY pour Wayland).\n"
        "Lancez Ombrevalte depuis le bureau ou depuis un terminal de la session graphique ; "
        "pour une image sans écran, QT_QPA_PLATFORM=offscreen avec --snapshot.");
}

namespace {

// Whether Qt would try the platform `kind` ("xcb" or "wayland"): an explicit list names it, or no
// list is given and the display it needs is set.
bool tries(const DisplayEnvironment &environment, QStringView kind)
{
    const QString &display = kind == u"xcb" ? environment.display : environment.waylandDisplay;
    if (display.trimmed().isEmpty())
        return false;
    const QStringList candidates = environment.platform.split(u';', Qt::SkipEmptyParts);
    if (candidates.isEmpty())
        return true;
    for (const QString &candidate : candidates)
        if (candidate.section(u':', 0, 0).trimmed().toLower().startsWith(kind))
            return true;
    return false;
}

bool hasPlugin(const QStringList &platformPlugins, QStringView kind)
{
    for (const QString &key : platformPlugins)
        if (key.toLower().startsWith(kind))
            return true;
    return false;
}

} // namespace

QString unreachableDisplayMessage(const DisplayEnvironment &environment, const QStringList &platformPlugins)
{
    struct Kind {
        QStringView key;
        QString module;
        QString package;
        QString variable;
        QString value;
    };
    const Kind kinds[] = {
        {u"wayland", QStringLiteral("Wayland"), QStringLiteral("qt6-wayland"),
         QStringLiteral("WAYLAND_DISPLAY="), environment.waylandDisplay},
        {u"xcb", QStringLiteral("X11"), QStringLiteral("qt6-qpa-plugins"), QStringLiteral("DISPLAY="),
         environment.display},
    };
    QStringList missing;
    QStringList packages;
    QStringList silent; // tried with its plugin there: the display did not answer
    for (const Kind &kind : kinds) {
        if (!tries(environment, kind.key))
            continue;
        if (hasPlugin(platformPlugins, kind.key)) {
            silent << kind.variable + console::safe(kind.value);
            continue;
        }
        missing << QStringLiteral("le module ") + kind.module +
                       QStringLiteral(" de Qt n'est pas installé (") + kind.variable +
                       console::safe(kind.value) + QStringLiteral(")");
        packages << kind.package;
    }
    if (missing.isEmpty()) {
        QStringList tried;
        if (!environment.platform.isEmpty())
            tried << QStringLiteral("QT_QPA_PLATFORM=") + console::safe(environment.platform);
        for (const Kind &kind : kinds)
            if (!kind.value.isEmpty())
                tried << kind.variable + console::safe(kind.value);
        return QStringLiteral(
                   "Ombrevalte a besoin d'une session graphique : l'affichage demandé ne répond pas (") +
               tried.join(QStringLiteral(", ")) +
               QStringLiteral(
                   ").\nLancez Ombrevalte depuis le bureau ou depuis un terminal de la session graphique.");
    }
    QString text = QStringLiteral("Ombrevalte a besoin d'une session graphique : ") +
                   missing.join(QStringLiteral(" et "));
    if (!silent.isEmpty())
        text += QStringLiteral(", et l'affichage demandé ne répond pas (") +
                silent.join(QStringLiteral(", ")) + u')';
    return text + QStringLiteral(".\nInstallez ") +
           (packages.size() == 1 ? QStringLiteral("le paquet ") : QStringLiteral("les paquets ")) +
           packages.join(QStringLiteral(" et ")) + QStringLiteral(", puis relancez Ombrevalte.");
}

QString ignoredArgumentsLine(const QStringList &unknown)
{
    if (unknown.isEmpty())
        return {};
    QStringList shown;
    for (const QString &argument : unknown)
        shown << QStringLiteral("« ") + console::safe(argument) + QStringLiteral(" »");
    return (unknown.size() == 1 ? QStringLiteral("Ombrevalte : argument inconnu ignoré : ")
                                : QStringLiteral("Ombrevalte : arguments inconnus ignorés : ")) +
           shown.join(QStringLiteral(", "));
}

} // namespace command_line
