#pragma once

#include "service/mail/Mailer.h"

#include <string>

namespace Orbvale::Service::Mail {

// Delivers through an SMTP server (libcurl): smtp://host:port or smtps://host:port, optionally
// with user:password@ in the URL. STARTTLS is used whenever the server offers it.
class SmtpMailer : public Mailer {
public:
    SmtpMailer(std::string url, std::string from);

    void Send(const MailMessage& message) override;

private:
    std::string url;
    std::string from;
};

}  // namespace Orbvale::Service::Mail
