#pragma once

#include <string>

namespace Orbvale::Service::Mail {

struct MailMessage {
    std::string To;
    std::string Subject;
    std::string Body;
};

// Hands a message on for delivery. Throws std::runtime_error when it cannot.
class Mailer {
public:
    virtual ~Mailer() = default;
    virtual void Send(const MailMessage& message) = 0;
};

}  // namespace Orbvale::Service::Mail
