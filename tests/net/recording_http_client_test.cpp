/*
 * Checks the HTTP client that touches no network but keeps a list of the requests made and lets
 * the test answer them. A request is recorded by getText or getBytes, respond() attaches a result
 * by id or by address, and poll() delivers it to the callback. The tests follow requests through
 * these stages and break off at each one, by cancelling, by ending the owner or by acting from
 * inside a callback. All callbacks made by record() append to one shared list, so its content and
 * order show what was delivered.
 */
#include "runtime/net/recording_http_client.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::HttpError;
using rt::HttpKind;
using rt::HttpResult;

class RecordingHttpClientTest : public ::testing::Test {
  protected:
    // Each callback appends the body it received, so tests can tell which request was answered how.
    rt::HttpDone record() {
        // A failed result is stored under the name of its error, so a refusal appears as "refused"
        // in the same list as the bodies.
        return
            [this](const HttpResult& r) { delivered.push_back(r.ok ? r.body : rt::httpErrorName(r.error)); };
    }

    rt::Log log;
    rt::RecordingHttpClient client{log};
    rt::Owner owner;
    std::vector<std::string> delivered;
};

TEST_F(RecordingHttpClientTest, RecordsEachRequestInOrder) {
    // Brace order is size cap first, then timeout, so maxBytes must be recorded as 1024.
    rt::HttpOptions small{1024, 500};
    auto a = client.getText(owner, "https://example.test/feed.json", small, record());
    auto b = client.getBytes(owner, "https://example.test/icon.png", {}, record());
    ASSERT_EQ(client.requests().size(), 2u);
    const auto& first = client.requests()[0];
    const auto& second = client.requests()[1];
    EXPECT_EQ(first.id, a);
    EXPECT_EQ(first.url, "https://example.test/feed.json");
    EXPECT_EQ(first.kind, HttpKind::Text);
    EXPECT_EQ(first.options.maxBytes, 1024u);
    EXPECT_EQ(second.id, b);
    EXPECT_EQ(second.kind, HttpKind::Bytes);
    EXPECT_NE(a, b);
}

TEST_F(RecordingHttpClientTest, AnswerArrivesOnlyAtPollAndOnlyOnce) {
    auto id = client.getText(owner, "https://example.test/feed.json", {}, record());
    // Polling with no answer attached delivers nothing and leaves the request waiting, so
    // respond() still succeeds afterwards.
    client.poll();
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(client.respond(id, rt::httpOk("{}")));
    // The first answer stands: a second one is turned down and must not replace "{}", although
    // nothing has been delivered yet.
    EXPECT_FALSE(client.respond(id, rt::httpOk("again")));
    EXPECT_TRUE(delivered.empty());
    // An answered request counts as busy until its callback has run.
    EXPECT_TRUE(client.busy());
    client.poll();
    EXPECT_EQ(delivered, std::vector<std::string>{"{}"});
    EXPECT_FALSE(client.busy());
    client.poll();
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(client.respond(id, rt::httpOk("late")));
}

TEST_F(RecordingHttpClientTest, RespondByUrlAnswersEveryWaitingRequestForIt) {
    client.getBytes(owner, "https://example.test/icon.png", {}, record());
    client.getText(owner, "https://example.test/feed.json", {}, record());
    client.getBytes(owner, "https://example.test/icon.png", {}, record());
    // The return value is the number of waiting requests that took the answer: two for the icon,
    // then none, because both are answered already.
    EXPECT_EQ(client.respond("https://example.test/icon.png", rt::httpOk("png")), 2u);
    EXPECT_EQ(client.respond("https://example.test/icon.png", rt::httpOk("png")), 0u);
    EXPECT_EQ(client.respond("https://example.test/other", rt::httpOk("x")), 0u);
    client.poll();
    EXPECT_EQ(delivered, (std::vector<std::string>{"png", "png"}));
    // Answered requests stay in requests(), so index 1 is still the feed, which no answer has
    // reached.
    EXPECT_TRUE(client.waiting(client.requests()[1].id));
}

TEST_F(RecordingHttpClientTest, CancelledOrOwnerGoneIsNeverCalledBack) {
    auto cancelled = client.getText(owner, "https://example.test/a", {}, record());
    auto answeredThenCancelled = client.getText(owner, "https://example.test/b", {}, record());
    rt::RequestId orphaned;
    {
        rt::Owner gone;
        // The owner leaves its scope after the answer is attached but before any poll, so its
        // destructor has to drop a result that is ready to go.
        orphaned = client.getText(gone, "https://example.test/c", {}, record());
        client.respond(orphaned, rt::httpOk("c"));
    }
    client.respond(answeredThenCancelled, rt::httpOk("b"));
    client.cancel(cancelled);
    // Cancelling also discards an answer that was attached and not yet delivered.
    client.cancel(answeredThenCancelled);
    EXPECT_FALSE(client.respond(cancelled, rt::httpOk("a")));
    EXPECT_FALSE(client.waiting(orphaned));
    EXPECT_FALSE(client.busy());
    client.poll();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(RecordingHttpClientTest, NonHttpAddressIsRefusedUnanswered) {
    // The client settles this request itself, which is why respond() returns false. The refusal
    // still waits for poll(), and the request is recorded like any other.
    auto id = client.getText(owner, "file:///etc/passwd", {}, record());
    EXPECT_FALSE(client.respond(id, rt::httpOk("root:x:0:0")));
    EXPECT_TRUE(delivered.empty());
    client.poll();
    EXPECT_EQ(delivered, std::vector<std::string>{"refused"});
    EXPECT_EQ(client.requests().size(), 1u);
}

TEST_F(RecordingHttpClientTest, RequestMadeByACallbackWaitsForTheNextPoll) {
    auto first = client.getText(owner, "https://example.test/feed.json", {}, [&](const HttpResult&) {
        delivered.push_back("feed");
        // An ftp address is refused at once, so its result is ready while the first poll() is
        // still running. It must be held back until the next call, or a callback that keeps asking
        // could keep one poll() going.
        client.getBytes(owner, "ftp://example.test/icon", {}, record());
    });
    client.respond(first, rt::httpOk("{}"));
    client.poll();
    EXPECT_EQ(delivered, std::vector<std::string>{"feed"});
    client.poll();
    EXPECT_EQ(delivered, (std::vector<std::string>{"feed", "refused"}));
}

TEST_F(RecordingHttpClientTest, CallbackMayTearDownTheOwnerOfLaterResults) {
    rt::Owner other;
    client.getText(owner, "https://example.test/a", {}, [&](const HttpResult&) {
        delivered.push_back("a");
        other.teardown();
    });
    client.getText(other, "https://example.test/b", {}, record());
    // Both answers are ready for the same poll(), with "a" requested and answered first. The owner
    // must therefore be checked just before each delivery, not once at the start.
    client.respond("https://example.test/a", rt::httpOk("a"));
    client.respond("https://example.test/b", rt::httpOk("b"));
    client.poll();
    EXPECT_EQ(delivered, std::vector<std::string>{"a"});
}

}  // namespace
