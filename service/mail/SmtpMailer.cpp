/*
 * Sends one message in a single blocking SMTP transfer through libcurl. MessageText builds the
 * whole text first, and libcurl then pulls it in pieces through ReadUpload while curl_easy_perform
 * runs. Each call uses its own handle, and a failed transfer ends in an exception.
 */
#include "service/mail/SmtpMailer.h"

#include "service/mail/MessageText.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace Orbvale::Service::Mail {

namespace {

constexpr long TimeoutSeconds = 30;

struct Upload {
    const std::string& text;
    std::size_t sent = 0;
};

// Copies as much as fits and moves on; returning 0 tells libcurl that the text has ended. With 10
// bytes left and room for 4, the calls return 4, 4, 2 and 0.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& upload = *static_cast<Upload*>(user);
    const std::size_t piece = std::min(size * count, upload.text.size() - upload.sent);
    std::memcpy(buffer, upload.text.data() + upload.sent, piece);
    upload.sent += piece;
    return piece;
}

}  // namespace

SmtpMailer::SmtpMailer(std::string serverUrl, std::string sender)
    : url(std::move(serverUrl)), from(std::move(sender)) {}

void SmtpMailer::Send(const MailMessage& message) {
    const std::string text = MessageText(from, message);
    // Upload only refers to text, so text must outlive the transfer.
    Upload upload{text};
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl) throw std::runtime_error("Cannot start a mail transfer");
    const std::string recipient = "<" + message.To + ">";
    const std::string sender = "<" + from + ">";
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
        curl_slist_append(nullptr, recipient.c_str()), &curl_slist_free_all);

    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, sender.c_str());
    // libcurl does not copy this list, so recipients must stay alive until the transfer is done.
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, TimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a process with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl.get());
    // The error text names the failure, never the URL, which may carry a password.
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("SMTP delivery failed: ") +
                                 curl_easy_strerror(result));
    }
}

}  // namespace Orbvale::Service::Mail
