#include "network/scan/ScanServices.h"

#include "network/scan/AvahiBonjourBrowser.h"
#include "network/scan/LinuxNetworkSystem.h"
#include "network/scan/LinuxSources.h"

namespace ombrevalte {

ScanServices ScanServices::linuxDefaults()
{
    ScanServices services;
    services.network = std::make_shared<LinuxNetworkSystem>();
    services.arp = std::make_shared<ProcArpSource>();
    services.wakeUp = std::make_shared<UdpWakeUpSender>();
    services.ports = std::make_shared<TcpPortProbe>();
    services.names = std::make_shared<ReverseResolver>();
    services.clock = std::make_shared<SystemClock>();
    services.bonjour = std::make_shared<AvahiBonjourBrowser>();
    return services;
}

} // namespace ombrevalte
