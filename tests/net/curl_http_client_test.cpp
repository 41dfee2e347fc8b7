/*
 * Runs the curl-based HTTP client against a real loopback server and checks what reaches its
 * callbacks. A test starts requests and then drives client.poll() on its own thread, mostly
 * through pollUntil, because results are handed over there and not inside the request call. fetch
 * wraps that cycle for tests that need one result from one address. The server answers on its own
 * threads, and its paths() and hangups() show what reached the network and which held transfers
 * the client dropped. Each test gets a fresh server, log, client and owner, so recorded paths and
 * hang-up counts start empty.
 */
#include "runtime/net/curl_http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/net/test_server.h"

namespace {

using nettest::TestServer;
using rt::HttpError;
using rt::HttpOptions;
using rt::HttpResult;
using Clock = std::chrono::steady_clock;

class CurlHttpClientTest : public ::testing::Test {
  protected:
    // Only the loopback server is ever contacted, never through a proxy the environment may name.
    static void SetUpTestSuite() {
        // The last argument overwrites a value already in the environment. Both spellings are set
        // because curl reads either one, and "*" exempts all hosts from proxying.
        setenv("NO_PROXY", "*", 1);
        setenv("no_proxy", "*", 1);
    }

    template <typename Pred>
    bool pollUntil(Pred done, int ms = 10000) {
        // The condition is tested before the deadline and before the first poll, so one that
        // already holds returns true without polling. The 10 s default outlasts the 5 s for which
        // the server holds /slow.
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The server records a path once it has parsed the request and before it replies, so true
    // means the request has arrived, not that it was answered.
    bool requested(const std::string& path) const {
        auto paths = server.paths();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }

    // The condition never holds, so this polls for the whole time. It gives a late or repeated
    // callback the chance to show itself before a test asserts that none came.
    void pollFor(int ms) {
        pollUntil([] { return false; }, ms);
    }

    // Runs one request to its end; the callback must come exactly once, and only from poll().
    HttpResult fetch(const std::string& url, HttpOptions options = {}, bool bytes = false) {
        int calls = 0;
        HttpResult got;
        auto done = [&](const HttpResult& r) {
            ++calls;
            got = r;
        };
        // Zero is the id handed out when a request is not accepted, as for a torn-down owner. An
        // address the client refuses still gets a real id and reports its error through the
        // callback.
        auto id =
            bytes ? client.getBytes(owner, url, options, done) : client.getText(owner, url, options, done);
        EXPECT_NE(id, 0u);
        EXPECT_EQ(calls, 0) << "called inside the request call";
        EXPECT_TRUE(pollUntil([&] { return calls > 0; })) << "no answer for " << url;
        // Polling a little longer after the first answer would expose a second call.
        pollFor(20);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(client.busy());
        return got;
    }

    // Members are destroyed in reverse order: the owner goes while the client still exists, the
    // client before the log it was given, and the server last, after its peer is gone.
    TestServer server;
    rt::Log log;
    rt::CurlHttpClient client{log};
    rt::Owner owner;
};

TEST_F(CurlHttpClientTest, FetchesTextFollowingRedirectsWithinHttp) {
    // /moved answers 302 with a relative Location, so the expected 200 is the status of the final
    // response and not of the first. The third address checks that the scheme is matched without
    // regard to case.
    for (const std::string& url : {server.url("/feed.json"), server.url("/moved"),
                                   "HTTP://127.0.0.1:" + std::to_string(server.port()) + "/feed.json"}) {
        SCOPED_TRACE(url);
        auto r = fetch(url);
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.error, HttpError::None);
        EXPECT_EQ(r.body, TestServer::feedText());
    }
}

TEST_F(CurlHttpClientTest, FetchesBytesExactlyWithAndWithoutLength) {
    const std::string icon = TestServer::iconBytes();
    // Without a zero byte in the data, a client that cut the body at the first zero would pass
    // unnoticed.
    ASSERT_NE(icon.find('\0'), std::string::npos);
    for (const char* path : {"/icon.png", "/icon-chunked"}) {
        SCOPED_TRACE(path);
        auto r = fetch(server.url(path), {}, true);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.body.size(), icon.size());
        EXPECT_EQ(r.body, icon);
    }
}

TEST_F(CurlHttpClientTest, SizeCapAllowsExactlyMaxBytes) {
    // The icon has 1048 bytes, so a cap of 1048 must pass and 1047 must fail. The chunked route
    // sends two halves of 524 bytes, each far below the cap, so the client has to add up what it
    // receives.
    const std::size_t size = TestServer::iconBytes().size();
    struct Case {
        const char* path;
        std::size_t maxBytes;
        bool ok;
    } cases[] = {
        {"/icon.png", size, true},
        {"/icon.png", size - 1, false},
        {"/icon-chunked", size, true},
        {"/icon-chunked", size - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " cap " + std::to_string(c.maxBytes));
        HttpOptions options;
        options.maxBytes = c.maxBytes;
        auto r = fetch(server.url(c.path), options, true);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.ok ? HttpError::None : HttpError::TooLarge);
        if (!c.ok) {
            // The part received before the cap was hit is not handed out.
            EXPECT_TRUE(r.body.empty());
        }
    }
}

TEST_F(CurlHttpClientTest, ReportsEachKindOfFailure) {
    struct Case {
        const char* path;
        std::size_t maxBytes;
        long timeoutMs;
        HttpError error;
        long status;
    } cases[] = {
        {"/missing", 2 << 20, 5000, HttpError::Status, 404},
        // Announces a length over the cap and then stalls: only an early refusal beats the timeout.
        {"/big", 16 * 1024, 3000, HttpError::TooLarge, 200},
        // No length, streams on: only a cap enforced while receiving beats the timeout.
        {"/big-chunked", 16 * 1024, 3000, HttpError::TooLarge, 200},
        {"/slow", 2 << 20, 300, HttpError::Timeout, 0},
        {"/to-ftp", 2 << 20, 5000, HttpError::Refused, 302},
        {"/to-file", 2 << 20, 5000, HttpError::Refused, 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Emptied for each case, so the address looked for below must have been logged by this
        // request.
        log.clear();
        auto r = fetch(server.url(c.path), {c.maxBytes, c.timeoutMs});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error) << rt::httpErrorName(r.error) << ": " << r.message;
        // The status is that of the last response seen: 302 for a redirect that was refused, 200
        // when headers arrived before the size check failed, and 0 for /slow, which sends nothing
        // within its 300 ms.
        EXPECT_EQ(r.status, c.status);
        EXPECT_FALSE(r.message.empty());
        EXPECT_TRUE(log.contains(server.url(c.path)));
    }
    // The ftp redirect pointed at this server's /feed.json: it must not have been followed.
    auto paths = server.paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/feed.json"), 0);
}

TEST_F(CurlHttpClientTest, StatusErrorKeepsTheErrorPage) {
    // A 404 is a complete response, so its body is passed on along with the error, unlike the
    // empty body of an oversized download.
    auto r = fetch(server.url("/missing"));
    EXPECT_EQ(r.body, "not found");
}

TEST_F(CurlHttpClientTest, RefusesOtherSchemesWithoutTouchingTheNetwork) {
    const std::string port = std::to_string(server.port());
    // The address without a scheme matters because curl by itself would guess http and fetch it,
    // which would then show up in the server's paths. The refusals still arrive through poll(), as
    // fetch checks.
    for (const std::string& url :
         {"ftp://127.0.0.1:" + port + "/feed.json", std::string("file:///etc/passwd"),
          "127.0.0.1:" + port + "/feed.json", std::string()}) {
        SCOPED_TRACE(url);
        auto r = fetch(url);
        EXPECT_EQ(r.error, HttpError::Refused);
        EXPECT_TRUE(r.body.empty());
    }
    EXPECT_TRUE(server.paths().empty());
}

TEST_F(CurlHttpClientTest, ClosedPortIsANetworkError) {
    // No response ever arrives, so the status stays 0 and the error alone tells what happened.
    auto r = fetch("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/feed.json");
    EXPECT_EQ(r.error, HttpError::Network) << r.message;
    EXPECT_EQ(r.status, 0);
}

TEST_F(CurlHttpClientTest, ResultWaitsForPollEvenWhenTheServerHasAnswered) {
    bool called = false;
    client.getText(owner, server.url("/feed.json"), {}, [&](const HttpResult&) { called = true; });
    // Time enough for a loopback answer, with poll() deliberately left out. The request must still
    // count as busy, since its callback has not run.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(called);
    EXPECT_TRUE(client.busy());
    EXPECT_TRUE(pollUntil([&] { return called; }));
}

TEST_F(CurlHttpClientTest, CancelledRequestNeverCallsBackAndItsTransferStops) {
    bool cancelledCalled = false, keptCalled = false;
    auto never = [&](const HttpResult&) { cancelledCalled = true; };
    // This request shares its address with the one that is kept, so cancelling has to go by id and
    // not by URL.
    auto fast = client.getText(owner, server.url("/feed.json"), {}, never);
    auto slow = client.getText(owner, server.url("/slow"), {}, never);
    client.getText(owner, server.url("/feed.json"), {}, [&](const HttpResult&) { keptCalled = true; });
    client.cancel(fast);
    // Waiting until the server has seen /slow makes sure the second cancel hits a transfer that is
    // really under way.
    ASSERT_TRUE(pollUntil([&] { return requested("/slow"); }));
    client.cancel(slow);
    EXPECT_TRUE(pollUntil([&] { return keptCalled; }));
    // The server counts a hang-up when the socket of a held /slow request becomes readable, which
    // closing the connection causes. One such request was made, so the count must settle at
    // exactly one.
    EXPECT_TRUE(pollUntil([&] { return server.hangups() == 1; }));
    pollFor(100);
    EXPECT_FALSE(cancelledCalled);
    EXPECT_FALSE(client.busy());
}

TEST_F(CurlHttpClientTest, CancelFromAnotherCallbackOfTheSamePoll) {
    int calls = 0;
    rt::RequestId a = 0, b = 0;
    // Both callbacks read the ids by reference. That works because no callback runs before poll(),
    // by which time a and b are both assigned. Whichever result comes first cancels the other, so
    // one call is expected in either order.
    a = client.getText(owner, server.url("/feed.json"), {}, [&](const HttpResult&) {
        ++calls;
        client.cancel(b);
    });
    b = client.getText(owner, server.url("/feed.json"), {}, [&](const HttpResult&) {
        ++calls;
        client.cancel(a);
    });
    EXPECT_TRUE(pollUntil([&] { return calls > 0; }));
    pollFor(100);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(client.busy());
}

TEST_F(CurlHttpClientTest, TornDownOwnerIsNeverCalledBack) {
    bool goneCalled = false, keptCalled = false;
    auto never = [&](const HttpResult&) { goneCalled = true; };
    {
        rt::Owner gone;
        client.getBytes(gone, server.url("/slow"), {}, never);
        ASSERT_TRUE(pollUntil([&] { return requested("/slow"); }));  // in flight
        client.getText(gone, server.url("/feed.json"), {}, never);   // not yet started
        client.getText(gone, "ftp://127.0.0.1/refused", {}, never);  // finished, not yet delivered
        gone.teardown();
        // A torn-down owner can start nothing more: the call returns id 0.
        EXPECT_EQ(client.getText(gone, server.url("/feed.json"), {}, never), 0u);
    }
    // Checked without a poll in between, so teardown itself has to release all three requests.
    EXPECT_FALSE(client.busy()) << "a torn-down owner's requests still count";
    client.getText(owner, server.url("/feed.json"), {}, [&](const HttpResult&) { keptCalled = true; });
    EXPECT_TRUE(pollUntil([&] { return keptCalled; }));
    EXPECT_TRUE(pollUntil([&] { return server.hangups() == 1; })) << "the owner's transfer went on";
    pollFor(100);
    EXPECT_FALSE(goneCalled);
}

TEST_F(CurlHttpClientTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    int calls = 0;
    // Refused addresses need no transfer, so both results are ready for the single poll() below.
    // The client must catch the exception, log its text and go on to the second callback within
    // that same call.
    client.getText(owner, "ftp://127.0.0.1/x", {}, [&](const HttpResult&) {
        ++calls;
        throw std::runtime_error("boom");
    });
    client.getText(owner, "ftp://127.0.0.1/y", {}, [&](const HttpResult&) { ++calls; });
    client.poll();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.contains("boom"));
}

// This stands outside the fixture because there the owner is destroyed before the client, and the
// opposite order is wanted here.
TEST(CurlHttpClientLifetime, OwnerOutlivingTheClientCanStillBeTornDown) {
    rt::Log log;
    rt::Owner owner;
    TestServer server;
    bool called = false;
    {
        rt::CurlHttpClient client(log);
        client.getText(owner, server.url("/slow"), {}, [&](const HttpResult&) { called = true; });
        client.getBytes(owner, server.url("/slow"), {}, [&](const HttpResult&) { called = true; });
        client.poll();
    }
    // The client is gone with two requests unanswered. Destroying it must not have run their
    // callbacks, and teardown must not reach back into it.
    owner.teardown();
    EXPECT_FALSE(called);
}

}  // namespace
