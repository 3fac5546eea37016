/*
 * Send only appends to a queue under the mutex, so its caller never sees a delivery fail; one
 * worker thread takes messages in order and passes them to the wrapped mailer.
 */
#include "service/mail/MailQueue.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace Orbvale::Service::Mail {

namespace {

constexpr int Attempts = 3;
constexpr auto RetryPause = std::chrono::seconds(5);

}  // namespace

MailQueue::MailQueue(std::unique_ptr<Mailer> mailer)
    : delivery(std::move(mailer)), worker([this] { Deliver(); }) {}

MailQueue::~MailQueue() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void MailQueue::Send(const MailMessage& message) {
    {
        const std::lock_guard lock(mutex);
        queue.push_back(message);
    }
    wake.notify_one();
}

void MailQueue::Deliver() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Reached with an empty queue only when stopping, so messages still queued at destruction
        // are each tried first.
        if (queue.empty()) return;
        const MailMessage message = std::move(queue.front());
        queue.pop_front();
        // Delivery and its pauses run unlocked, so that Send can go on queueing meanwhile.
        lock.unlock();
        for (int attempt = 1; attempt <= Attempts; ++attempt) {
            try {
                delivery->Send(message);
                break;
            } catch (const std::exception& error) {
                spdlog::warn("mail: attempt {} of {} failed: {}", attempt, Attempts, error.what());
                // No pause follows the last attempt: three failures cost two pauses, 10 seconds in
                // all, which the destructor waits out as well.
                if (attempt < Attempts) std::this_thread::sleep_for(RetryPause);
            }
        }
        lock.lock();
    }
}

}  // namespace Orbvale::Service::Mail
