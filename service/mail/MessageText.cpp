/*
 * Builds a plain-text UTF-8 message: sender, recipient and subject are checked for line breaks,
 * the date is the moment of the call, and the body gets its line ends made uniform.
 */
#include "service/mail/MessageText.h"

#include <ctime>
#include <stdexcept>

namespace Orbvale::Service::Mail {

namespace {

std::string HeaderValue(const std::string& value) {
    if (value.find_first_of("\r\n") != std::string::npos) {
        throw std::invalid_argument("A mail header value holds a line break");
    }
    return value;
}

std::string DateHeader() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC, to agree with the fixed +0000 written below.
    gmtime_r(&now, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

// Bare line feeds become CRLF, as mail requires.
std::string MailBody(const std::string& body) {
    // Each carriage return is dropped and one is put before every line feed, so a body that
    // already has CRLF does not get it doubled.
    std::string text;
    for (const char c : body) {
        if (c == '\n') text += '\r';
        if (c != '\r') text += c;
    }
    return text;
}

}  // namespace

std::string MessageText(const std::string& from, const MailMessage& message) {
    return "From: " + HeaderValue(from) + "\r\nTo: " + HeaderValue(message.To) +
           "\r\nSubject: " + HeaderValue(message.Subject) + "\r\nDate: " + DateHeader() +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
           MailBody(message.Body) + "\r\n";
}

}  // namespace Orbvale::Service::Mail
