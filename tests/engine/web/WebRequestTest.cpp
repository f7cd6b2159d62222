/*
 * Fetches pages from a local HTTP server and checks how each request ends: its result, code, body
 * and error text. A request is started with WebRequest::Get and then moves on as Engine::Step
 * polls it, so the tests that wait for an answer go through Finish before reading anything. An
 * address that is refused is done as soon as Get returns. Engine::Reset starts a new run and
 * aborts what is still going, which keeps one test's requests out of the next.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/web/WebRequest.h"
#include "tests/engine/web/HttpTestServer.h"

using engine::web::WebRequest;

namespace {

// Polls once per frame, as the main loop does, until the request is done (real time passes).
bool Finish(const std::shared_ptr<WebRequest>& request, double seconds = 10.0) {
    // The limit is measured in real time on the steady clock, which does not jump when the system
    // time is set.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request->IsDone() && std::chrono::steady_clock::now() < until) {
        engine::Engine::Step(1.0 / 60.0);
        // With at least 5 ms of sleep per turn, the default 10 s allows at most about 2000 polls.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return request->IsDone();
}

class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::Engine::Reset(1);
        ASSERT_TRUE(m_server.Running());
    }
    testsupport::HttpTestServer m_server;
};

}  // namespace

TEST_F(WebRequestTest, GetsTheBodyOverFramesWithProgress) {
    auto request = WebRequest::Get(m_server.Url("/ok"));
    EXPECT_FALSE(request->IsDone()) << "nothing happens before the main loop polls";
    EXPECT_EQ(request->DownloadProgress(), 0.0f);
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), R"({"ad_on": "1", "first_ad": "30", "freq_ad": "20"})");
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST_F(WebRequestTest, FailuresEndWithAReasonAndNoBody) {
    struct Case {
        const char* path;
        WebRequest::Limits limits;
        WebRequest::Result result;
        const char* why;
    };
    WebRequest::Limits small;
    // 1024 * 1024 is 1048576, the number the error text for /big has to name.
    small.maxBytes = 1024 * 1024;
    WebRequest::Limits quick;
    // Half a second is well inside the 10 s of Finish, so the request's own timeout ends it and
    // not the test's deadline.
    quick.timeoutSeconds = 0.5;
    WebRequest::Limits oneHop;
    oneHop.maxRedirects = 1;
    const Case cases[] = {
        {"/fail", {}, WebRequest::Result::ProtocolError, "HTTP 500"},
        {"/nowhere", {}, WebRequest::Result::ProtocolError, "HTTP 404"},
        {"/truncate", {}, WebRequest::Result::ConnectionError, ""},
        {"/big", small, WebRequest::Result::DataProcessingError, "larger than 1048576 bytes"},
        {"/slow?3", quick, WebRequest::Result::ConnectionError, "imeout"},
        {"/redirect/3", oneHop, WebRequest::Result::ConnectionError, "edirect"},
        {"/tofile", {}, WebRequest::Result::ConnectionError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get(m_server.Url(c.path), c.limits);
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request->GetResult(), c.result) << request->Error();
        EXPECT_FALSE(request->Error().empty());
        // An empty reason is found in any text, so for /truncate and /tofile the check above, that
        // there is some error, is the one that counts. "imeout" and "edirect" leave out the first
        // letter to match either case.
        EXPECT_NE(request->Error().find(c.why), std::string::npos) << request->Error();
        EXPECT_TRUE(request->Text().empty());
    }
}

TEST_F(WebRequestTest, RedirectsWithinTheLimitAreFollowed) {
    auto request = WebRequest::Get(m_server.Url("/redirect/2"));
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_NE(request->Text().find("ad_on"), std::string::npos);
}

TEST_F(WebRequestTest, OnlyHttpAddressesAreFetched) {
    for (const char* url :
         {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "/etc/hostname"}) {
        SCOPED_TRACE(url);
        // Made anew for each address, so a refusal logged for the one before cannot satisfy the
        // check.
        engine::LogCapture log;
        auto request = WebRequest::Get(url);
        EXPECT_TRUE(request->IsDone()) << "refused at once";
        EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
        EXPECT_TRUE(log.Contains("Web request refused"));
    }
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST_F(WebRequestTest, ARefusedConnectionFails) {
    // A port nothing listens on: the server's own port once it has stopped.
    std::string url;
    {
        testsupport::HttpTestServer gone;
        url = gone.Url("/ok");
    }
    auto request = WebRequest::Get(url);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
}

TEST_F(WebRequestTest, ANewRunAbortsWhatIsRunning) {
    auto request = WebRequest::Get(m_server.Url("/slow?2"));
    // One step polls the request, so the reset meets one that is under way and not one that was
    // never started.
    engine::Engine::Step(1.0 / 60.0);
    engine::Engine::Reset(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Aborted");
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
}
