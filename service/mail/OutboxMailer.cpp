#include "service/mail/OutboxMailer.h"

#include "service/mail/MessageText.h"
#include "toolbox/serialization/DateTime.h"
#include "toolbox/serialization/Guid.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace Orbvale::Service::Mail {

namespace ps = Com::Quarnel::PackrelToolbox::Serialization;

OutboxMailer::OutboxMailer(std::filesystem::path outbox, std::string sender)
    : folder(std::move(outbox)), from(std::move(sender)) {}

void OutboxMailer::Send(const MailMessage& message) {
    const std::string text = MessageText(from, message);
    // Made on first use, so that an outbox not there yet holds back mail, not the service.
    std::error_code notMade;
    std::filesystem::create_directories(folder, notMade);
    // Time first, so that a listing in name order is the order of sending.
    const std::string name =
        std::to_string(ps::DateTime::UtcNow().Ticks()) + "-" + ps::Guid::NewGuid().ToString();
    const std::filesystem::path partial = folder / ("." + name + ".part");
    const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category(),
                                "Cannot write to the outbox " + folder.string());
    }
    const bool written =
        ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(descriptor) == 0;
    ::close(descriptor);
    std::error_code renamed;
    if (written) std::filesystem::rename(partial, folder / (name + ".eml"), renamed);
    if (!written || renamed) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("Cannot write a message to the outbox " + folder.string());
    }
}

}  // namespace Orbvale::Service::Mail
