/*
 * Tests the RSA layer from the channel down to the key blobs. The Channel tests send messages
 * between two ends that hold each other's public key and check block sizes, padding and failures.
 * The KeyBlobs tests check the exported byte layout, what a public or a private import can do, and
 * that damaged blobs are refused. The blob tests make their own keys, while the Channel tests
 * share one pair of ends.
 */
#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/rsa/KeyPairs.h"
#include "toolbox/rsa/RsaCommunication.h"
#include "toolbox/rsa/RsaEncryption.h"
#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace rsa = Com::Quarnel::PackrelToolbox::RSA;
namespace Crypto = Com::Quarnel::PackrelToolbox::Crypto;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Com::Quarnel::PackrelToolbox::PackrelToolbox::RSA::KeyPairs;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte n is (n * 7 + 1) mod 256: 1, 8, 15 and so on. As 7 is odd, values repeat only after 256
// bytes, so swapped or repeated pieces of 117 bytes would show up in a comparison.
Bytes PatternedBytes(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t at = 0; at < count; ++at) bytes[at] = static_cast<std::uint8_t>(at * 7 + 1);
    return bytes;
}

// Two ends wired to each other, as the client and the service are after the handshake.
struct Channel : ::testing::Test {
    // Runs once for the whole suite, because making keys is slow. Both ends must exist before
    // either can be given the other's public key. The tests share these objects, so a test that
    // set another remote key would break those after it.
    static void SetUpTestSuite() {
        client = new rsa::RsaCommunication();
        service = new rsa::RsaCommunication();
        client->SetRemotePublicKeyInfo(service->GetPublicKey());
        service->SetRemotePublicKeyInfo(client->GetPublicKey());
    }
    static void TearDownTestSuite() {
        delete client;
        delete service;
    }
    static rsa::RsaCommunication* client;
    static rsa::RsaCommunication* service;
};
rsa::RsaCommunication* Channel::client = nullptr;
rsa::RsaCommunication* Channel::service = nullptr;

// A 1024-bit block is 128 bytes, and PKCS#1 v1.5 padding takes at least 11 of them, which leaves
// 117 for the message. The cases sit on both sides of each boundary: 234 is two full pieces, 235
// needs a third. For 4096 bytes, 35 pieces hold 4095, so a 36th is needed and 36 * 128 = 4608. An
// empty message gives no block at all.
TEST_F(Channel, EncryptedLengthIsOneBlockPer117Bytes) {
    const struct {
        std::size_t Plain;
        std::size_t Encrypted;
    } cases[] = {{0, 0}, {1, 128}, {117, 128}, {118, 256}, {234, 256}, {235, 384}, {4096, 4608}};
    for (const auto& each : cases) {
        const Bytes message = PatternedBytes(each.Plain);
        const Bytes encrypted = client->EncryptBytes(message);
        EXPECT_EQ(encrypted.size(), each.Encrypted) << each.Plain;
        EXPECT_EQ(service->DecryptBytes(encrypted), message) << each.Plain;
    }
}

// 118 bytes split into pieces of 117 and 1. Each 128-byte block decrypts without the other, and
// encrypting the same message again gives different bytes because the padding is random.
TEST_F(Channel, PiecesAreIndependentBlocksWithRandomPadding) {
    const Bytes message = PatternedBytes(118);
    const Bytes encrypted = client->EncryptBytes(message);
    EXPECT_NE(client->EncryptBytes(message), encrypted);
    const Bytes first(encrypted.begin(), encrypted.begin() + 128);
    const Bytes second(encrypted.begin() + 128, encrypted.end());
    EXPECT_EQ(service->DecryptBytes(first), Bytes(message.begin(), message.begin() + 117));
    EXPECT_EQ(service->DecryptBytes(second), Bytes{message.back()});
}

// 200 bytes encrypt to two blocks, 256 bytes in all. Empty input is valid and gives an empty
// result.
TEST_F(Channel, BadMessagesFailWithoutPartialResults) {
    const Bytes encrypted = client->EncryptBytes(PatternedBytes(200));
    EXPECT_EQ(service->DecryptBytes(Bytes{}), Bytes{});
    // 200 is not a multiple of 128, so this is reported as a bad argument and not as a
    // cryptographic failure.
    EXPECT_THROW(service->DecryptBytes(Bytes(encrypted.begin(), encrypted.begin() + 200)),
                 std::invalid_argument);
    Bytes tampered = encrypted;
    // Offset 200 lies in the second block, so the first is still intact; the call must throw all
    // the same and not hand back the first 117 bytes.
    tampered[200] ^= 0x40;
    EXPECT_THROW(service->DecryptBytes(tampered), Crypto::CryptographicException);
    EXPECT_THROW(client->DecryptBytes(encrypted), Crypto::CryptographicException)
        << "only the addressed end can decrypt";
    EXPECT_THROW(rsa::RsaCommunication().EncryptBytes(PatternedBytes(3)), std::logic_error)
        << "no remote key yet";
    // EncryptMessage does not split its input, so one byte over the limit of 117 fails, where
    // EncryptBytes would use two blocks.
    EXPECT_THROW(client->EncryptMessage(PatternedBytes(118)), Crypto::CryptographicException);
}

// The 148 bytes are a 20-byte head and a 128-byte modulus. Numbers are little-endian: 00 04 00 00
// at offset 12 is 1024 bits, and 01 00 01 00 at offset 16 is the exponent 65537.
TEST(KeyBlobs, PublicBlobHeadAndSize) {
    const rsa::RsaEncryption key;
    const Bytes blob = key.GetinternalKey();
    ASSERT_EQ(blob.size(), 148u);
    const Bytes head{0x06, 0x02, 0x00, 0x00, 0x00, 0xA4, 0x00, 0x00, 0x52, 0x53,
                     0x41, 0x31, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00};
    EXPECT_EQ(Bytes(blob.begin(), blob.begin() + 20), head);
    EXPECT_EQ(blob[20] & 0x01, 0x01) << "the modulus starts with its least significant byte";
    EXPECT_GE(blob.back(), 0x80) << "and ends with its most significant";
    EXPECT_EQ(rsa::RsaCommunication().GetPublicKey().size(), 148u);
}

// The private blob has the same head and modulus, then five numbers of 64 bytes and a private
// exponent of 128: 20 + 128 + 320 + 128 = 596. Its head differs from the public one at offsets 0
// and 11.
TEST(KeyBlobs, PrivateBlobLayoutAndWhatEachImportCanDo) {
    const KeyPairs pairs(1024);
    ASSERT_EQ(pairs.LocalPrivateKeys.size(), 596u);
    EXPECT_EQ(pairs.LocalPublicKey.size(), 148u);
    const Bytes privateHead{0x07, 0x02, 0x00, 0x00, 0x00, 0xA4, 0x00, 0x00, 0x52, 0x53,
                            0x41, 0x32, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00};
    EXPECT_EQ(Bytes(pairs.LocalPrivateKeys.begin(), pairs.LocalPrivateKeys.begin() + 20),
              privateHead);
    EXPECT_TRUE(std::equal(pairs.LocalPrivateKeys.begin() + 20,
                           pairs.LocalPrivateKeys.begin() + 148, pairs.LocalPublicKey.begin() + 20))
        << "same modulus";
    EXPECT_NE(pairs.LocalPublicKey, pairs.RemotePublicKey) << "two independent pairs";

    const rsa::RsaEncryption publicOnly(pairs.LocalPublicKey);
    const rsa::RsaEncryption full(pairs.LocalPrivateKeys);
    const Bytes block = publicOnly.Encrypt(PatternedBytes(117));
    EXPECT_EQ(full.Decrypt(block), PatternedBytes(117));
    EXPECT_THROW(publicOnly.Decrypt(block), Crypto::CryptographicException);
    EXPECT_FALSE(publicOnly.HasPrivateKey());
    EXPECT_EQ(full.GetinternalKey(), pairs.LocalPublicKey) << "never exports private parameters";
    EXPECT_EQ(full.ExportPrivateKeyBlob(), pairs.LocalPrivateKeys);
    EXPECT_THROW(publicOnly.ExportPrivateKeyBlob(), Crypto::CryptographicException);
}

TEST(KeyBlobs, StoredBlobsBuildAChannelFromBytesOrBase64) {
    const KeyPairs pairs(1024);
    // The keys are crossed: each end takes its own private blob and the other pair's public blob.
    // Giving an end both halves of one pair would leave the two unable to read each other.
    const rsa::RsaCommunication administrator(pairs.LocalPrivateKeys, pairs.RemotePublicKey);
    const rsa::RsaCommunication service(ps::Base64Encode(pairs.RemotePrivateKeys),
                                        ps::Base64Encode(pairs.LocalPublicKey));
    const Bytes message = PatternedBytes(300);
    EXPECT_EQ(service.DecryptBytes(administrator.EncryptBytes(message)), message);
    EXPECT_EQ(administrator.DecryptBytes(service.EncryptBytes(message)), message);
    EXPECT_EQ(administrator.GetPublicKey(), pairs.LocalPublicKey);
}

TEST(KeyBlobs, MalformedBlobsFailOnImport) {
    const KeyPairs pairs(1024);
    // Takes the blob by value, so each case damages a fresh copy and differs from a good blob in
    // one byte.
    auto changed = [](Bytes blob, std::size_t at, std::uint8_t value) {
        blob[at] = value;
        return blob;
    };
    const Bytes& good = pairs.LocalPrivateKeys;
    const Bytes& goodPublic = pairs.LocalPublicKey;
    const std::vector<Bytes> malformed{
        {},
        Bytes(goodPublic.begin(), goodPublic.begin() + 20),
        Bytes(goodPublic.begin(), goodPublic.end() - 1),
        changed(goodPublic, 0, 0x05),                 // blob type
        changed(goodPublic, 1, 0x03),                 // version
        changed(goodPublic, 5, 0x66),                 // algorithm
        changed(goodPublic, 11, 0x32),                // private magic on a public blob
        changed(goodPublic, 13, 0x08),                // bit length 2048 with a 1024-bit modulus
        changed(goodPublic, 16, 0x02),                // even exponent
        changed(goodPublic, 20, goodPublic[20] ^ 1),  // even modulus
        changed(good, 11, 0x31),                      // public magic on a private blob
        changed(good, 150, good[150] ^ 0x10),         // prime that does not divide the modulus
        Bytes(good.begin(), good.end() - 1),
    };
    for (std::size_t index = 0; index < malformed.size(); ++index) {
        // Braces are needed here: with parentheses the statement would declare an array named
        // malformed.
        EXPECT_THROW(rsa::RsaEncryption{malformed[index]}, Crypto::CryptographicException) << index;
    }
    rsa::RsaEncryption key(goodPublic);
    EXPECT_THROW(key.SetinternalKey(malformed.back()), Crypto::CryptographicException);
    EXPECT_EQ(key.GetinternalKey(), goodPublic) << "a failed import leaves the key as it was";
}

}  // namespace
