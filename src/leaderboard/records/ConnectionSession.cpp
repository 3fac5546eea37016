/*
 * Builds connection records in two ways, with a newly generated key pair or from stored values,
 * and both derive PublicKey from the same pair that fills ServerKeys.
 */
#include "leaderboard/records/ConnectionSession.h"

#include "toolbox/rsa/RsaEncryption.h"

#include <utility>

namespace Com::Quarnel::Tallyo::DTO {

using PackrelToolbox::RSA::RsaEncryption;

ConnectionSession::ConnectionSession(Text ipAddress, int keyLength)
    : IPAddress(std::move(ipAddress)), CreateDate(DateTime::UtcNow()) {
    const RsaEncryption serverKey = RsaEncryption::Generate(keyLength);
    ServerKeys = serverKey.ExportPrivateKeyBlob();
    PublicKey = serverKey.GetinternalKey();
}

// PublicKey reads the member ServerKeys, since the parameter has been moved from by then. This
// relies on ServerKeys being declared before PublicKey.
ConnectionSession::ConnectionSession(std::int32_t connectionSessionId, Bytes playerPublicKey,
                                     Bytes serverKeys, Text iPAddress, DateTime createDate,
                                     int /*keySize*/)
    : ConnectionSessionID(connectionSessionId),
      PlayerPublicKey(std::move(playerPublicKey)),
      ServerKeys(std::move(serverKeys)),
      IPAddress(std::move(iPAddress)),
      CreateDate(createDate),
      PublicKey(RsaEncryption(ServerKeys).GetinternalKey()) {}

}  // namespace Com::Quarnel::Tallyo::DTO
