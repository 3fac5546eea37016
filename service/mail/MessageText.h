#pragma once

#include "service/mail/Mailer.h"

#include <string>

namespace Orbvale::Service::Mail {

// The message as Internet mail text (headers, an empty line, the body; CRLF line ends). Throws
// std::invalid_argument for a header value with a line break, which could smuggle in headers.
std::string MessageText(const std::string& from, const MailMessage& message);

}  // namespace Orbvale::Service::Mail
