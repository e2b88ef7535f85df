#pragma once
// Network reachability as the desktop can tell it, and the time server setting. The device counts as
// reachable when some interface other than loopback is up and running with an IPv4 address or an IPv6
// address beyond link-local: the desktop's counterpart of a phone's "carrier data or local network".
// Tests (and a developer without a network) can pin the answer with SetReachableOverride.

#include <optional>
#include <string>

struct ifaddrs;

namespace ec {

class Network {
public:
    static bool IsReachable();
    // Pins IsReachable to a value; std::nullopt goes back to asking the system.
    static void SetReachableOverride(std::optional<bool> reachable);
    // The rule above applied to a getifaddrs list.
    static bool HasUsableInterface(const ifaddrs* interfaces);

    // EDGECART_TIME_SERVER when set and not empty, else "https://www.google.com". The executable's
    // --time-server option takes precedence over both.
    static std::string DefaultTimeServerUrl();
};

} // namespace ec
