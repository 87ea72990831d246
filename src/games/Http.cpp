#include "games/Http.hpp"
#include "games/HttpHead.hpp"
#include "platform/ExclusiveCreate.hpp"
#include "platform/WriteAll.hpp"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unistd.h>

#include <curl/curl.h>

namespace ostrovik::games {

namespace {

constexpr std::size_t kReadPiece = 1024;

/// curl_global_init is not thread-safe; the first call makes it, once.
void initCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

bool is2xx(long status)
{
    return status >= 200 && status < 300;
}

long statusOf(CURL* c)
{
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

/// Where a transfer's body goes, and how much of it may come.
struct Sink {
    std::string* text = nullptr;
    const int* fd = nullptr; ///< or the descriptor of the file it goes to
    std::size_t limit = 0;
    std::size_t received = 0;
    bool overLimit = false;
    /// For a file or a page: the answer's status is looked at before its
    /// first byte, and the body of one that is not 2xx is not fetched at all.
    CURL* only2xx = nullptr;
    bool notWanted = false;
};

size_t receive(char* data, size_t size, size_t count, void* user)
{
    Sink& sink = *static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink.only2xx && sink.received == 0) {
        if (!is2xx(statusOf(sink.only2xx))) {
            sink.notWanted = true;
            return 0;
        }
    }
    if (n > sink.limit - sink.received) {
        sink.overLimit = true;
        return 0; // any other count than n ends the transfer
    }
    sink.received += n;
    if (sink.text)
        sink.text->append(data, n);
    else if (platform::writeAll(*sink.fd, std::as_bytes(std::span(data, n))) != 0)
        return 0;
    return n;
}

/// Why the answer a transfer ended with is not whole, or nothing when it is.
/// libcurl takes an answer that breaks off inside its head for a whole one
/// without a body, and a Content-Length that is not one number for the last
/// number in it, so the head is judged here; and a body is as long as its
/// Content-Length says, whatever libcurl makes of a short one.
std::optional<std::string> brokenOff(CURL* c, const HttpHead& head, const Sink& sink)
{
    if (std::optional<std::string> fault = headFault(head))
        return fault;
    curl_off_t announced = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced >= 0 && static_cast<curl_off_t>(sink.received) != announced)
        return "The answer broke off after " + std::to_string(sink.received) + " of its " +
               std::to_string(announced) + " bytes";
    return std::nullopt;
}

int abortWhenStopped(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

constexpr const char* kPlainOnly = "http";
constexpr const char* kPlainOrSecure = "http,https";

/// An easy handle set up the way every fetch of ours goes out, its body
/// going to @p sink.
Easy openEasy(const std::string& url, const HttpLimits& limits, const std::atomic<bool>& stopped, Sink& sink,
              HttpHead& head, const char* protocols = kPlainOnly)
{
    initCurlOnce();
    Easy easy(curl_easy_init());
    if (!easy)
        return easy;
    CURL* c = easy.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    // HTTP/1.x only, also over HTTPS: every head is then the server's own
    // text, which the header callback judges as RFC 9112 writes it.
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    // A transfer slower than this for this long fails; waiting for the
    // answer's head counts as slow. No transfer outlives the overall cap.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.totalSeconds);
    // An announced length over the limit is refused before the body comes;
    // the sink cuts one that was not announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    head.easy = c;
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, readHttpHead);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &head);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, abortWhenStopped);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stopped);
    return easy;
}

bool tooLarge(CURLcode result, const Sink& sink)
{
    return sink.overLimit || result == CURLE_FILESIZE_EXCEEDED;
}

} // namespace

std::string urlHost(std::string_view address)
{
    std::string s(address);
    if (s.find("http://") != std::string::npos)
        s.erase(0, std::min<std::size_t>(7, s.size()));
    const std::size_t slash = s.find('/');
    const std::string host = slash == std::string::npos ? std::string() : s.substr(0, slash);
    return host.empty() ? s : host;
}

std::string requestAddress(std::string_view address)
{
    const std::string host = urlHost(address);
    const std::size_t at = std::string_view(address).find(host);
    std::string object;
    if (at != std::string_view::npos && at + host.size() + 1 <= address.size())
        object = std::string(address.substr(at + host.size() + 1));
    return "http://" + host + "/" + object;
}

std::string keepPiecesToZero(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size(); at += kReadPiece) {
        const std::string_view piece = raw.substr(at, kReadPiece);
        text.append(piece.substr(0, piece.find('\0')));
    }
    return text;
}

std::size_t HttpLimits::fileBytes(std::string_view fileName) const
{
    return fileName.ends_with(".png") ? pictureBytes : programBytes;
}

CurlHttp::CurlHttp(HttpLimits limits) : limits_(limits) {}

void CurlHttp::setLimits(const HttpLimits& limits)
{
    std::lock_guard lock(limitsMutex_);
    limits_ = limits;
}

HttpLimits CurlHttp::limits() const
{
    std::lock_guard lock(limitsMutex_);
    return limits_;
}

std::string CurlHttp::httpGetText(const std::string& address)
{
    // No host, or a scheme other than ours read as a host ("https:").
    const std::string host = urlHost(address);
    if (stopped_ || host.empty() || host.back() == ':')
        return {};
    std::string body;
    const HttpLimits limits = this->limits();
    Sink sink{&body, nullptr, limits.pageBytes};
    HttpHead head;
    Easy easy = openEasy(requestAddress(address), limits, stopped_, sink, head);
    if (!easy)
        return {};
    CURL* c = easy.get();
    curl_slist* raw = nullptr;
    for (const char* h : {"Accept: text/*", "Content-Type: application/x-www-form-urlencoded",
                          "Cache-Control: no-cache", "Pragma: no-cache"})
        raw = curl_slist_append(raw, h);
    List headers(raw);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "VADA");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // A transfer that failed is no page, also when part of it arrived: a
    // page cut short by a limit or by the server would be read as the whole
    // page. Nor is an error answer ("503 Service Unavailable", "404 Not
    // Found"): its text is the server's excuse, not the catalogue's page.
    sink.only2xx = c;
    if (curl_easy_perform(c) != CURLE_OK || !is2xx(statusOf(c)) || brokenOff(c, head, sink))
        return {};
    return keepPiecesToZero(body);
}

bool CurlHttp::downloadFile(const std::string& address, const std::string& fileName)
{
    return fetchFile(address, fileName) == FileFetch::Arrived;
}

FileFetch CurlHttp::fetchFile(const std::string& address, const std::string& fileName)
{
    namespace fs = std::filesystem;
    if (stopped_)
        return FileFetch::Failed;
    const HttpLimits limits = this->limits();
    Sink sink{nullptr, nullptr, limits.fileBytes(fileName)};
    HttpHead head;
    Easy easy = openEasy(address, limits, stopped_, sink, head);
    if (!easy)
        return FileFetch::Failed;
    CURL* c = easy.get();
    CURLcode result = CURLE_WRITE_ERROR;
    // The body goes to a new file beside the target, renamed into place only
    // when it is whole.
    const platform::CreatedFile out = platform::createUniqueSibling(fs::path(fileName).parent_path(), ".part-");
    if (!out.ok())
        return FileFetch::Failed;
    const std::string& part = out.path;
    sink.fd = &out.fd;
    sink.only2xx = c;
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    result = curl_easy_perform(c);
    const long status = statusOf(c);
    if (::close(out.fd) != 0)
        result = CURLE_WRITE_ERROR;
    std::error_code ec;
    const bool success = is2xx(status);
    const bool whole = result == CURLE_OK && success && !brokenOff(c, head, sink);
    if (whole && sink.received > 0) {
        fs::rename(part, fileName, ec);
        if (!ec)
            return FileFetch::Arrived;
    }
    fs::remove(part, ec);
    // An answer that brings no byte ("204 No Content", a Content-Length of
    // 0) is no file: nothing could load it, so the site lacks it.
    if (whole && sink.received == 0)
        return FileFetch::Absent;
    // An error answer's status came with its head: its body is not wanted,
    // whether it was refused by its announced length (read in the head) or
    // at its first byte. A head that broke off or misstates the length is
    // no answer.
    const bool answered =
        result == CURLE_FILESIZE_EXCEEDED || (!headFault(head) && (result == CURLE_OK || sink.notWanted));
    return answered && status != 0 && !success ? FileFetch::Absent : FileFetch::Failed;
}

HttpAnswer CurlHttp::requestText(const std::string& address)
{
    HttpAnswer answer;
    const HttpLimits limits = this->limits();
    Sink sink{&answer.body, nullptr, limits.textBytes};
    HttpHead head;
    Easy easy = openEasy(address, limits, stopped_, sink, head, kPlainOrSecure);
    if (!easy) {
        answer.error = "the HTTP layer could not start a request";
        return answer;
    }
    CURL* c = easy.get();
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    if (!certificateFile_.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, certificateFile_.c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    const CURLcode result = curl_easy_perform(c);
    answer.status = statusOf(c);
    const std::optional<std::string> broken = result == CURLE_OK ? brokenOff(c, head, sink) : std::nullopt;
    // An error answer brings the server's excuse, not the document.
    const bool refused = result == CURLE_OK && !broken && !is2xx(answer.status);
    if (result != CURLE_OK || broken || refused) {
        if (broken)
            answer.error = *broken;
        else if (refused)
            answer.error = "The server answered with status " + std::to_string(answer.status);
        else if (tooLarge(result, sink))
            answer.error = "The answer is larger than " + std::to_string(sink.limit) + " bytes";
        else
            answer.error = detail[0] != '\0' ? detail : curl_easy_strerror(result);
        answer.error += ": " + address;
        answer.body.clear();
        answer.body.shrink_to_fit();
        return answer;
    }
    const char* contentType = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        answer.contentType = contentType;
    answer.ok = true;
    return answer;
}

} // namespace ostrovik::games
