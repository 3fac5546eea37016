#pragma once

#include "service/mail/Mailer.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Orbvale::Service::Mail {

// Sends through a slow mailer (SMTP) on a thread of its own, so that no request waits for a
// mail server. A failed message is tried again a few times, then logged and dropped (the
// player can ask for a new code). Messages still queued are sent before destruction returns.
class MailQueue : public Mailer {
public:
    explicit MailQueue(std::unique_ptr<Mailer> delivery);
    ~MailQueue() override;

    void Send(const MailMessage& message) override;

private:
    void Deliver();

    std::unique_ptr<Mailer> delivery;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MailMessage> queue;
    bool stopping = false;
    std::thread worker;
};

}  // namespace Orbvale::Service::Mail
