#include "views/help/FAQLibrary.h"

#include "BuildInfo.h"

namespace FAQLibrary {

namespace {

using Kind = FAQArtwork::Kind;

FAQEntry entry(const char *id, HelpTopic topic, const char *question, const QString &answer, Kind artwork)
{
    return FAQEntry{QString::fromUtf8(id), topic, QString::fromUtf8(question), answer, artwork};
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

QList<FAQEntry> build(const QString &siteHost)
{
    // The host is joined as a plain piece, never through arg(), so nothing in it is read as a placeholder.
    const QString updateAnswer =
        text("Au lancement, l'application lit en arrière-plan le fichier de version publié sur ") + siteHost +
        text(". Si la version publiée dépasse la version installée — comparaison sémantique "
             "majeure.mineure.correctif — une fenêtre affiche les nouveautés et propose « Télécharger la "
             "mise à "
             "jour » ; « Plus tard » la referme sans rien changer. Sans réseau, ou si le serveur ne répond "
             "pas, la "
             "vérification échoue en silence et l'application continue de fonctionner normalement. Elle est "
             "relançable à tout moment avec Ctrl+Maj+U.");
    const QString privacyAnswer =
        text("Aucune donnée de scan. La découverte reste sur le réseau local et les résultats ne sont "
             "enregistrés "
             "nulle part ; seuls les noms personnalisés, le tarif et l'apparence sont stockés dans les "
             "préférences "
             "de l'application. Le seul trafic sortant, outre les recherches de noms inverses (DNS) "
             "adressées au "
             "serveur DNS configuré, est la vérification de mise à jour : une requête HTTPS vers ") +
        siteHost +
        text(" pour lire un fichier public de version, qui ne transporte ni adresses IP, ni noms "
             "d'appareils, ni "
             "nom de votre réseau.");

    return {
        entry("scan", HelpTopic::start, "Comment scanner mon réseau local ?",
              text("Cliquez sur « Scanner le réseau » ou appuyez sur Ctrl+R. Le scan dure quelques secondes "
                   "sur un "
                   "réseau /24 : réveil ARP, sondage des ports TCP, découverte Bonjour, puis inférence du "
                   "profil de "
                   "chaque appareil."),
              Kind::scan),
        entry(
            "radar", HelpTopic::start, "Que représentent les points du radar ?",
            text("Chaque point est un appareil détecté. Sa couleur suit la puissance estimée : bleu pour les "
                 "appareils sobres, puis vert, ambre et rouge au-delà de 80 W. La position sur le radar "
                 "regroupe "
                 "les familles, elle n'indique pas une distance réelle."),
            Kind::estimate),
        entry("detail", HelpTopic::start, "Comment ouvrir la fiche d'un appareil ?",
              text("Cliquez sur une carte ou sur un point du radar. La fiche réunit l'identité, l'adresse "
                   "MAC, les "
                   "services Bonjour, les ports ouverts et le détail du raisonnement de puissance. La touche "
                   "Échap la "
                   "referme."),
              Kind::identify),
        entry("mark", HelpTopic::start, "Que représente l'icône d'Ombrevalte ?",
              text("Une jauge circulaire cyan à violet entoure un éclair blanc : la jauge évoque la mesure "
                   "et le "
                   "suivi de la consommation, l'éclair l'énergie, et le point vert la fin de course d'une "
                   "estimation. "
                   "Le fond bleu nuit reprend l'interface Liquid Glass de l'application."),
              Kind::mark),
        entry("update", HelpTopic::start, "Comment savoir qu'une nouvelle version sort ?", updateAnswer,
              Kind::update),
        entry("switch", HelpTopic::wifi, "Comment changer de réseau Wi-Fi ?",
              text("Cliquez sur la pastille Wi-Fi en haut à droite, choisissez un réseau, saisissez son mot "
                   "de passe "
                   "puis validez. Ombrevalte se reconnecte et relance automatiquement un scan pour "
                   "actualiser les "
                   "appareils et la projection annuelle."),
              Kind::wifi),
        entry("ssid", HelpTopic::wifi, "Pourquoi le nom de mon réseau est-il masqué ?",
              text("Ombrevalte lit le SSID auprès de NetworkManager, sans autorisation de localisation : le "
                   "nom est "
                   "remplacé par « Réseau Wi-Fi » quand le point d'accès ne le diffuse pas ou que "
                   "NetworkManager ne "
                   "gère pas la carte Wi-Fi. Vérifiez que le service NetworkManager est actif et gère le "
                   "Wi-Fi, puis "
                   "rouvrez le menu Wi-Fi."),
              Kind::networks),
        entry("missing", HelpTopic::wifi, "Pourquoi certains appareils n'apparaissent-ils pas ?",
              text("Un appareil endormi, isolé par le routeur ou qui ne répond ni à l'ARP ni à Bonjour peut "
                   "manquer. "
                   "Le scan est limité aux réseaux privés de 512 hôtes : réveillez l'appareil puis relancez "
                   "le scan."),
              Kind::scan),
        entry(
            "network-totals", HelpTopic::wifi, "Le changement de réseau modifie-t-il les totaux ?",
            text("Oui. Les appareils détectés et la projection annuelle sont recalculés après le changement "
                 "de "
                 "réseau. Le nom du réseau courant est rappelé au-dessus de la projection pour éviter toute "
                 "confusion."),
            Kind::annual),
        entry("rename", HelpTopic::devices, "Comment renommer un appareil ?",
              text("Faites un clic droit sur sa carte puis « Renommer », ou cliquez sur le crayon dans sa "
                   "fiche. Le "
                   "nom est enregistré localement, associé à l'adresse MAC. Laissez le champ vide pour "
                   "revenir au nom "
                   "détecté."),
              Kind::rename),
        entry(
            "mac", HelpTopic::devices, "D'où vient l'adresse MAC ?",
            text("La MAC de cet ordinateur est lue directement sur l'interface réseau. Celles des autres "
                 "appareils "
                 "proviennent du cache ARP du système, avec une relance ciblée si elle manque. Le badge AUTO "
                 "signale une détection automatique."),
            Kind::mac),
        entry("brand", HelpTopic::devices, "Comment la marque est-elle reconnue ?",
              text("Ombrevalte croise le préfixe OUI de la MAC, les noms d'hôtes, les services Bonjour et "
                   "les ports "
                   "ouverts. Le logo reste indicatif : un monogramme ou l'icône de catégorie s'affiche si la "
                   "marque "
                   "n'est pas reconnue."),
              Kind::identify),
        entry(
            "appearance", HelpTopic::devices, "Puis-je personnaliser l'affichage ?",
            text(
                "Oui : les icônes de catégorie, les logos de marque et le mode jour/nuit s'adaptent à chaque "
                "appareil. L'apparence choisie dans les réglages est mémorisée entre deux lancements."),
            Kind::appearance),
        entry(
            "estimate", HelpTopic::energy, "Comment la consommation est-elle estimée ?",
            text("Chaque catégorie possède un profil (actif, veille, cycle de service). La puissance moyenne "
                 "combine ces valeurs, puis le niveau de confiance élargit la fourchette. Ce n'est pas une "
                 "mesure "
                 "au compteur."),
            Kind::estimate),
        entry(
            "annual", HelpTopic::energy, "Comment est calculée la projection annuelle ?",
            text(
                "La projection additionne les puissances moyennes des appareils affichés sur 365 jours, puis "
                "applique le tarif du kWh réglé. Elle est exprimée en kWh et en euros pour le réseau Wi-Fi "
                "sélectionné."),
            Kind::annual),
        entry("tariff", HelpTopic::energy, "Comment régler le prix du kWh ?",
              text("Ouvrez les réglages (icône curseurs), ajustez le tarif ou choisissez un préréglage. La "
                   "valeur est "
                   "conservée dans les préférences locales et tous les coûts sont recalculés immédiatement."),
              Kind::annual),
        entry("range", HelpTopic::energy, "Pourquoi la fourchette est-elle large ?",
              text("Quand les indices sont faibles (aucun service, MAC aléatoire, ports muets), la confiance "
                   "baisse "
                   "et la fourchette s'élargit. La fiche de l'appareil détaille chaque indice et son poids "
                   "dans la "
                   "décision."),
              Kind::estimate),
        entry("local", HelpTopic::privacy, "Quelles données quittent mon ordinateur ?", privacyAnswer,
              Kind::privacy),
        entry(
            "limits", HelpTopic::privacy, "Quelles sont les limites de l'application ?",
            text("Les puissances sont des estimations par profil, pas des mesures électriques. Les appareils "
                 "endormis ou isolés peuvent manquer, et les adresses MAC aléatoires rendent le constructeur "
                 "difficile à identifier."),
            Kind::privacy),
        entry("creator", HelpTopic::privacy, "Qui a créé Ombrevalte ?",
              text("Ombrevalte est conçu et développé par Orvandel Pradeck, développeur macOS et spécialiste "
                   "des "
                   "systèmes. L'application est native, écrite avec Qt et les bibliothèques de Debian, et "
                   "toutes les "
                   "estimations restent sur cet ordinateur."),
              Kind::creator),
    };
}

const QList<FAQEntry> &entries()
{
    static const QList<FAQEntry> library = build(QString::fromUtf8(ombrevalte::buildinfo::siteHost));
    return library;
}

} // namespace FAQLibrary
