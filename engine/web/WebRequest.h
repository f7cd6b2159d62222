#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine::web {

// An asynchronous HTTP GET (libcurl's multi interface), advanced once per frame by the main loop.
// Only http:// and https:// addresses are fetched (redirects too); anything else, file:// included,
// is refused at once. Every request has a time limit, a size limit and a bounded number of redirects;
// HTTPS peers are verified.
class WebRequest {
  public:
    struct Limits {
        double timeoutSeconds = 30.0;  // the whole transfer
        double connectTimeoutSeconds = 10.0;
        size_t maxBytes = 16u * 1024u * 1024u;  // a larger body is refused
        long maxRedirects = 3;
    };

    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    // Starts the request (it runs as frames pass). Never none: a refused address gives a request
    // that is already done with its error.
    static std::shared_ptr<WebRequest> Get(const std::string& url, const Limits& limits);
    static std::shared_ptr<WebRequest> Get(const std::string& url) { return Get(url, Limits{}); }

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return m_url; }
    bool IsDone() const { return m_result != Result::InProgress; }
    Result GetResult() const { return m_result; }
    bool Succeeded() const { return m_result == Result::Success; }
    // Why it failed ("" while running or after success).
    const std::string& Error() const { return m_error; }
    long ResponseCode() const { return m_responseCode; }
    // The body (text and bytes alike).
    const std::string& Text() const { return m_body; }
    size_t DownloadedBytes() const { return m_body.size(); }
    // 0 to 1 when the size is known, else 0 until done; 1 once done.
    float DownloadProgress() const;
    // Stops it; it ends as a connection error "Aborted".
    void Abort();

    // Main loop: moves every running request along (once per frame; hooked in on first use).
    static void PollAll();
    static int ActiveCount();
    // Aborts everything (a new run).
    static void AbortAll();

  private:
    struct Transfer;
    WebRequest() = default;
    void Finish(Result result, std::string error);

    std::string m_url;
    Limits m_limits;
    Result m_result = Result::InProgress;
    std::string m_error;
    long m_responseCode = 0;
    std::string m_body;
    double m_expected = -1.0;
    void* m_easy = nullptr;
    friend struct WebRequestAccess;
};

}  // namespace engine::web
