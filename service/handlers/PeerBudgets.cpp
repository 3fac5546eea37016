/*
 * Charges each kind of costly work to budgets of its own, all timed by one clock. Addresses go
 * through AddressKey first, so that the budgets kept by address agree on who a peer is. Large
 * decryptions are limited by how many run at once instead, through a slot that gives its place
 * back when destroyed.
 */
#include "service/handlers/PeerBudgets.h"

#include <arpa/inet.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace Orbvale::Service::Handlers {

std::string AddressKey(const std::string& ipAddress) {
    in6_addr address{};
    // Text that does not parse as IPv6, such as an IPv4 address, is its own key.
    if (inet_pton(AF_INET6, ipAddress.c_str(), &address) != 1) return ipAddress;
    // Clears the last 8 of the 16 bytes, leaving the 64-bit prefix.
    std::fill(std::begin(address.s6_addr) + 8, std::end(address.s6_addr), std::uint8_t{0});
    char prefix[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &address, prefix, sizeof prefix);
    return std::string(prefix) + "/64";
}

namespace {

std::string ConnectionKey(std::int32_t connectionId) {
    return std::to_string(connectionId);
}

}  // namespace

PeerBudgets::PeerBudgets(const RequestLimits& requestLimits, const Clock& time)
    : limits(requestLimits),
      clock(time),
      handshakes(limits.HandshakesPerAddress),
      rsaByAddress(limits.RsaBlocksPerAddress),
      rsaByConnection(limits.RsaBlocksPerConnection),
      triesByAddress(limits.CodeTriesPerAddress),
      triesByConnection(limits.CodeTriesPerConnection),
      registrations(limits.RegistrationsPerAddress),
      largeDecryptions(static_cast<std::ptrdiff_t>(limits.LargeDecryptions)) {}

bool PeerBudgets::TakeHandshake(const std::string& ipAddress) {
    return handshakes.TryTake(AddressKey(ipAddress), clock.Now());
}

bool PeerBudgets::TakeRsaBlocks(const std::string& ipAddress, std::int32_t connectionId,
                                std::size_t blocks) {
    const DateTime now = clock.Now();
    const auto cost = static_cast<double>(blocks);
    // The address is charged first; if it refuses, the connection's budget is left alone.
    return rsaByAddress.TryTake(AddressKey(ipAddress), now, cost) &&
           rsaByConnection.TryTake(ConnectionKey(connectionId), now, cost);
}

bool PeerBudgets::TakeCodeTry(const RequestContext& context) {
    const DateTime now = clock.Now();
    return triesByAddress.TryTake(AddressKey(context.IpAddress), now) &&
           triesByConnection.TryTake(ConnectionKey(context.ConnectionId), now);
}

bool PeerBudgets::TakeRegistration(const std::string& ipAddress) {
    return registrations.TryTake(AddressKey(ipAddress), clock.Now());
}

PeerBudgets::DecryptionSlot PeerBudgets::TryLargeDecryption() {
    // Does not wait for a place. The slot points at this object's semaphore, so it must not
    // outlive it.
    return largeDecryptions.try_acquire() ? DecryptionSlot(&largeDecryptions) : DecryptionSlot();
}

}  // namespace Orbvale::Service::Handlers
