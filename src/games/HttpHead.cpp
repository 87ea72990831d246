#include "games/HttpHead.hpp"
#include "games/LogText.hpp"

#include <algorithm>
#include <string_view>

namespace ostrovik::games {

namespace {

constexpr const char* kLengthField = "Content-Length";
constexpr std::size_t kQuotedFields = 3;

/// Whether every comma-separated element of @p value is the decimal number
/// in @p number (set by the first element met, without leading zeros).
bool copiesOfOneNumber(std::string_view value, std::string& number)
{
    while (true) {
        const std::size_t comma = value.find(',');
        std::string_view element = value.substr(0, comma);
        while (!element.empty() && (element.front() == ' ' || element.front() == '\t'))
            element.remove_prefix(1);
        while (!element.empty() && (element.back() == ' ' || element.back() == '\t'))
            element.remove_suffix(1);
        if (element.empty() || element.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        element.remove_prefix(std::min(element.find_first_not_of('0'), element.size() - 1));
        if (number.empty())
            number = element;
        else if (element != number)
            return false;
        if (comma == std::string_view::npos)
            return true;
        value.remove_prefix(comma + 1);
    }
}

/// The final head's Content-Length fields as libcurl split them, quoted,
/// when they are not one number.
std::optional<std::string> lengthNotOneNumber(CURL* easy)
{
    curl_header* field = nullptr;
    if (curl_easy_header(easy, kLengthField, 0, CURLH_HEADER, -1, &field) != CURLHE_OK)
        return std::nullopt;
    const std::size_t amount = field->amount;
    std::string number, values;
    bool one = true;
    for (std::size_t i = 0; i < amount; ++i) {
        // Each call reuses the one struct libcurl hands out.
        if (i > 0 && curl_easy_header(easy, kLengthField, i, CURLH_HEADER, -1, &field) != CURLHE_OK) {
            one = false;
            break;
        }
        // The server's words: quoted safely, and only the first few.
        if (i < kQuotedFields)
            values += (i > 0 ? ", \"" : "\"") + quoteInLog(field->value) + "\"";
        else if (i == kQuotedFields)
            values += ", ...";
        one = copiesOfOneNumber(field->value, number) && one;
    }
    if (one)
        return std::nullopt;
    return values;
}

} // namespace

std::size_t readHttpHead(char* data, std::size_t size, std::size_t count, void* user)
{
    HttpHead& head = *static_cast<HttpHead*>(user);
    const std::size_t n = size * count;
    // libcurl ends a head at a line that begins with CR or LF
    // ("\r\n", "\n" and "\r\r\n" alike), and hands that line on too.
    if (n > 0 && (data[0] == '\r' || data[0] == '\n'))
        head.ended = true;
    // After a head's end, a line libcurl did not keep as a trailer is the
    // status line of the next head: the final answer after an interim one,
    // or a redirect's target.
    else if (head.ended && !curl_easy_nextheader(head.easy, CURLH_TRAILER, -1, nullptr))
        head.ended = false;
    return n;
}

std::optional<std::string> headFault(const HttpHead& head)
{
    if (!head.ended)
        return "The answer broke off inside its headers";
    if (const std::optional<std::string> values = lengthNotOneNumber(head.easy))
        return "The answer's Content-Length is not one number (" + *values + ")";
    return std::nullopt;
}

} // namespace ostrovik::games
