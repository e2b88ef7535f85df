/*
 * Judges connectivity from the system's interface list alone, without sending any traffic.
 * IsReachable answers from the pinned value if there is one; otherwise it takes a new getifaddrs
 * list on that call, lets HasUsableInterface judge it and frees it. The pin is one process-wide
 * atomic, so setting it affects later calls from any thread.
 */
#include "Network.h"

#include <atomic>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace ec {

namespace {
// -1: ask the system; 0 or 1: pinned.
std::atomic<int> reachableOverride{-1};
} // namespace

bool Network::HasUsableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An entry may have no address at all, so the null test must come before sa_family is read
        // below.
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP) ||
            !(entry->ifa_flags & IFF_RUNNING))
            continue;
        if (entry->ifa_addr->sa_family == AF_INET)
            return true;
        if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            if (!IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&address->sin6_addr))
                return true;
        }
    }
    return false;
}

bool Network::IsReachable() {
    int pinned = reachableOverride.load();
    if (pinned >= 0)
        return pinned == 1;
    ifaddrs* interfaces = nullptr;
    // A failed query counts as unreachable.
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool reachable = HasUsableInterface(interfaces);
    freeifaddrs(interfaces);
    return reachable;
}

void Network::SetReachableOverride(std::optional<bool> reachable) {
    reachableOverride.store(reachable ? (*reachable ? 1 : 0) : -1);
}

std::string Network::DefaultTimeServerUrl() {
    const char* url = std::getenv("EDGECART_TIME_SERVER");
    return url && *url ? std::string(url) : std::string("https://www.google.com");
}

} // namespace ec
