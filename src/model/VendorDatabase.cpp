#include "model/VendorDatabase.h"

#include <QHash>

namespace {

const QHash<QString, QString> &prefixes()
{
    static const QHash<QString, QString> table = [] {
        struct Maker {
            const char *name;
            std::initializer_list<const char *> keys;
        };
        const Maker makers[] = {
            {"Apple",
             {"3c22fb", "f01898", "a483e7", "d0817a", "705681", "001b63", "000393", "001ec2", "002500",
              "0026bb", "7831c1", "28cfe9"}},
            {"Samsung", {"8c7712", "001fcc"}},
            {"LG Electronics", {"001c62"}},
            {"Sony", {"0013a9"}},
            {"Roku", {"b0a737", "dc3a5e"}},
            {"Amazon", {"44650d", "74c246"}},
            {"Google", {"f4f5d8", "546009"}},
            {"Sonos", {"5caafd", "7828ca"}},
            {"Raspberry Pi", {"b827eb", "dca632", "e45f01"}},
            {"Espressif", {"240ac4", "84f3eb", "a4cf12"}},
            {"Philips Hue", {"001788"}},
            {"Ubiquiti", {"245a4c", "788a20"}},
            {"Synology", {"001132"}},
            {"HP", {"3cd92b", "001b78"}},
            {"Brother", {"008077"}},
            {"Canon", {"000085"}},
            {"Netgear", {"a040a0"}},
            {"TP-Link", {"50c7bf"}},
            {"Nintendo", {"58bda3", "0009bf"}},
            {"Microsoft", {"0050f2", "7c1e52"}},
        };
        QHash<QString, QString> map;
        for (const Maker &maker : makers) {
            for (const char *key : maker.keys)
                map.insert(QString::fromLatin1(key), QString::fromUtf8(maker.name));
        }
        return map;
    }();
    return table;
}

} // namespace

std::optional<QString> VendorDatabase::vendor(const QString &hardwareAddress)
{
    QString compact = hardwareAddress;
    compact.remove(QLatin1Char(':')).remove(QLatin1Char('-'));
    compact = compact.toLower();
    if (compact.size() <= 5)
        return std::nullopt;

    const auto found = prefixes().constFind(compact.left(6));
    if (found == prefixes().constEnd())
        return std::nullopt;
    return *found;
}
