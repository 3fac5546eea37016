/*
 * Checks AES-CBC encryption with its own padding, alone and combined with compression and
 * serialization. Fixed keys and counting bytes make the inputs repeatable, so differences between
 * two ciphertexts come from the random filler in the last block. OpenSSL called directly serves as
 * the second party, both to compare blocks and to produce data that must decrypt. The compressed
 * forms turn an object into bytes, compress and encrypt them, and undo this on reading.
 */
#include "toolbox/crypto/CryptoKeys.h"
#include "toolbox/crypto/CryptographicException.h"
#include "toolbox/crypto/Encryption.h"
#include "toolbox/serialization/Serialization.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Crypto = Com::Quarnel::PackrelToolbox::Crypto;
namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Values wrap after 255, so a long array repeats its pattern every 256 bytes.
Bytes CountingBytes(std::size_t count, std::uint8_t start = 0) {
    Bytes bytes(count);
    for (std::size_t at = 0; at < count; ++at) bytes[at] = static_cast<std::uint8_t>(start + at);
    return bytes;
}

// Built on first use and shared by the tests. Both parts are 16 bytes, which selects AES-128 and
// fills one block for the IV.
const Crypto::CryptoKeys& Keys() {
    static const Crypto::CryptoKeys keys(CountingBytes(16, 0x10), CountingBytes(16, 0xA0));
    return keys;
}

// OpenSSL's own AES-CBC with its PKCS#7 padding, as another party would encrypt.
Bytes EncryptPkcs7(const Bytes& plain, const Crypto::ICryptoKeys& keys) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, keys.Key().data(), keys.IV().data());
    // Padding adds between 1 and 16 bytes, so one extra block is always enough room.
    Bytes cipher(plain.size() + 16);
    int written = 0;
    int final = 0;
    EVP_EncryptUpdate(context, cipher.data(), &written, plain.data(),
                      static_cast<int>(plain.size()));
    // The update call wrote only whole blocks; the padded rest goes right behind them. For 40
    // bytes that is 32 and then 16, 48 in all.
    EVP_EncryptFinal_ex(context, cipher.data() + written, &final);
    EVP_CIPHER_CTX_free(context);
    cipher.resize(static_cast<std::size_t>(written + final));
    return cipher;
}

// A small record for the object forms of the calls. The serializer ties each member to a number,
// and the optional text can be absent.
struct Note {
    std::optional<std::string> Text;
    std::int32_t Count = 0;
    static constexpr auto PackrelSerializer =
        ps::Class(ps::Key(0, &Note::Text), ps::Key(1, &Note::Count));
};

TEST(CryptoKeysConstruction, FromGuidsBytesAndTexts) {
    const auto keyGuid = ps::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    const Crypto::CryptoKeys fromGuids(keyGuid, ps::Guid());
    // The first three groups of a GUID are stored with their low byte first, so 00112233 becomes
    // 33 22 11 00, while the last eight bytes keep their written order.
    EXPECT_EQ(fromGuids.Key(), (Bytes{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99,
                                      0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}));
    EXPECT_EQ(fromGuids.IV(), Bytes(16, 0x00));

    // Byte arrays are taken at any length; a wrong length is reported only when the keys are used.
    const Crypto::CryptoKeys fromBytes(Bytes{1, 2, 3}, Bytes{4});
    EXPECT_EQ(fromBytes.Key(), (Bytes{1, 2, 3}));
    EXPECT_EQ(fromBytes.IV(), (Bytes{4}));

    const Crypto::CryptoKeys fromTexts("abc", "abcdefghijklmnopqrst");
    // Texts are brought to 16 bytes: three letters get 13 spaces, and of twenty letters only the
    // first sixteen are kept.
    const std::string padded = "abc" + std::string(13, ' ');
    EXPECT_EQ(fromTexts.Key(), Bytes(padded.begin(), padded.end()));
    // The end is moved back by one to leave out the literal's terminating zero.
    EXPECT_EQ(fromTexts.IV(),
              Bytes(std::begin("abcdefghijklmnop"), std::end("abcdefghijklmnop") - 1));
    EXPECT_EQ(Crypto::CryptoKeys("\xC3\xA9", "").Key()[0], 0x3F) << "non-ASCII becomes '?'";
}

TEST(Encryption, CipherLengthIsWholeBlocksWithAtLeastOneBytePadding) {
    // The cipher length is (plain / 16 + 1) * 16. A full block of plain bytes therefore gains a
    // whole block of padding: 16 gives 32, and 4096 gives 4112.
    const struct {
        std::size_t Plain;
        std::size_t Cipher;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {4096, 4112}};
    for (const auto& each : cases) {
        const Bytes plain = CountingBytes(each.Plain);
        const Bytes cipher = Crypto::Encryption::Instance().Encrypt(plain, Keys());
        EXPECT_EQ(cipher.size(), each.Cipher) << each.Plain;
        EXPECT_EQ(Crypto::Encryption::Instance().Decrypt(cipher, Keys()), plain) << each.Plain;
    }
}

TEST(Encryption, RandomFillerChangesOnlyTheLastBlock) {
    const Bytes plain = CountingBytes(40);
    const Bytes first = Crypto::Encryption::Instance().Encrypt(plain, Keys());
    const Bytes second = Crypto::Encryption::Instance().Encrypt(plain, Keys());
    // 40 bytes fill two blocks and put 8 into a third, so the first 32 cipher bytes must agree and
    // the last 16 hold the filler.
    EXPECT_TRUE(std::equal(first.begin(), first.end() - 16, second.begin()));
    EXPECT_NE(Bytes(first.end() - 16, first.end()), Bytes(second.end() - 16, second.end()));
    // The same blocks as another AES-CBC, apart from the padded one.
    const Bytes pkcs7 = EncryptPkcs7(plain, Keys());
    // In CBC a block depends only on itself and the ones before it, so different padding at the
    // end leaves the earlier blocks equal.
    EXPECT_TRUE(std::equal(first.begin(), first.end() - 16, pkcs7.begin()));
}

TEST(Encryption, KeyLengthSelectsTheAesVariant) {
    // 16, 24 and 32 bytes stand for AES-128, AES-192 and AES-256.
    for (std::size_t keyLength : {16u, 24u, 32u}) {
        const Crypto::CryptoKeys keys(CountingBytes(keyLength), CountingBytes(16));
        const Bytes plain = CountingBytes(33);
        EXPECT_EQ(Crypto::Encryption::Instance().Decrypt(
                      Crypto::Encryption::Instance().Encrypt(plain, keys), keys),
                  plain);
    }
    // A 32-byte key whose first half is the 16-byte key must not give AES-128's blocks.
    Bytes longKey = Keys().Key();
    longKey.resize(32, 0);
    const Crypto::CryptoKeys aes256(longKey, Keys().IV());
    // The 16 plain bytes fill the first block, so no random filler reaches the bytes compared and
    // the result is the same on every run. If the longer key were cut to 16 bytes, they would be
    // equal.
    EXPECT_NE(Bytes(Crypto::Encryption::Instance().Encrypt(CountingBytes(16), aes256)).front(),
              Bytes(Crypto::Encryption::Instance().Encrypt(CountingBytes(16), Keys())).front());
}

TEST(Encryption, DataPaddedByAnotherPartyWithPkcs7Decrypts) {
    // PKCS#7 repeats the padding length in every padding byte: 5 bytes of data are followed by
    // eleven bytes of value 11. Decryption must accept that as well as random filler before the
    // length byte.
    for (std::size_t size : {0u, 5u, 16u, 31u}) {
        const Bytes plain = CountingBytes(size, 3);
        EXPECT_EQ(Crypto::Encryption::Instance().Decrypt(EncryptPkcs7(plain, Keys()), Keys()),
                  plain);
    }
}

TEST(Encryption, BadKeysAndBadCiphertextFail) {
    auto& encryption = Crypto::Encryption::Instance();
    const Bytes cipher = encryption.Encrypt(CountingBytes(20), Keys());
    // 20 plain bytes give 32 cipher bytes; dropping one leaves 31, which is not a whole number of
    // blocks.
    const Bytes notWholeBlocks(cipher.begin(), cipher.end() - 1);
    // Building these keys succeeds; the calls below are what must refuse them.
    const Crypto::CryptoKeys shortKey(CountingBytes(15), CountingBytes(16));
    const Crypto::CryptoKeys shortIv(CountingBytes(16), CountingBytes(8));
    EXPECT_THROW(encryption.Encrypt(CountingBytes(4), shortKey), Crypto::CryptographicException);
    EXPECT_THROW(encryption.Encrypt(CountingBytes(4), shortIv), Crypto::CryptographicException);
    EXPECT_THROW(encryption.Decrypt(cipher, shortKey), Crypto::CryptographicException);
    EXPECT_THROW(encryption.Decrypt(notWholeBlocks, Keys()), Crypto::CryptographicException);
    EXPECT_THROW(encryption.Decrypt(Bytes{}, Keys()), Crypto::CryptographicException);

    // A last byte of 0 or above 16 is bad padding: make one by encrypting raw blocks.
    for (std::uint8_t last : {0x00, 0x11, 0xFF}) {
        Bytes block = CountingBytes(16);
        block.back() = last;
        // TransformBlocks encrypts the block as it is and adds no padding, so decryption finds the
        // chosen last byte where it expects the padding length. 0x11 is 17, one more than the
        // longest padding.
        const Bytes raw = encryption.CreateEncryptor(Keys()).TransformBlocks(block);
        // EXPECT_THROW would check only the type, and here the message matters too.
        try {
            encryption.Decrypt(raw, Keys());
            ADD_FAILURE() << "padding byte " << int(last) << " accepted";
        } catch (const Crypto::CryptographicException& error) {
            EXPECT_STREQ(error.what(), "Padding is invalid and cannot be removed");
        }
    }
}

TEST(Encryption, WithCompressionRoundTripsBytesAndObjects) {
    auto& encryption = Crypto::Encryption::Instance();
    // Covers nothing, a single byte and a long repetitive input that shrinks a lot.
    for (const Bytes& data : {Bytes{}, CountingBytes(1), Bytes(10'000, 0x5A)}) {
        EXPECT_EQ(encryption.DecryptWithCompression(encryption.EncryptWithCompression(data, Keys()),
                                                    Keys()),
                  data);
    }
    const Note note{"stored", 3};
    const Bytes stored = encryption.EncryptWithCompression(note, Keys());
    // Passing through Base64 and back imitates a record kept as text.
    const Note read =
        encryption.DecryptWithCompression<Note>(ps::Base64Decode(ps::Base64Encode(stored)), Keys());
    EXPECT_EQ(read.Text, "stored");
    EXPECT_EQ(read.Count, 3);
}

TEST(Encryption, TamperedOrTruncatedStoredRecordsFailCleanly) {
    auto& encryption = Crypto::Encryption::Instance();
    const Bytes stored = encryption.EncryptWithCompression(Note{std::string(300, 'x'), 9}, Keys());
    const Crypto::CryptoKeys otherKeys(CountingBytes(16, 0x55), Keys().IV());
    // Flips the lowest bit of one byte at a time, so every position of the record is tried.
    for (std::size_t at = 0; at < stored.size(); ++at) {
        Bytes tampered = stored;
        tampered[at] ^= 0x01;
        // Returning a note and throwing a standard exception both pass; nothing is asserted about
        // which happens.
        try {
            encryption.DecryptWithCompression<Note>(tampered, Keys());
        } catch (const std::exception&) {
            // Any failure is fine; a crash or a hang is not.
        }
    }
    // Removing exactly one block keeps the length a multiple of 16, so the length check lets it
    // through and a later step has to fail.
    EXPECT_ANY_THROW(
        encryption.DecryptWithCompression<Note>(Bytes(stored.begin(), stored.end() - 16), Keys()));
    // Only the key differs; the IV is the same one used for storing.
    EXPECT_ANY_THROW(encryption.DecryptWithCompression<Note>(stored, otherKeys));
}

}  // namespace
