#include "views/devices/DeviceTexts.h"

#include "design/Formatters.h"
#include "design/QVTheme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>

#include <algorithm>
#include <cmath>

QString DeviceTexts::confidence(double confidence)
{
    return std::isfinite(confidence) ? Formatters::percent(confidence) : QStringLiteral("—");
}

QVColor DeviceTexts::confidenceColour(double confidence)
{
    if (confidence >= 0.75)
        return QVTheme::mint;
    if (confidence >= 0.45)
        return QVTheme::amber;
    return QVTheme::coral;
}

double DeviceTexts::monthlyEnergy(double averageWatts)
{
    return averageWatts * 24.0 * 30.0 / 1000.0;
}

double DeviceTexts::annualEnergy(double averageWatts)
{
    return averageWatts * 24.0 * 365.0 / 1000.0;
}

QString DeviceTexts::watts(double watts)
{
    return Formatters::watts(watts) + QStringLiteral(" W");
}

QString DeviceTexts::kilowattHours(double kWh)
{
    return Formatters::energy(kWh) + QStringLiteral(" kWh");
}

QString DeviceTexts::serviceName(const QString &serviceType)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("airplay"), QStringLiteral("AirPlay")},
        {QStringLiteral("raop"), QStringLiteral("AirPlay Audio")},
        {QStringLiteral("googlecast"), QStringLiteral("Google Cast")},
        {QStringLiteral("companion-link"), QStringLiteral("Companion")},
        {QStringLiteral("sleep-proxy"), QStringLiteral("Sleep Proxy")},
        {QStringLiteral("spotify-connect"), QStringLiteral("Spotify Connect")},
        {QStringLiteral("pdl-datastream"), QStringLiteral("Impression")},
        {QStringLiteral("afpovertcp"), QStringLiteral("AFP")},
        {QStringLiteral("http"), QStringLiteral("HTTP")},
        {QStringLiteral("https"), QStringLiteral("HTTPS")},
        {QStringLiteral("ipp"), QStringLiteral("IPP")},
        {QStringLiteral("ipps"), QStringLiteral("IPP")},
        {QStringLiteral("smb"), QStringLiteral("SMB")},
        {QStringLiteral("ssh"), QStringLiteral("SSH")},
    };
    QString cleaned = serviceType;
    cleaned.remove(QLatin1Char('_'));
    cleaned.remove(QStringLiteral(".tcp"));
    cleaned.remove(QStringLiteral(".udp"));
    if (auto it = names.constFind(cleaned.toLower()); it != names.constEnd())
        return *it;
    // Capitalised: a word starts after any character that is not a letter or a digit.
    QString result = cleaned.toLower();
    bool wordStart = true;
    for (QChar &ch : result) {
        if (ch.isLetterOrNumber()) {
            if (wordStart)
                ch = ch.toUpper();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return result;
}

QStringList DeviceTexts::serviceNames(const QSet<QString> &serviceTypes)
{
    QStringList types(serviceTypes.begin(), serviceTypes.end());
    // Character by character (UTF-16 units order, which matches for the scan's ASCII types).
    std::sort(types.begin(), types.end());
    QStringList names;
    for (const QString &type : types)
        names << serviceName(type);
    return names;
}

QStringList DeviceTexts::portTexts(const QSet<int> &ports)
{
    QList<int> sorted(ports.begin(), ports.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    for (int port : sorted)
        texts << QString::number(port);
    return texts;
}

void DeviceTexts::copyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    auto *data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
}
