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

/// A line as the log quotes it, without its line end.
std::string quotedLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return "(\"" + quoteInLog(line) + "\")";
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The code of an HTTP/1.x status line: "HTTP/" digit "." digit, a blank
/// and three digits, then a blank or the line's end (the name is
/// case-sensitive, RFC 9112 section 2.3). Nothing for any other line, also
/// for the "HTTP/2 200" libcurl takes from an HTTP/1.1 server as well.
std::optional<long> statusLineCode(std::string_view line)
{
    constexpr std::size_t kCodeAt = 9;
    if (line.size() < kCodeAt + 3 || !line.starts_with("HTTP/") || !isDigit(line[5]) || line[6] != '.' ||
        !isDigit(line[7]) || line[8] != ' ' || !isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]))
        return std::nullopt;
    if (line.size() > kCodeAt + 3 && line[12] != ' ' && line[12] != '\r' && line[12] != '\n')
        return std::nullopt;
    return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

/// Why a field line (of a head or a trailer) is no field, or nothing. Only
/// what libcurl lets pass is judged: a blank between the name and its
/// colon, which RFC 9112 section 5.1 makes invalid, makes libcurl drop the
/// field as if it were not there (a Content-Length among them). A line that
/// begins with a blank continues the field before it.
std::optional<std::string> fieldFault(std::string_view line)
{
    if (line.empty() || line.front() == ' ' || line.front() == '\t')
        return std::nullopt;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || (line[colon - 1] != ' ' && line[colon - 1] != '\t'))
        return std::nullopt;
    return "The answer's head has a blank between a field's name and its colon " + quotedLine(line);
}

} // namespace

std::size_t readHttpHead(char* data, std::size_t size, std::size_t count, void* user)
{
    HttpHead& head = *static_cast<HttpHead*>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    std::optional<std::string> fault;
    // libcurl ends a head at a line that begins with CR or LF ("\r\n", "\n"
    // and "\r\r\n" alike), and hands that line on too, whatever else it
    // holds: the rest of it would become the body's first bytes.
    if (n > 0 && (data[0] == '\r' || data[0] == '\n')) {
        head.ended = true;
        if (line.find_first_not_of("\r\n") != std::string_view::npos)
            fault = "The answer's head ends in a line that holds more than its end " + quotedLine(line);
    } else if (head.ended && curl_easy_nextheader(head.easy, CURLH_TRAILER, -1, nullptr)) {
        // A trailer after a chunked body.
        fault = fieldFault(line);
    } else if (head.ended || head.statusLineNext) {
        // The status line of the next head: the first one, the final answer
        // after an interim one, or a redirect's target.
        head.ended = false;
        head.statusLineNext = false;
        const std::optional<long> code = statusLineCode(line);
        head.statusLineCode = code.value_or(0);
        if (!code)
            fault = "The answer's status line is not HTTP's " + quotedLine(line);
    } else {
        fault = fieldFault(line);
    }
    if (fault && head.malformed.empty())
        head.malformed = std::move(*fault);
    return n;
}

std::optional<std::string> headFault(const HttpHead& head)
{
    if (!head.ended)
        return "The answer broke off inside its headers";
    if (!head.malformed.empty())
        return head.malformed;
    long status = 0;
    curl_easy_getinfo(head.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != head.statusLineCode)
        return "The answer's status line says " + std::to_string(head.statusLineCode) + ", not " +
               std::to_string(status);
    if (const std::optional<std::string> values = lengthNotOneNumber(head.easy))
        return "The answer's Content-Length is not one number (" + *values + ")";
    return std::nullopt;
}

} // namespace ostrovik::games
