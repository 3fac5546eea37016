/*
 * Checks how the player, best runs and their recordings are written to the key-value store and
 * read back. A record is serialised, compressed, encrypted with keys derived from the device's
 * identifier and stored as Base64 text; reading undoes these steps in reverse and needs the same
 * keys. A failed read has a different result for each kind: the player is replaced by a new local
 * one, a recording counts as absent, and a best run's record throws. Many tests put a value
 * straight into the store to bring about such a case.
 */
#include "DataTestSupport.h"
#include "data/CurrentPlayer.h"
#include "data/Levels.h"
#include "data/LocalKeys.h"
#include "data/RecordTimeGame.h"
#include "data/StoredRecord.h"
#include "engine/platform/Device.h"
#include "engine/store/KeyValueStore.h"
#include "run/records/TrackSession.h"
#include "toolbox/compression/Compression.h"
#include "toolbox/crypto/Encryption.h"
#include "toolbox/serialization/Serialization.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;
using Com::Quarnel::PackrelToolbox::Compression::Decompress;
using Com::Quarnel::PackrelToolbox::Crypto::CryptoKeys;
using Com::Quarnel::PackrelToolbox::Crypto::Encryption;
using Com::Quarnel::SharedData::SharedTrackSessionData;
using Com::Quarnel::SharedData::TrackSession;
using Com::Quarnel::Tallyo::DTO::GameSession;
using Com::Quarnel::Tallyo::DTO::Player;

// Plays the part of a second device. It has the 32 hex digits that key derivation uses, and
// records encoded with its keys must not be readable here.
constexpr const char* OtherDevice = "0123456789abcdef0123456789abcdef";

Engine::KeyValueStore& Store() {
    return Engine::KeyValueStore::Instance();
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    // Lets byte lists be written as plain integers. Values must lie between 0 and 255, as a larger
    // one would lose its upper bits.
    return {values.begin(), values.end()};
}

TEST(LocalKeys, KeyAndIvAreTheFirst32HexDigitsForwardsAndBackwardsAsGuidBytes) {
    // The digits after the 32nd take no part.
    for (const char* identifier :
         {"00112233445566778899aabbccddeeff", "00112233445566778899AABBCCDDEEFF0123456789"}) {
        // A Guid's bytes hold its first three groups in reversed byte order and the last eight
        // bytes as written: 00112233 becomes 33 22 11 00, 4455 becomes 55 44, and 8899 stays 88
        // 99. The same rule turns the reversed digits ffeeddcc into cc dd ee ff. Changing this
        // order would make records already stored unreadable.
        const CryptoKeys keys = DeriveLocalKeys(identifier);
        EXPECT_EQ(keys.Key(), Bytes({0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99,
                                     0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}))
            << identifier;
        // Reversed: "ffeeddccbbaa99887766554433221100".
        EXPECT_EQ(keys.IV(), Bytes({0xcc, 0xdd, 0xee, 0xff, 0xaa, 0xbb, 0x88, 0x99, 0x77, 0x66,
                                    0x55, 0x44, 0x33, 0x22, 0x11, 0x00}))
            << identifier;
    }
}

class StoredRecordsTest : public StoreTest {
protected:
    // A run of count steps with a varying pressure and the brake on every third step.
    static TrackSession RecordedRun(int count) {
        // The sine times 0.9 keeps the pressure within full range and gives values that use the
        // whole float precision, so any rounding on the way through the store shows in an exact
        // comparison.
        TrackSession run;
        for (int step = 0; step < count; ++step)
            run.AddFrame(step * 0.02f, 1.0f, 2.0f, static_cast<float>(step),
                         std::sin(static_cast<float>(step)) * 0.9f, step % 3 == 0);
        return run;
    }

    // A finished record whose bytes are the same in every run: with fresh identifiers and
    // times, the bytes of another kind of record could by chance read as a recording.
    static GameSession FixedSession() {
        // The identifiers and times are replaced last, so nothing set while the session was made
        // or ended remains in them.
        GameSession session = FinishedSession("Level1", 5.0f);
        session.GameSessionID = ps::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
        session.PlayerID = ps::Guid::Parse("7c9e6679-7425-40de-944b-e07fc1f90ae7");
        session.StartTime = ps::DateTime(638000000000000000);
        session.EndTime = ps::DateTime(638000000050000000);
        return session;
    }

    static GameSession FinishedSession(const char* board, float score) {
        GameSession session(board, 0, ps::Guid::NewGuid(), 0);
        session.EndSession(score);
        return session;
    }
};

TEST_F(StoredRecordsTest, WithNothingStoredEveryLoadMakesANewLocalPlayerAndStoresNothing) {
    // Both results are copied, because GetPlayerInfo returns a reference to the cached record and
    // the second call replaces what it holds.
    const PlayerInformation first = CurrentPlayer::GetPlayerInfo();
    const PlayerInformation second = CurrentPlayer::GetPlayerInfo();
    for (const PlayerInformation* player : {&first, &second}) {
        EXPECT_EQ(player->LocalPlayer.UserName, "local");
        EXPECT_EQ(player->LocalPlayer.Email, "");
        EXPECT_FALSE(player->OnlinePlayer);
        EXPECT_EQ(player->LatestLevel, 1);
        EXPECT_FALSE(player->LocalPlayer.PlayerID.IsEmpty());
    }
    EXPECT_NE(first.LocalPlayer.PlayerID, second.LocalPlayer.PlayerID);
    EXPECT_EQ(CurrentPlayer::PlayerInfo().LocalPlayer.PlayerID, second.LocalPlayer.PlayerID)
        << "the cached record";
    // Loading alone writes nothing, so a new local player keeps its identifier across loads only
    // once it has been saved.
    EXPECT_FALSE(Store().HasKey("PlayerInfo"));
}

TEST_F(StoredRecordsTest, ARegisteredPlayerIsStoredEncryptedAndReadBack) {
    // This must be a reference to the cached record: SavePlayerInfo takes no argument and stores
    // what the cache holds, so changes to a copy would not be saved.
    PlayerInformation& player = CurrentPlayer::GetPlayerInfo();
    player.OnlinePlayer = Player(ps::Guid::NewGuid(), "racer", "racer@example.org");
    CurrentPlayer::SavePlayerInfo();

    const std::string stored = Store().GetString("PlayerInfo");
    // The documented chain, undone step by step: Base64, AES with the device's keys, DEFLATE.
    const std::vector<std::uint8_t> plain = Decompress(Encryption::Instance().Decrypt(
        ps::Base64Decode(stored), DeriveLocalKeys(Engine::Device::UniqueIdentifier())));
    EXPECT_EQ(plain, ps::Serialize(player));
    EXPECT_EQ(stored.find("racer"), std::string::npos);

    // The identifier is copied before the next load, which replaces the cached record that
    // `player` refers to.
    const ps::Guid localId = player.LocalPlayer.PlayerID;
    const PlayerInformation read = CurrentPlayer::GetPlayerInfo();
    ASSERT_TRUE(read.OnlinePlayer);
    EXPECT_EQ(read.OnlinePlayer->UserName, "racer");
    EXPECT_EQ(read.OnlinePlayer->Email, "racer@example.org");
    EXPECT_EQ(read.LocalPlayer.PlayerID, localId);
}

TEST_F(StoredRecordsTest, AnUnreadablePlayerRecordMeansANewLocalPlayerAndStaysStored) {
    PlayerInformation registered = CurrentPlayer::GetPlayerInfo();
    registered.OnlinePlayer = Player(ps::Guid::NewGuid(), "racer", "racer@example.org");
    // The values are unreadable in different ways: a sound record under another device's keys,
    // text that is not Base64, and valid Base64 of three bytes, less than one 16-byte AES block.
    const std::string values[] = {
        StoredRecord::Encode(registered, DeriveLocalKeys(OtherDevice)),
        "not Base64!",
        ps::Base64Encode(Bytes({1, 2, 3})),
    };
    for (const std::string& value : values) {
        Store().SetString("PlayerInfo", value);
        const PlayerInformation& player = CurrentPlayer::GetPlayerInfo();
        EXPECT_FALSE(player.OnlinePlayer) << value;
        EXPECT_EQ(player.LocalPlayer.UserName, "local") << value;
        // Loading must not write over the unreadable text, even though a new player is now in the
        // cache.
        EXPECT_EQ(Store().GetString("PlayerInfo"), value);
    }
}

TEST_F(StoredRecordsTest, ABestRunsRecordIsStoredAndTheCatalogueTakesItsTime) {
    const ContentWithText content(Levels::ResourcePath, CatalogueText(3));
    Levels levels(content.Get());
    const GameSession record = FinishedSession("Level1", 33.25f);
    // Unlike the static SaveRecordTime, this also updates the level's time in this catalogue, so
    // no refresh is needed. 33.25 has an exact binary form and can be compared exactly.
    levels.SaveRecord(record);

    EXPECT_EQ(levels.LevelItems()[0]->RecordTime, 33.25f);
    EXPECT_EQ(levels.LatestLevel(), "Level2") << "without reading the catalogue again";
    const std::optional<GameSession> read = Levels::LoadRecord("Level1");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GameSessionID, record.GameSessionID);
    EXPECT_EQ(read->PlayerID, record.PlayerID);
    EXPECT_EQ(read->Score, 33.25f);
    EXPECT_EQ(read->EndTime, record.EndTime);
    // A record that was never stored gives an empty result, whereas a damaged one throws.
    EXPECT_FALSE(Levels::LoadRecord("Level2"));
}

TEST_F(StoredRecordsTest, ARecordOfABoardOutsideTheCatalogueIsStoredAndChangesNoLevel) {
    const ContentWithText content(Levels::ResourcePath, CatalogueText(2));
    Levels levels(content.Get());
    // Boards are matched to levels by scene name. Bonus matches none of them, so the record is
    // kept under its own name and no level takes its time.
    levels.SaveRecord(FinishedSession("Bonus", 12.0f));
    EXPECT_TRUE(Levels::LoadRecord("Bonus"));
    for (const auto& level : levels.LevelItems()) EXPECT_FALSE(level->RecordTime);
}

TEST_F(StoredRecordsTest, ADamagedRecordFailsWithTheDecodersError) {
    Store().SetString("Level1Record", StoredRecord::Encode(FinishedSession("Level1", 1.0f),
                                                           DeriveLocalKeys(OtherDevice)));
    // The type of exception is left open, because wrong keys can show up at different stages, as
    // bad padding or as data that does not decompress.
    EXPECT_ANY_THROW(Levels::LoadRecord("Level1"));
}

TEST_F(StoredRecordsTest, ABestRunsRecordingIsStoredInCompactFormAndReplaysStepForStep) {
    const TrackSession run = RecordedRun(50);
    RecordTimeGame::SaveTrackSessionData("Level2", run);

    // Decoding the text as the shared type shows that this compact form was stored and not the
    // full session.
    const auto stored = StoredRecord::Decode<SharedTrackSessionData>(
        Store().GetString("Level2TrackSession"), CurrentPlayer::LocalKeys());
    EXPECT_EQ(stored.FrameCount(), 50);

    const auto replay = RecordTimeGame::LoadTrackSessionData("Level2");
    ASSERT_TRUE(replay);
    // Stops the test before the loop asks for frames that a shorter replay would not have.
    ASSERT_EQ(replay->FrameCount(), 50);
    EXPECT_EQ(replay->Region, 0);
    for (int step = 0; step < 50; ++step) {
        const auto& frame = replay->GetFrame(step);
        EXPECT_EQ(frame.FrameId, step);
        // Step number, pressure and brake must survive unchanged. Positions are not compared, so
        // this test promises nothing about them.
        EXPECT_EQ(frame.XAxisPressure, run.Frames.At(step).XAxisPressure) << "bit-exact";
        EXPECT_EQ(frame.BrakeOn, run.Frames.At(step).BrakeOn);
    }
}

TEST_F(StoredRecordsTest, ARecordingThatCannotBeReadIsNone) {
    const auto otherDevice = DeriveLocalKeys(OtherDevice);
    struct Case {
        const char* what;
        std::optional<std::string> stored;
    };
    // The rows fail at different stages. Cutting to 24 Base64 characters leaves 18 bytes, which is
    // no whole number of 16-byte AES blocks. The other kind of record decrypts and decompresses
    // well and must be refused when its bytes are read as a recording. The uncompressed one
    // decrypts well and must be refused after that.
    const Case cases[] = {
        {"never finished", std::nullopt},
        {"empty", ""},
        {"copied from another device",
         StoredRecord::Encode(RecordedRun(10).GetSharedTrackSessionData(), otherDevice)},
        {"bad Base64", "%%%"},
        {"cut short", StoredRecord::Encode(RecordedRun(10).GetSharedTrackSessionData(),
                                           CurrentPlayer::LocalKeys())
                          .substr(0, 24)},
        {"another kind of record",
         StoredRecord::Encode(FixedSession(), CurrentPlayer::LocalKeys())},
        {"not compressed", ps::Base64Encode(Encryption::Instance().Encrypt(
                               ps::Serialize(RecordedRun(10).GetSharedTrackSessionData()),
                               CurrentPlayer::LocalKeys()))},
    };
    for (const Case& c : cases) {
        UseEmptyStore();
        // The first row leaves the key out altogether, which differs from storing an empty text as
        // the second does. The store is emptied above so that no earlier row's value is still
        // there.
        if (c.stored) Store().SetString("Level1TrackSession", *c.stored);
        EXPECT_FALSE(RecordTimeGame::LoadTrackSessionData("Level1")) << c.what;
    }
}

}  // namespace
}  // namespace Orbvale::Testing
