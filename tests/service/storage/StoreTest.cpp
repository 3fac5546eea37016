/*
 * Runs one set of tests against both the SQLite and the PostgreSQL store, so that the two keep the
 * same rules for players, codes, mail, connections, runs, verification and top lists. Each test
 * gets a backend, which owns the data, and a store opened on it. Helpers take players and runs
 * through the store's own calls, and change the data directly only to force a lease. Times are
 * passed in as arguments, so leases, limits and expiry are tested without waiting.
 */
#include "service/storage/StorageError.h"
#include "storage/StoreBackends.h"
#include "storage/StoreTimes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Orbvale::Service::Storage;
using Orbvale::Service::Testing::StoreBackend;

using enum LeaderboardStore::SaveResult;

using Orbvale::Service::Testing::At;

// A queued message, sealed as far as the store can tell, good for an hour.
QueuedMail Mail(DateTime queued) {
    // The id of 0 is not the one the message is taken with: the store gives each queued message
    // its own.
    return {0, Bytes{7, 7}, queued, queued + std::chrono::hours(1), 0};
}

// What every store does, run on each kind of store.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Skipping here also skips the test body, so store may stay null on a machine without the
        // server.
        if (const auto missing = backend->Missing()) GTEST_SKIP() << *missing;
        store = backend->Open();
    }

    void Reopen() {
        // The old store is closed before the new one opens; assigning directly would have both
        // open at once.
        store.reset();
        store = backend->Open();
    }

    StoredPlayer AddPlayer(const std::string& name) {
        StoredPlayer player{Guid::NewGuid(), name, name + "@example.org", At(2024, 1, 1),
                            At(2024, 1, 1),  true, std::nullopt};
        StoredCode code{player.Id, {}, At(2024, 1, 1), At(2024, 1, 1, 1), 0};
        // The name doubles as its folded key. EXPECT is used because ASSERT cannot return from a
        // function that gives a value.
        EXPECT_EQ(store->AddPlayer(player, name, code, Mail(At(2024, 1, 1))),
                  LeaderboardStore::AddPlayerResult::Added);
        return player;
    }

    // A run handed out at start and, unless status is New, uploaded with the given score.
    Guid AddRun(const StoredPlayer& player, float score, DateTime start,
                Status status = Status::Saved, const std::string& board = "Level1") {
        // Takes the run through the calls a client causes: handed out, granted a permission, then
        // saved with it.
        StoredRun run;
        run.Id = Guid::NewGuid();
        run.PlayerId = player.Id;
        run.ConnectionId = 7;
        run.Board = board;
        run.StartTime = start;
        store->AddRun(run);
        if (status == Status::New) return run.Id;
        const Guid permission = Guid::NewGuid();
        // The score travels with the permission, not with the upload, so SaveRun below takes none.
        store->GrantSavePermission({permission, run.Id, score, false});
        EXPECT_EQ(store->SaveRun(permission, run.Id, start, Bytes{1, 2, 3}), Saved);
        // For a verdict or Verifying the run still has to be leased, which PutStatus does
        // directly.
        if (status != Status::Saved) PutStatus(run.Id, status);
        return run.Id;
    }

    // Leases the run straight away, as no verifier ever gives it back, and judges it as a
    // verifier would when status is a verdict.
    void PutStatus(const Guid& run, Status status) {
        // Writing the lease directly picks this very run; Lease() would hand out the oldest one.
        // The far-off end keeps the lease running at the verdict's date and through the rest of
        // the test.
        backend->Execute("UPDATE runs SET status = 3, lease_end = 9000000000000000000 WHERE id = " +
                         backend->Blob(run));
        if (status == Status::Valid || status == Status::Invalid) {
            // ASSERT leaves only this function on failure, so the calling test goes on.
            ASSERT_TRUE(store->StoreVerdict(run, status, At(2024, 6, 1)));
        }
    }

    // Leases for a minute plus a tenth of the claimed time, three hand-outs at most.
    VerificationHandOut Lease(DateTime now) {
        // A run with a claimed time of 5 s is leased for 60 + 0.1 * 5 = 60.5 s.
        return store->LeaseOldestUnverified({now, std::chrono::seconds(60), 0.1, 3});
    }

    // Declared before store so that the store is closed before its data is removed.
    const std::unique_ptr<StoreBackend> backend = StoreBackend::Make(GetParam());
    std::unique_ptr<LeaderboardStore> store;
};

// The parameter becomes part of the test's name, so a new one may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(StoreTest, EverythingSurvivesReopening) {
    const StoredPlayer player = AddPlayer("ada");
    const Guid leased = AddRun(player, 10.0f, At(2024, 2, 1));
    const Guid run = AddRun(player, 12.5f, At(2024, 3, 1));
    ASSERT_TRUE(store->AddConnection({41, Bytes{1, 2}, Bytes{3, 4}, "127.0.0.1", At(2024, 3, 1)}));
    // This lease lasts 60 + 0.1 * 10 = 61 s from midnight and is running when the store is closed.
    ASSERT_EQ(Lease(At(2024, 3, 2)).Run->Id, leased);
    Reopen();

    const auto connection = store->FindConnection(41);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->SealedServerKeys, (Bytes{3, 4}));
    EXPECT_EQ(store->FindPlayerByEmail("ada@example.org")->Id, player.Id);
    const auto stored = store->FindRun(run, true);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->RunStatus, Status::Saved);
    EXPECT_FLOAT_EQ(stored->Score, 12.5f);
    EXPECT_EQ(stored->Recording, (Bytes{1, 2, 3}));
    // Without the flag the recording is left out, so an empty one here does not mean that none is
    // stored.
    EXPECT_TRUE(store->FindRun(run, false)->Recording.empty());
    // The queue is as it was: the leased run stays leased until its lease ends.
    EXPECT_EQ(store->FindRun(leased, false)->RunStatus, Status::Verifying);
    EXPECT_EQ(Lease(At(2024, 3, 2)).Run->Id, run);
    // An hour later both leases, of 61 s and 61.25 s, have ended, and the older run goes out first
    // again.
    EXPECT_EQ(Lease(At(2024, 3, 2, 1)).Run->Id, leased);
}

TEST_P(StoreTest, TakenIdsEmailsAndNamesAreRefused) {
    AddPlayer("ada");
    ASSERT_TRUE(store->AddConnection({5, {}, {}, "a", At(2024, 1, 1)}));
    EXPECT_FALSE(store->AddConnection({5, {}, {}, "b", At(2024, 1, 1)}));
    // The refused connection did not overwrite the address of the one that holds the id.
    EXPECT_EQ(store->FindConnection(5)->IpAddress, "a");

    // Each of these two shares one thing with ada, so the result shows which of the two was found
    // taken.
    StoredPlayer sameEmail{Guid::NewGuid(), "bob", "ada@example.org", {}, {}, false, {}};
    StoredPlayer sameName{Guid::NewGuid(), "ada", "bob@example.org", {}, {}, false, {}};
    EXPECT_EQ(store->AddPlayer(sameEmail, "bob", {sameEmail.Id, {}, {}, {}, 0}, Mail({})),
              LeaderboardStore::AddPlayerResult::EmailTaken);
    EXPECT_EQ(store->AddPlayer(sameName, "ada", {sameName.Id, {}, {}, {}, 0}, Mail({})),
              LeaderboardStore::AddPlayerResult::UserNameTaken);
    // A name that differs only in its folded key is as taken as the same name.
    StoredPlayer lookAlike{Guid::NewGuid(), "ADA", "eve@example.org", {}, {}, false, {}};
    EXPECT_EQ(store->AddPlayer(lookAlike, "ada", {lookAlike.Id, {}, {}, {}, 0}, Mail({})),
              LeaderboardStore::AddPlayerResult::UserNameTaken);
    // A refusal leaves no player row behind, although the id itself was free.
    EXPECT_FALSE(store->FindPlayer(sameEmail.Id));
    EXPECT_FALSE(store->FindPlayer(lookAlike.Id));
}

TEST_P(StoreTest, MailIsQueuedWithItsCodeAndTriedUntilSent) {
    const StoredPlayer ada = AddPlayer("ada");
    // A refused registration queues nothing.
    StoredPlayer again{Guid::NewGuid(), "eve", "ada@example.org", {}, {}, false, {}};
    store->AddPlayer(again, "eve", {again.Id, {}, {}, {}, 0}, Mail(At(2024, 1, 1)));
    // Queues a second message beside the one from the registration; the new code does not withdraw
    // the earlier mail.
    store->PutCode({ada.Id, {}, At(2024, 1, 2), At(2024, 1, 2, 1), 0}, Mail(At(2024, 1, 2)));
    Reopen();

    const auto take = [&](DateTime now) {
        return store->TakeDueMail(now, now + std::chrono::minutes(5), 10);
    };
    // Neither message is due before the time it was queued for.
    EXPECT_EQ(take(At(2023, 12, 31)).size(), 0u);
    const auto due = take(At(2024, 1, 2));
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].Sealed, (Bytes{7, 7}));
    // This message expired a day before it was taken: taking mail does not leave out expired
    // messages, so the sender has to look at Expires.
    EXPECT_EQ(due[0].Expires, At(2024, 1, 1, 1));
    // Taken mail is another sender's until its hold ends: then a sender that died with it
    // leaves it to the next.
    EXPECT_EQ(take(At(2024, 1, 2, 0, 4)).size(), 0u);
    // The hold was set to 00:05 and is over at exactly that moment.
    ASSERT_EQ(take(At(2024, 1, 2, 0, 5)).size(), 2u);
    store->MarkMailSent(due[0].Id, At(2024, 1, 2));
    store->PostponeMail(due[1].Id, At(2024, 1, 3));
    // The second hold ended at 00:10, so by 23:00 only the postponement keeps the message back.
    EXPECT_EQ(take(At(2024, 1, 2, 23)).size(), 0u);
    const auto retried = take(At(2024, 1, 3));
    ASSERT_EQ(retried.size(), 1u);
    // The message has been taken three times by now but postponed once: a try is counted by
    // PostponeMail, not by taking.
    EXPECT_EQ(retried[0].Tries, 1);
    store->DropMail(retried[0].Id);
    EXPECT_EQ(take(At(2025, 1, 1)).size(), 0u);
}

TEST_P(StoreTest, ConcurrentSendersEachTakeADifferentMessage) {
    const StoredPlayer ada = AddPlayer("ada");
    // With the message from the registration this makes 40 in the queue.
    for (int code = 0; code < 39; ++code) {
        store->PutCode({ada.Id, {}, At(2024, 1, 2), At(2024, 1, 2, 1), 0}, Mail(At(2024, 1, 2)));
    }
    std::mutex mutex;
    std::multiset<std::int64_t> taken;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < 8; ++sender) {
        senders.emplace_back([&] {
            // Eight senders with ten looks at three messages each could take 240, far more than
            // the 40 there are. They use the same time, so no hold ends meanwhile and a message
            // seen twice was handed out twice.
            for (int look = 0; look < 10; ++look) {
                for (const QueuedMail& mail :
                     store->TakeDueMail(At(2024, 1, 2), At(2024, 1, 2, 0, 5), 3)) {
                    // Guards the shared set only; the calls to the store run side by side.
                    const std::lock_guard lock(mutex);
                    taken.insert(mail.Id);
                }
            }
        });
    }
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(taken.size(), 40u);
    // The multiset keeps repeated ids and the set drops them, so equal sizes mean no message was
    // taken twice.
    EXPECT_EQ(std::set<std::int64_t>(taken.begin(), taken.end()).size(), taken.size());
}

TEST_P(StoreTest, TheSendingLimitCountsPerAddressAndInAll) {
    // In order: the least time between two mailings to an address, the most per address and the
    // most in all within an hour.
    const LeaderboardStore::MailingLimits limits{std::chrono::minutes(1), 3, 5};
    const DateTime now = At(2024, 1, 1, 12);
    const auto reserve = [&](const std::string& address, int minutes) {
        return store->ReserveMailing(address, now + std::chrono::minutes(minutes), limits);
    };
    EXPECT_TRUE(reserve("ada@example.org", 0));
    // One a minute to an address...
    EXPECT_FALSE(reserve("ada@example.org", 0));
    EXPECT_TRUE(reserve("ada@example.org", 1));
    EXPECT_TRUE(reserve("ada@example.org", 2));
    // ... and three an hour.
    EXPECT_FALSE(reserve("ada@example.org", 3));
    EXPECT_TRUE(reserve("bob@example.org", 3));
    // The fifth accepted mailing of the hour, after three to ada and one to bob.
    EXPECT_TRUE(reserve("eve@example.org", 3));
    // Five in all within the hour, refused ones not counted.
    EXPECT_FALSE(reserve("joe@example.org", 4));
    // The mailings of minutes 0 and 1 have left the hour, the latter being exactly 60 minutes old.
    // Three remain, from minutes 2 and 3, and this is the fourth.
    EXPECT_TRUE(reserve("joe@example.org", 61));
    // The fifth in all, and only the second to ada within the hour.
    EXPECT_TRUE(reserve("ada@example.org", 61));
}

TEST_P(StoreTest, ConnectionsLastUsedBeforeTheCutoffAreRemovedInBatches) {
    for (std::int32_t id = 1; id <= 5; ++id) {
        // Connection 1 was last used on 1 January, connection 2 on the 2nd, and so on to the 5th.
        ASSERT_TRUE(store->AddConnection({id, {}, {}, "a", At(2024, 1, id)}));
    }
    store->TouchConnection(1, At(2024, 2, 1));
    // A touch never moves the last use back.
    store->TouchConnection(5, At(2024, 1, 1));
    // Connections 2, 3 and 4 are older than the cutoff. The limit of two removes 2 and 3 first and
    // leaves 4 for the next call; 5 was used at the cutoff itself and stays.
    EXPECT_EQ(store->RemoveConnectionsUnusedSince(At(2024, 1, 5), 2).size(), 2u);
    EXPECT_EQ(store->RemoveConnectionsUnusedSince(At(2024, 1, 5), 2), std::vector<std::int32_t>{4});
    EXPECT_TRUE(store->RemoveConnectionsUnusedSince(At(2024, 1, 5), 2).empty());
    EXPECT_TRUE(store->FindConnection(1));
    EXPECT_TRUE(store->FindConnection(5));
    EXPECT_FALSE(store->FindConnection(2));
}

TEST_P(StoreTest, HostileTextIsStoredAsData) {
    const StoredPlayer player = AddPlayer("x'); DROP TABLE players; --");
    EXPECT_EQ(store->FindPlayerByNameKey("x'); DROP TABLE players; --")->Id, player.Id);
    // Pasted into the query as SQL this condition would match any row; as a value it matches no
    // name.
    EXPECT_FALSE(store->FindPlayerByNameKey("' OR '1'='1"));
}

TEST_P(StoreTest, CodeTriesAreCountedPerCodeAndAcrossCodes) {
    using CodeTry = LeaderboardStore::CodeTry;
    // Three wrong tries for one code, and five tries across codes within an hour.
    const LeaderboardStore::CodeTryLimits limits{3, 5, std::chrono::hours(1)};
    const StoredPlayer player = AddPlayer("ada");
    StoredCode::Digest right{};
    right[0] = 9;
    const StoredCode::Digest wrong{};
    const DateTime now = At(2024, 1, 1, 0);
    store->PutCode({player.Id, right, now, now + std::chrono::minutes(30), 0}, Mail(now));

    // The code's own limit: the right code after it is refused, uncompared.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store->TryCode(player.Id, wrong, now, limits), CodeTry::Wrong);
    EXPECT_EQ(store->TryCode(player.Id, right, now, limits), CodeTry::Refused);

    // A new code gets tries of its own but no new budget: one is left of five this hour.
    store->PutCode({player.Id, right, now, now + std::chrono::minutes(30), 0}, Mail(now));
    EXPECT_EQ(store->TryCode(player.Id, wrong, now, limits), CodeTry::Wrong);
    // The refused try above used up budget as well: three wrong, one refused and one wrong make
    // five, so this sixth is refused although the code is live and right.
    EXPECT_EQ(store->TryCode(player.Id, right, now, limits), CodeTry::Refused);
    // The code's own count holds the one wrong comparison and not the refused try after it.
    EXPECT_EQ(store->FindCode(player.Id)->WrongTries, 1);

    // The next hour's budget: an expired code is refused, the live right one taken once.
    const DateTime later = now + std::chrono::minutes(61);
    // The code ran out after 30 minutes, and this is minute 61.
    EXPECT_EQ(store->TryCode(player.Id, right, later, limits), CodeTry::Refused);
    store->PutCode({player.Id, right, later, later + std::chrono::minutes(30), 0}, Mail(later));
    EXPECT_EQ(store->TryCode(player.Id, right, later, limits), CodeTry::Accepted);
    EXPECT_EQ(store->TryCode(player.Id, right, later, limits), CodeTry::Refused);
    // Accepting a code removes it, which is why the second try with it was refused.
    EXPECT_FALSE(store->FindCode(player.Id));
    // An accepted code also counts as a use of the account.
    EXPECT_EQ(store->FindPlayer(player.Id)->LastUse, later);
}

TEST_P(StoreTest, PermissionsAreSingleUseAndANewGrantReplacesTheOld) {
    const StoredPlayer player = AddPlayer("ada");
    const Guid run = AddRun(player, 0, At(2024, 1, 1), Status::New);
    const Guid first = Guid::NewGuid();
    const Guid second = Guid::NewGuid();
    store->GrantSavePermission({first, run, 10.0f, false});
    store->GrantSavePermission({second, run, 11.0f, false});
    // The second grant for the run removed the first permission altogether, rather than marking it
    // as used.
    EXPECT_FALSE(store->FindSavePermission(first));
    EXPECT_EQ(store->SaveRun(first, run, At(2024, 1, 1), Bytes{1}), Refused);
    // A permission is bound to its run. The refused attempt does not use it up, as the next save
    // shows.
    EXPECT_EQ(store->SaveRun(second, Guid::NewGuid(), At(2024, 1, 1), Bytes{1}), Refused);

    EXPECT_EQ(store->SaveRun(second, run, At(2024, 1, 1), Bytes{1}), Saved);
    // The used permission is kept, so that a repeated upload can be recognised.
    EXPECT_TRUE(store->FindSavePermission(second)->Used);
    // The same upload again is told it was saved; anything else with the used permission is
    // refused, and nothing changes either way.
    EXPECT_EQ(store->SaveRun(second, run, At(2024, 1, 2), Bytes{1}), SavedBefore);
    EXPECT_EQ(store->SaveRun(second, run, At(2024, 1, 2), Bytes{2}), Refused);
    EXPECT_EQ(store->SaveRun(second, Guid::NewGuid(), At(2024, 1, 2), Bytes{1}), Refused);
    const auto saved = store->FindRun(run, true);
    // The score is that of the second grant, the one the run was saved with.
    EXPECT_FLOAT_EQ(saved->Score, 11.0f);
    EXPECT_EQ(saved->Recording, Bytes{1});
    // The repeat on 2 January did not move the end time of the first upload.
    EXPECT_EQ(saved->EndTime, At(2024, 1, 1));
}

TEST_P(StoreTest, TopListsHoldEachPlayersBestValidRunFastestFirst) {
    const StoredPlayer ada = AddPlayer("ada");
    const StoredPlayer bob = AddPlayer("bob");
    const StoredPlayer eve = AddPlayer("eve");
    // An hour before February begins, so it counts for the all-time list and January but not for
    // 202402.
    const Guid adaBest = AddRun(ada, 20.0f, At(2024, 1, 31, 23), Status::Valid);
    AddRun(ada, 25.0f, At(2024, 2, 1), Status::Valid);
    const Guid bobBest = AddRun(bob, 21.0f, At(2024, 2, 2), Status::Valid);
    // Runs without a verdict, or found dishonest, are neither listed nor counted for places.
    AddRun(bob, 5.0f, At(2024, 2, 3), Status::Invalid);
    AddRun(eve, 1.0f, At(2024, 2, 3), Status::New);
    AddRun(eve, 18.0f, At(2024, 2, 4), Status::Verifying);
    AddRun(eve, 19.0f, At(2024, 2, 4), Status::Saved);
    const Guid eveBest = AddRun(eve, 22.0f, At(2024, 2, 4), Status::Valid);
    // Faster than eve's other valid run, but on another board, so it must not replace that one on
    // Level1.
    AddRun(eve, 2.0f, At(2024, 2, 4), Status::Valid, "Level2");

    const auto all = store->TopRuns("Level1", AllTimeList, 100);
    // Four valid runs on the board make three entries, as ada's 25.0 gives way to her 20.0.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].RunId, adaBest);
    EXPECT_EQ(all[0].UserName, "ada");
    EXPECT_EQ(all[1].RunId, bobBest);
    EXPECT_EQ(all[2].RunId, eveBest);
    EXPECT_EQ(store->TopRuns("Level1", AllTimeList, 2).size(), 2u);

    // February: ada's January best no longer counts, her slower February run does.
    const auto february = store->TopRuns("Level1", 202402, 100);
    // The order is bob with 21.0, eve with 22.0 and ada with 25.0.
    ASSERT_EQ(february.size(), 3u);
    EXPECT_EQ(february[0].RunId, bobBest);
    EXPECT_FLOAT_EQ(february[2].Score, 25.0f);

    // Both ada's 20.0 and bob's 21.0 beat 21.5; the random id leaves no player out.
    EXPECT_EQ(store->CountPlayersFaster("Level1", AllTimeList, 21.5f, Guid::NewGuid(), 255), 2);
    // The last argument caps the count: two are faster, but counting stops at 1.
    EXPECT_EQ(store->CountPlayersFaster("Level1", AllTimeList, 21.5f, Guid::NewGuid(), 1), 1);
    // The given player is left out of the count, so only bob remains.
    EXPECT_EQ(store->CountPlayersFaster("Level1", AllTimeList, 21.5f, ada.Id, 255), 1);
    // An equal score is not faster: ada's 20.0 does not count against 20.0.
    EXPECT_EQ(store->CountPlayersFaster("Level1", AllTimeList, 20.0f, bob.Id, 255), 0);
}

TEST_P(StoreTest, VerificationLeasesTheOldestUploadAndTakesVerdictsOnlyWhileLeased) {
    const StoredPlayer ada = AddPlayer("ada");
    // Added before the older run, so handing out in the order of insertion would fail the test.
    const Guid later = AddRun(ada, 3.0f, At(2024, 1, 2));
    const Guid older = AddRun(ada, 40.0f, At(2024, 1, 1));
    // The earliest of the three, but with no recording uploaded there is nothing to verify.
    const Guid notUploaded = AddRun(ada, 1.0f, At(2023, 1, 1), Status::New);
    const DateTime now = At(2024, 2, 1);
    // Goes through a duration in double, so that fractions such as 60.2 s can be given.
    const auto after = [&](double seconds) {
        return now + std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(seconds));
    };

    const auto first = Lease(now).Run;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Id, older);
    EXPECT_EQ(first->RunStatus, Status::Verifying);
    EXPECT_EQ(first->Recording, (Bytes{1, 2, 3}));
    EXPECT_EQ(Lease(now).Run->Id, later);
    // The two uploaded runs are leased and the third was not uploaded, so nothing is left to hand
    // out.
    EXPECT_FALSE(Lease(now).Run);

    // The later run's lease (60.3 s) ends first; the older one's lasts 64 s.
    EXPECT_EQ(store->StoreVerdict(later, Status::Valid, after(60.2))->RunStatus, Status::Valid);
    // The first verdict ended the lease, so a second one cannot overturn it, even within the
    // original 60.3 s.
    EXPECT_FALSE(store->StoreVerdict(later, Status::Invalid, after(60.2)));
    // The older run's 64 s are not over at 63.9, and the later run is already judged.
    EXPECT_FALSE(Lease(after(63.9)).Run);
    const auto again = Lease(after(64.1)).Run;
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Id, older);
    // A verdict that comes after the lease it was given under ended is too late.
    EXPECT_FALSE(store->StoreVerdict(older, Status::Valid, after(64.1 + 64.1)));
    // The second lease ran from 64.1 to 128.1 s; the verdict at 128.2 was refused and changed
    // nothing.
    EXPECT_EQ(store->FindRun(older, false)->RunStatus, Status::Verifying);

    // Neither a run that was not uploaded nor an unknown id can take a verdict.
    EXPECT_FALSE(store->StoreVerdict(notUploaded, Status::Valid, now));
    EXPECT_FALSE(store->StoreVerdict(Guid::NewGuid(), Status::Valid, now));
    EXPECT_EQ(store->FindRun(notUploaded, false)->RunStatus, Status::New);
}

TEST_P(StoreTest, ARunNoVerifierEverAnswersForIsJudgedInvalid) {
    const StoredPlayer ada = AddPlayer("ada");
    const Guid stuck = AddRun(ada, 5.0f, At(2024, 1, 1));
    const Guid next = AddRun(ada, 5.0f, At(2024, 1, 2));
    for (int handOut = 0; handOut < 3; ++handOut) {
        // The hand-outs are an hour apart and a lease lasts 60.5 s, so each has ended before the
        // next is asked for.
        const VerificationHandOut given = Lease(At(2024, 2, 1, handOut));
        ASSERT_TRUE(given.Run);
        EXPECT_EQ(given.Run->Id, stuck);
        EXPECT_TRUE(given.GivenUp.empty());
    }
    // A run waiting in the queue, leased to nobody, takes no verdict either.
    EXPECT_FALSE(store->StoreVerdict(next, Status::Valid, At(2024, 2, 1, 3)));
    const VerificationHandOut last = Lease(At(2024, 2, 1, 3));
    // With three hand-outs used up, the fourth request gives up the stuck run and hands out the
    // next one in the same call.
    EXPECT_EQ(last.GivenUp, std::vector<Guid>{stuck});
    ASSERT_TRUE(last.Run);
    EXPECT_EQ(last.Run->Id, next);
    EXPECT_EQ(store->FindRun(stuck, false)->RunStatus, Status::Invalid);
}

TEST_P(StoreTest, VerifiersAskingAtOnceAreNeverHandedOneRun) {
    const StoredPlayer ada = AddPlayer("ada");
    std::set<Guid> waiting;
    // Start times a minute apart give the 24 runs a definite order.
    for (int run = 0; run < 24; ++run) waiting.insert(AddRun(ada, 5.0f, At(2024, 1, 1, 0, run)));
    std::mutex mutex;
    std::vector<Guid> handedOut;
    std::vector<std::thread> verifiers;
    for (int verifier = 0; verifier < 6; ++verifier) {
        verifiers.emplace_back([&] {
            // Time stands still for the verifiers, so no lease ends and a thread stops once the
            // queue is empty.
            while (const auto run = Lease(At(2024, 2, 1)).Run) {
                const std::lock_guard lock(mutex);
                handedOut.push_back(run->Id);
            }
        });
    }
    for (auto& verifier : verifiers) verifier.join();
    // Equal sets show that no run was missed; the sizes compared next show that none was handed
    // out twice.
    EXPECT_EQ(std::set<Guid>(handedOut.begin(), handedOut.end()), waiting);
    EXPECT_EQ(handedOut.size(), waiting.size());
}

TEST_P(StoreTest, TriesAtOnceNeverExceedTheCodesLimit) {
    using CodeTry = LeaderboardStore::CodeTry;
    // Twelve tries cannot reach the hourly budget of 100, so only the code's own limit of three
    // can refuse them.
    const LeaderboardStore::CodeTryLimits limits{3, 100, std::chrono::hours(1)};
    const StoredPlayer player = AddPlayer("ada");
    const DateTime now = At(2024, 1, 1);
    store->PutCode({player.Id, {}, now, now + std::chrono::minutes(30), 0}, Mail(now));
    StoredCode::Digest wrong{};
    wrong[0] = 1;
    std::atomic<int> compared{0};
    std::vector<std::thread> guessers;
    for (int guesser = 0; guesser < 12; ++guesser) {
        guessers.emplace_back([&] {
            if (store->TryCode(player.Id, wrong, now, limits) == CodeTry::Wrong) ++compared;
        });
    }
    for (auto& guesser : guessers) guesser.join();
    // Three guesses were compared and the other nine refused, however the threads interleaved.
    EXPECT_EQ(compared, 3);
}

TEST_P(StoreTest, AListsVersionMovesWhenARunEntersIt) {
    const StoredPlayer ada = AddPlayer("ada");
    const StoredPlayer bob = AddPlayer("bob");
    const auto version = [&](ListKey list) { return store->ListVersion("Level1", list); };
    // A list that no run has entered has version 0.
    EXPECT_EQ(version(AllTimeList), 0);
    AddRun(ada, 20.0f, At(2024, 2, 1), Status::Valid);
    const std::int64_t first = version(AllTimeList);
    EXPECT_NE(first, 0);
    EXPECT_NE(version(202402), 0);

    // Neither a slower run of the same player, nor one kept off the lists, nor another
    // board's changes the list; a new player's run does, on its own month's list only.
    const std::int64_t february = version(202402);
    AddRun(ada, 25.0f, At(2024, 2, 2), Status::Valid);
    AddRun(bob, 5.0f, At(2024, 2, 2), Status::Invalid);
    AddRun(bob, 5.0f, At(2024, 2, 2), Status::Valid, "Level2");
    EXPECT_EQ(version(AllTimeList), first);
    // Slower than ada's best, but bob's first valid run on this board, so it enters the all-time
    // list.
    AddRun(bob, 30.0f, At(2024, 3, 1), Status::Valid);
    EXPECT_NE(version(AllTimeList), first);
    EXPECT_EQ(version(202402), february);
    Reopen();
    // The version is stored with the data: reopening does not take it back to an earlier value,
    // which would make a changed list look unchanged.
    EXPECT_NE(version(AllTimeList), first);
}

TEST_P(StoreTest, ManyPlayersSavingAtOnceAreAllStored) {
    constexpr int Players = 16;
    constexpr int RunsEach = 20;
    std::vector<StoredPlayer> players;
    // Gives the players the one-letter names a to p.
    for (char name = 'a'; name < 'a' + Players; ++name) players.push_back(AddPlayer({name}));
    // One list per thread, sized beforehand, so the threads append without a lock.
    std::vector<std::vector<Guid>> saved(Players);
    std::vector<std::thread> threads;
    for (int at = 0; at < Players; ++at) {
        // The index is captured by value, as the loop goes on changing it while the threads run.
        threads.emplace_back([&, at] {
            for (int run = 0; run < RunsEach; ++run) {
                saved[at].push_back(AddRun(players[at], 10.0f + run, At(2024, 2, 1)));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Reading through a new store shows that the 16 * 20 = 320 runs reached the database itself.
    Reopen();
    for (const auto& runs : saved) {
        ASSERT_EQ(runs.size(), static_cast<std::size_t>(RunsEach));
        for (const Guid& run : runs) {
            const auto stored = store->FindRun(run, true);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->RunStatus, Status::Saved);
            EXPECT_EQ(stored->Recording, (Bytes{1, 2, 3}));
        }
    }
}

TEST_P(StoreTest, DataFromANewerSchemaIsRefused) {
    backend->Execute(backend->NewerSchema());
    // Reopen closes the old store before the failing open, so store is null from here on.
    EXPECT_THROW(Reopen(), StorageError);
}

}  // namespace
