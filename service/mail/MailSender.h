#pragma once

#include "service/keys/StorageSecret.h"
#include "service/mail/Mailer.h"
#include "service/storage/LeaderboardStore.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Orbvale::Service::Mail {

// Sends the store's mail queue through a mailer (an outbox or SMTP) on a thread of its own, so
// that no request waits for the mail transport and none fails because it is down. A message
// is queued sealed in the transaction that stores the code it carries; a failed try is tried
// again later, each pause twice the last up to ten minutes, until the message expires. Mail
// queued before a crash goes out after the restart.
class MailSender {
public:
    using Now = std::function<Storage::DateTime()>;

    MailSender(Storage::LeaderboardStore& store, const Keys::StorageSecret& secret,
               std::unique_ptr<Mailer> delivery, Now now);
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // The message sealed for the queue, to go out now and not after expires.
    Storage::QueuedMail Seal(const MailMessage& message, Storage::DateTime expires) const;
    // Sends what is due without waiting for the next look at the queue.
    void Wake();

private:
    void Run();
    void SendDue();

    Storage::LeaderboardStore& store;
    const Keys::StorageSecret& secret;
    const std::unique_ptr<Mailer> delivery;
    const Now now;
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
    bool stopping = false;
    std::thread worker;
};

}  // namespace Orbvale::Service::Mail
