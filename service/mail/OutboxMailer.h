#pragma once

#include "service/mail/Mailer.h"

#include <filesystem>
#include <string>

namespace Orbvale::Service::Mail {

// Delivers into a folder, one .eml file per message, for a mail system (or a test) to pick up.
// A file appears whole or not at all, readable by its owner only.
class OutboxMailer : public Mailer {
public:
    OutboxMailer(std::filesystem::path folder, std::string from);

    void Send(const MailMessage& message) override;

private:
    std::filesystem::path folder;
    std::string from;
};

}  // namespace Orbvale::Service::Mail
