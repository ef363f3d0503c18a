#include "model/PowerInferenceEngine.h"

#include <algorithm>

namespace {

constexpr int listedServices = 4;
constexpr int listedPorts = 5;
constexpr double maximumConfidence = 0.97;

// Rationale numbers are never localised: always a full stop as decimal separator.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Ascending Unicode code-point order (UTF-16 order differs above the surrogate range).
bool codePointLess(const QString &a, const QString &b)
{
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

QString profileSentence(DeviceCategory category, const PowerProfile &profile)
{
    return QStringLiteral("Profil %1 : %2 W actif, %3 W en veille, %4 % du temps actif.")
        .arg(category.displayName().toLower(), fixed(profile.activeWatts, 1), fixed(profile.standbyWatts, 1),
             fixed(profile.dutyCycle * 100, 0));
}

std::optional<QString> signalSentence(const DiscoveredHost &host)
{
    QStringList parts;
    if (!host.services.isEmpty()) {
        QStringList services(host.services.cbegin(), host.services.cend());
        std::sort(services.begin(), services.end(), codePointLess);
        parts.append(QStringLiteral("Bonjour ") + services.mid(0, listedServices).join(QStringLiteral(", ")));
    }
    if (!host.openPorts.isEmpty()) {
        QList<int> ports(host.openPorts.cbegin(), host.openPorts.cend());
        std::sort(ports.begin(), ports.end());
        QStringList texts;
        for (int port : ports.mid(0, listedPorts))
            texts.append(QString::number(port));
        parts.append(QStringLiteral("ports ") + texts.join(QStringLiteral(", ")));
    }
    if (host.vendor)
        parts.append(QStringLiteral("OUI ") + *host.vendor);
    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("Signaux : ") + parts.join(QStringLiteral(" · ")) + QLatin1Char('.');
}

} // namespace

const QHash<DeviceCategory, PowerProfile> &PowerInferenceEngine::profiles()
{
    static const QHash<DeviceCategory, PowerProfile> table{
        {DeviceCategory::smartTV, {100, 0.5, 0.35}},   {DeviceCategory::streamingBox, {5, 0.5, 0.40}},
        {DeviceCategory::computer, {30, 1, 0.45}},     {DeviceCategory::mobile, {6, 0.2, 0.25}},
        {DeviceCategory::router, {8, 7, 1}},           {DeviceCategory::printer, {18, 1.5, 0.04}},
        {DeviceCategory::gameConsole, {90, 1, 0.15}},  {DeviceCategory::speaker, {5, 1, 0.20}},
        {DeviceCategory::camera, {6, 5.5, 1}},         {DeviceCategory::nas, {25, 10, 1}},
        {DeviceCategory::homeAutomation, {1.5, 1, 1}}, {DeviceCategory::unknown, {8, 2, 0.50}},
    };
    return table;
}

Device PowerInferenceEngine::infer(const DiscoveredHost &host, bool isDemo)
{
    const CategoryResult result = inferCategory(host);
    const PowerProfile profile = profiles().value(result.category, profiles().value(DeviceCategory::unknown));

    QStringList rationale = result.reasons;
    rationale.append(profileSentence(result.category, profile));
    if (auto sentence = signalSentence(host))
        rationale.append(*sentence);

    const double confidence = std::clamp(result.confidence, 0.0, maximumConfidence);
    const double duty = std::clamp(profile.dutyCycle, 0.0, 1.0);
    const double average = profile.standbyWatts + (profile.activeWatts - profile.standbyWatts) * duty;
    // The range narrows as the category becomes more certain.
    const double spread = 0.55 - 0.4 * confidence;

    Device device;
    device.host = host;
    device.category = result.category;
    device.power = PowerEstimate{profile.activeWatts,
                                 profile.standbyWatts,
                                 profile.dutyCycle,
                                 average,
                                 std::max(0.0, average * (1 - spread)),
                                 average * (1 + spread),
                                 confidence,
                                 rationale};
    device.isDemo = isDemo;
    return device;
}
