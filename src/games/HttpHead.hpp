#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <curl/curl.h>

namespace ostrovik::games {

/// What libcurl made of a transfer's heads, learnt line by line in its
/// header callback. Every head (an interim one, a redirect's, the final
/// one) comes as its status line, its fields and the line libcurl took for
/// its end; a chunked body's trailers follow the final head one a line,
/// with no end line.
struct HttpHead {
    CURL* easy = nullptr;
    bool ended = false;         ///< the last head libcurl read has come to its end
    bool statusLineNext = true; ///< the next line opens a head
    long statusLineCode = 0;    ///< the code of the last status line
    std::string malformed;      ///< why a line libcurl let pass makes the answer no HTTP answer
};

/// The header callback (CURLOPT_HEADERFUNCTION) over the HttpHead in @p head.
std::size_t readHttpHead(char* data, std::size_t size, std::size_t count, void* head);

/// Why the transfer's final answer is no whole answer by its head, or
/// nothing: its head broke off; a line of it is not HTTP/1.x although
/// libcurl read past it (a status line that is not "HTTP/" digit "."
/// digit, a blank and three digits, or whose code is not the one libcurl
/// reports; an end line holding more than CR and LF; a field name followed
/// by a blank before its colon, RFC 9112 sections 4 and 5.1); or its
/// Content-Length fields are not one number (an unrecoverable error, RFC
/// 9110 section 8.6; copies of one number, "40, 40", are that number).
std::optional<std::string> headFault(const HttpHead& head);

} // namespace ostrovik::games
