#include "views/devices/DeviceCardView.h"

// What a card shows, worked out from the device once so painting only lays it out.

#include "design/BrandBadge.h"
#include "design/Formatters.h"
#include "design/QVAccessible.h"
#include "model/SafeText.h"
#include "views/devices/DeviceTexts.h"

QString DeviceCardView::Content::categoryLine() const
{
    return categoryName + QStringLiteral(" · ") + ipAddress;
}

QString DeviceCardView::Content::hardwareLine() const
{
    return vendor ? hardware + QStringLiteral(" · ") + *vendor : hardware;
}

DeviceCardView::Content DeviceCardView::contentFor(const Device &device, double monthlyCost)
{
    Content c;
    const PowerEstimate &power = device.power;
    c.name = device.displayName();
    c.category = device.category;
    c.categoryName = device.category.shortDisplayName();
    c.ipAddress = device.host.ipAddress;
    c.hardware = device.host.macAddress.value_or(QStringLiteral("MAC en cours de détection"));
    c.vendor = device.host.vendor;
    c.confidence = power.confidence;
    c.confidenceText = DeviceTexts::confidence(power.confidence);
    c.confidenceColour = DeviceTexts::confidenceColour(power.confidence);
    c.watts = power.averageWatts;
    c.wattsText = Formatters::watts(power.averageWatts);
    c.energyText = DeviceTexts::kilowattHours(DeviceTexts::monthlyEnergy(power.averageWatts));
    c.costText = Formatters::euro(monthlyCost, 2) + QStringLiteral(" / mois");
    c.activeText = QStringLiteral("Actif ") + DeviceTexts::watts(power.activeWatts);
    c.standbyText = QStringLiteral("veille ") + DeviceTexts::watts(power.standbyWatts);
    if (!device.host.services.isEmpty())
        c.serviceCount = int(device.host.services.size());
    c.brand = BrandCatalog::brand(device);
    c.accessibleName =
        text::shownOnOneLine(text::Outside(c.name)).text() + QStringLiteral(", ") +
        device.category.displayName() + QStringLiteral(", ") + Formatters::watts(power.averageWatts) +
        QStringLiteral(" watts estimés, MAC ") +
        QVAccessible::spokenMeasures(device.host.macAddress.value_or(QStringLiteral("non disponible"))) +
        QStringLiteral(", confiance ") + c.confidenceText + QStringLiteral(", ") +
        BrandBadge::accessibleNameFor(c.brand) + QStringLiteral(", ") +
        QVAccessible::spokenMeasures(Formatters::euro(monthlyCost, 2)) + QStringLiteral(" par mois");
    return c;
}
