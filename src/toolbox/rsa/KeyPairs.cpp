/*
 * Generates the two pairs one after the other and keeps just their blobs: the key objects are
 * destroyed when the constructor returns, and nothing is stored unless both generations succeed.
 */
#include "toolbox/rsa/KeyPairs.h"

#include "toolbox/rsa/RsaEncryption.h"

namespace Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA {

KeyPairs::KeyPairs(int keySize) {
    const auto remote = ::Com::Quarnel::PackrelToolbox::RSA::RsaEncryption::Generate(keySize);
    const auto local = ::Com::Quarnel::PackrelToolbox::RSA::RsaEncryption::Generate(keySize);
    RemotePrivateKeys = remote.ExportPrivateKeyBlob();
    RemotePublicKey = remote.GetinternalKey();
    LocalPrivateKeys = local.ExportPrivateKeyBlob();
    LocalPublicKey = local.GetinternalKey();
}

}  // namespace Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA
