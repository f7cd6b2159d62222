/*
 * Runs HTTP downloads on one shared curl multi handle without blocking the frame. Get configures
 * an easy handle and files it in the running map; PollAll then moves the transfers along, OnBody
 * collects their bytes, and finished ones get their result. The map holds only weak references, so
 * the caller's shared pointer keeps a request alive and dropping the last one cancels the
 * transfer. A request's m_easy is set exactly while its handle is still to be detached, which
 * keeps the handle from being cleaned up twice.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace engine::web {

// Lets the file-local callback and state reach private members through one friend, keeping curl
// types out of the header.
struct WebRequestAccess {
    static std::string& Body(WebRequest& r) { return r.m_body; }
    static const WebRequest::Limits& Limits(const WebRequest& r) { return r.m_limits; }
    static void SetExpected(WebRequest& r, double e) { r.m_expected = e; }
    static void Finish(WebRequest& r, WebRequest::Result result, std::string error) {
        r.Finish(result, std::move(error));
    }
    static void*& Easy(WebRequest& r) { return r.m_easy; }
    static long& Code(WebRequest& r) { return r.m_responseCode; }
};

namespace {

struct Running {
    std::weak_ptr<WebRequest> request;
    // Set by OnBody so that PollAll can tell a size refusal from an ordinary write error.
    bool tooLarge = false;
};

struct MultiState {
    CURLM* multi = nullptr;
    // Keyed by easy handle. Map nodes don't move when others come or go, so the Running address
    // given to curl stays valid until Detach erases it.
    std::map<CURL*, Running> running;
    bool hooked = false;
};

// Creates the multi handle on first use; each later call returns the same state.
MultiState& Multi() {
    static MultiState state;
    if (!state.multi) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        state.multi = curl_multi_init();
    }
    return state;
}

void HookIntoEngine() {
    MultiState& m = Multi();
    if (m.hooked)
        return;
    // The flag keeps a second Get from registering the hooks again, which would poll several times
    // a frame.
    m.hooked = true;
    Engine::AddHook(FramePhase::BeginFrame, [] { WebRequest::PollAll(); });
    Engine::AddResetListener([] { WebRequest::AbortAll(); });
}

// Curl's write callback. Returning fewer bytes than were offered makes curl fail the transfer,
// which is how a vanished request or an oversized body stops it.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* run = static_cast<Running*>(user);
    auto request = run->request.lock();
    if (!request)
        return 0;
    const size_t bytes = size * count;
    std::string& body = WebRequestAccess::Body(*request);
    // The limit itself is allowed: with maxBytes 100 and 90 held, a chunk of 10 fits and one of 11
    // is refused whole.
    if (body.size() + bytes > WebRequestAccess::Limits(*request).maxBytes) {
        run->tooLarge = true;
        return 0;  // stops the transfer
    }
    body.append(data, bytes);
    return bytes;
}

// The handle must leave the multi handle before it is cleaned up. Erasing the entry also ends the
// life of the Running that OnBody points to, so callers copy what they still need first.
void Detach(CURL* easy) {
    MultiState& m = Multi();
    curl_multi_remove_handle(m.multi, easy);
    curl_easy_cleanup(easy);
    m.running.erase(easy);
}

bool AllowedScheme(const std::string& url) {
    auto lower = url.substr(0, std::min<size_t>(url.size(), 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const Limits& limits) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->m_url = url;
    request->m_limits = limits;
    if (!AllowedScheme(url)) {
        // The request is finished before any curl setup, so it never enters the running map and
        // m_easy stays null.
        request->Finish(Result::ConnectionError, "Only http:// and https:// addresses are fetched: " + url);
        Log::System(LogLevel::Warning, "Web request refused: " + request->m_error);
        return request;
    }
    HookIntoEngine();
    MultiState& m = Multi();
    CURL* easy = curl_easy_init();
    auto [it, inserted] = m.running.emplace(easy, Running{request});
    Running* run = &it->second;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // AllowedScheme sees only the first address; this holds redirect targets to the same schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    // Curl takes whole milliseconds: 30.0 seconds becomes 30000.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeoutSeconds * 1000.0));
    // Refuses early when the server announces its size; OnBody enforces the limit for bodies of
    // unannounced length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, run);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Potwise3D");
    request->m_easy = easy;
    curl_multi_add_handle(m.multi, easy);
    return request;
}

// Reached with m_easy set only when the last owner lets go of an unfinished request.
WebRequest::~WebRequest() {
    if (m_easy)
        Detach(static_cast<CURL*>(m_easy));
}

float WebRequest::DownloadProgress() const {
    if (IsDone())
        return 1.0f;
    // Stays at -1 until PollAll learns a length. With 50 of 200 bytes received the result is 0.25.
    if (m_expected <= 0.0)
        return 0.0f;
    return std::clamp(static_cast<float>(m_body.size() / m_expected), 0.0f, 1.0f);
}

void WebRequest::Finish(Result result, std::string error) {
    m_result = result;
    m_error = std::move(error);
}

// Does nothing once done, so an earlier result is kept. m_easy is cleared so the destructor won't
// detach again.
void WebRequest::Abort() {
    if (IsDone())
        return;
    if (m_easy) {
        Detach(static_cast<CURL*>(m_easy));
        m_easy = nullptr;
    }
    Finish(Result::ConnectionError, "Aborted");
}

void WebRequest::PollAll() {
    MultiState& m = Multi();
    if (m.running.empty())
        return;
    int still = 0;
    // Does the work that is ready now and returns without waiting; OnBody runs inside this call.
    curl_multi_perform(m.multi, &still);
    // Sizes for progress.
    for (auto& [easy, run] : m.running) {
        if (auto r = run.request.lock()) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
                length > 0)
                WebRequestAccess::SetExpected(*r, static_cast<double>(length));
        }
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        CURL* easy = msg->easy_handle;
        // Copied out now because the message is no longer valid once its handle is removed.
        const CURLcode code = msg->data.result;
        auto found = m.running.find(easy);
        if (found == m.running.end())
            continue;
        // A copy, since Detach erases the map entry while tooLarge and the request are still
        // needed.
        Running run = found->second;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        auto request = run.request.lock();
        Detach(easy);
        if (!request)
            continue;
        WebRequestAccess::Easy(*request) = nullptr;
        WebRequestAccess::Code(*request) = status;
        // Checked before the general error: a transfer stopped by OnBody also ends with a code
        // other than CURLE_OK.
        if (run.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            WebRequestAccess::Body(*request).clear();
            WebRequestAccess::Finish(*request, Result::DataProcessingError,
                                     "The answer is larger than " +
                                         std::to_string(WebRequestAccess::Limits(*request).maxBytes) +
                                         " bytes");
        } else if (code != CURLE_OK) {
            WebRequestAccess::Body(*request).clear();
            WebRequestAccess::Finish(*request, Result::ConnectionError, curl_easy_strerror(code));
        } else if (status >= 400) {
            // Curl counts a 404 as a completed transfer, so the status decides here. The error
            // page is dropped and the error reads "HTTP 404".
            WebRequestAccess::Body(*request).clear();
            WebRequestAccess::Finish(*request, Result::ProtocolError, "HTTP " + std::to_string(status));
        } else {
            WebRequestAccess::Finish(*request, Result::Success, "");
        }
    }
}

int WebRequest::ActiveCount() {
    return static_cast<int>(Multi().running.size());
}

void WebRequest::AbortAll() {
    MultiState& m = Multi();
    // Abort erases from the running map, so the live requests are gathered first rather than
    // aborted while iterating. The strong references also keep them alive meanwhile.
    std::vector<std::shared_ptr<WebRequest>> live;
    for (auto& [easy, run] : m.running) {
        if (auto r = run.request.lock())
            live.push_back(r);
    }
    for (auto& r : live)
        r->Abort();
    // Clears entries whose request could no longer be locked.
    while (!m.running.empty())
        Detach(m.running.begin()->first);
}

}  // namespace engine::web
