#include "service/mail/MailSender.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace Orbvale::Service::Mail {

namespace {

// How often the queue is looked at when nothing wakes the sender: retries fall due on their own.
constexpr auto LookInterval = std::chrono::seconds(1);
constexpr auto FirstRetryPause = std::chrono::seconds(5);
constexpr auto LongestRetryPause = std::chrono::minutes(10);
constexpr int MessagesPerLook = 32;
// How long a message taken from the queue is held back from the other senders sharing it: far
// longer than a try takes (SMTP gives up within a minute), so only a sender that died with it
// leaves it to be sent again.
constexpr auto TakenFor = std::chrono::minutes(5);

// Address, subject and body, each followed by a NUL: none of them holds one.
Storage::Bytes Pack(const MailMessage& message) {
    Storage::Bytes packed;
    for (const std::string* field : {&message.To, &message.Subject, &message.Body}) {
        if (field->find('\0') != std::string::npos) {
            throw std::invalid_argument("A mail field holds a NUL character");
        }
        packed.insert(packed.end(), field->begin(), field->end());
        packed.push_back(0);
    }
    return packed;
}

MailMessage Unpack(const Storage::Bytes& packed) {
    std::string fields[3];
    std::size_t field = 0;
    for (const std::uint8_t byte : packed) {
        if (field == 3) throw std::runtime_error("A queued message has too many fields");
        if (byte == 0) {
            ++field;
        } else {
            fields[field].push_back(static_cast<char>(byte));
        }
    }
    if (field != 3) throw std::runtime_error("A queued message is cut short");
    return {fields[0], fields[1], fields[2]};
}

Storage::TimeSpan RetryPause(std::int32_t failedTries) {
    Storage::TimeSpan pause = FirstRetryPause;
    for (std::int32_t at = 0; at < failedTries && pause < LongestRetryPause; ++at) pause *= 2;
    return std::min<Storage::TimeSpan>(pause, LongestRetryPause);
}

}  // namespace

MailSender::MailSender(Storage::LeaderboardStore& mailStore, const Keys::StorageSecret& sealer,
                       std::unique_ptr<Mailer> mailer, Now clock)
    : store(mailStore),
      secret(sealer),
      delivery(std::move(mailer)),
      now(std::move(clock)),
      worker([this] { Run(); }) {}

MailSender::~MailSender() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

Storage::QueuedMail MailSender::Seal(const MailMessage& message, Storage::DateTime expires) const {
    return {0, secret.Seal(Pack(message)), now(), expires, 0};
}

void MailSender::Wake() {
    {
        const std::lock_guard lock(mutex);
        woken = true;
    }
    wake.notify_all();
}

void MailSender::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        woken = false;
        lock.unlock();
        try {
            SendDue();
        } catch (const std::exception& error) {
            // The store itself failed (a full disk, say): the queue is looked at again later.
            spdlog::error("mail: the queue could not be read or updated: {}", error.what());
        }
        lock.lock();
        wake.wait_for(lock, LookInterval, [this] { return stopping || woken; });
    }
}

void MailSender::SendDue() {
    for (;;) {
        const std::vector<Storage::QueuedMail> due =
            store.TakeDueMail(now(), now() + TakenFor, MessagesPerLook);
        for (const Storage::QueuedMail& mail : due) {
            if (now() > mail.Expires) {
                spdlog::warn("mail: message {} expired after {} tries unsent", mail.Id, mail.Tries);
                store.DropMail(mail.Id);
                continue;
            }
            try {
                delivery->Send(Unpack(secret.Open(mail.Sealed)));
                store.MarkMailSent(mail.Id, now());
            } catch (const std::exception& error) {
                const Storage::TimeSpan pause = RetryPause(mail.Tries);
                spdlog::warn(
                    "mail: message {} failed (try {}), again in {} s: {}", mail.Id, mail.Tries + 1,
                    std::chrono::duration_cast<std::chrono::seconds>(pause).count(), error.what());
                store.PostponeMail(mail.Id, now() + pause);
            }
        }
        if (due.size() < static_cast<std::size_t>(MessagesPerLook)) return;
    }
}

}  // namespace Orbvale::Service::Mail
