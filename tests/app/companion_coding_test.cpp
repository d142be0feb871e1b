#include "app/companion_coding.h"
#include "app/remote_communication.h"
#include "objects/timeline_fixture.h"
#include "remote/companion_server.h"
#include "remote/companion_test_client.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kCodingToken(64, 'c');

std::string codingText(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

class CompanionCoding : public WrappedTimeline {
protected:
    static void SetUpTestSuite() { registerRemoteServices(); }

    // The status and body of a POST to the path.
    platform::net::HTTPResponse send(const std::string& path, const std::string& body)
    {
        const std::string headers =
            "Host: localhost:7000\r\nAuthorization: Bearer " + kCodingToken + "\r\nContent-Type: application/json\r\n";
        return router_.responseFor(platform::net::parseHTTPRequest(companiontest::post(path, headers, body)).request, 7000, kCodingToken);
    }

    UInt32 instancesIn(SInt32 rowNumber) { return row(rowNumber)->instanceCount(); }
    KQTimelineInstanceWrapper* instance(SInt32 rowNumber, NSUInteger index) { return row(rowNumber)->instanceAtIndex(index); }

    GZ32HTTPConnection router_;
};

TEST_F(CompanionCoding, WithoutAVisibleTimelineNothingChanges)
{
    const auto appended = send("/gz32/coding/append-row", R"({"name":"Pass","color":"#00FF00"})");
    EXPECT_EQ(appended.status, 200);
    EXPECT_EQ(appended.bodyText(), "");
    EXPECT_EQ(wrapper_->rowCount(), 3u);
    EXPECT_EQ(send("/gz32/coding/prepare-undo", "{}").status, 200);
}

TEST_F(CompanionCoding, RowsAndInstancesAreAddedAndAnsweredWithTheTimeline)
{
    wrapper_->presentTimelineWithTitle(CFSTR("Match"));
    const auto row = send("/gz32/coding/append-row", R"({"name":"Pass","color":"#80FF8000"})");
    EXPECT_EQ(row.status, 200);
    EXPECT_EQ(row.contentType, "application/json");
    ASSERT_EQ(wrapper_->rowCount(), 4u);
    EXPECT_EQ(codingText(this->row(4)->name()), "Pass");
    EXPECT_NEAR(this->row(4)->color()->greenComponent(), 128.0 / 255, 1e-6);
    EXPECT_NE(row.bodyText().find("\"Pass\""), std::string::npos);

    const auto added = send("/gz32/coding/append-instance",
                            R"({"rowName":"Shot","startTime":10,"endTime":12.5,"eventTime":11,"mergeOverlapping":false})");
    EXPECT_EQ(added.status, 200);
    ASSERT_EQ(instancesIn(2), 1u);
    EXPECT_DOUBLE_EQ(instance(2, 0)->startTime(), 10);
    EXPECT_DOUBLE_EQ(instance(2, 0)->endTime(), 12.5);
    EXPECT_DOUBLE_EQ(instance(2, 0)->eventTime(), 11);
    EXPECT_NE(added.bodyText().find(codingText(instance(2, 0)->uniqueId())), std::string::npos);

    // A row name that no row has changes nothing.
    EXPECT_EQ(send("/gz32/coding/append-instance", R"({"rowName":"None","startTime":1,"endTime":2})").status, 200);
    EXPECT_EQ(instancesIn(1) + instancesIn(2) + instancesIn(3), 1u);
}

TEST_F(CompanionCoding, BadValuesAreRefusedBeforeAnyChange)
{
    wrapper_->presentTimelineWithTitle(CFSTR("Match"));
    const char* bodies[][2] = {
        {"/gz32/coding/append-instance", R"({"rowName":"Shot","startTime":5,"endTime":4})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Shot","startTime":5,"endTime":5})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Shot","startTime":-1,"endTime":4})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Shot","startTime":36000000,"endTime":36000002})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Shot","startTime":"1","endTime":4})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Shot","startTime":1,"endTime":4,"eventTime":-3})"},
        {"/gz32/coding/append-instance", R"({"rowName":"Shot","startTime":1,"endTime":4,"mergeOverlapping":"yes"})"},
        {"/gz32/coding/append-instance", R"({"rowName":7,"startTime":1,"endTime":4})"},
        {"/gz32/coding/append-instance", R"({"startTime":1,"endTime":4})"},
        {"/gz32/coding/append-row", R"({"name":"Pass"})"},
        {"/gz32/coding/append-row", R"({"name":"Pass","color":"#FF00"})"},
        {"/gz32/coding/append-row", R"({"name":"Pass","color":"FF0000"})"},
        {"/gz32/coding/append-row", R"({"name":"Pass","color":"#GG0000"})"},
        {"/gz32/coding/append-row", R"({"color":"#FF0000"})"},
        {"/gz32/coding/append-label", R"({"rowName":"Shot","instanceUniqueId":"x"})"},
        {"/gz32/coding/remove-label", R"({"rowName":"Shot","instanceUniqueId":"x","labelIndex":-1})"},
        {"/gz32/coding/remove-label", R"({"rowName":"Shot","instanceUniqueId":"x","labelIndex":0.5})"},
        {"/gz32/coding/remove-instance", R"({"rowName":"Shot"})"},
        {"/gz32/coding/set-instance-notes", R"({"notes":"x"})"},
        {"/gz32/movie-control", R"({"play":1})"},
    };
    for (const auto& [path, body] : bodies) {
        SCOPED_TRACE(body);
        EXPECT_EQ(send(path, body).status, 400);
    }
    EXPECT_EQ(wrapper_->rowCount(), 3u);
    EXPECT_EQ(instancesIn(1) + instancesIn(2) + instancesIn(3), 0u);
}

TEST_F(CompanionCoding, LabelsNotesAndDeletionReachTheNamedInstance)
{
    wrapper_->presentTimelineWithTitle(CFSTR("Match"));
    ASSERT_NE(row(2)->addInstanceWithStartTime_endTime_makeRoom(1, 2, true), nullptr);
    const std::string id = codingText(instance(2, 0)->uniqueId());

    // The instance is looked for on the named row only.
    const auto missing = send("/gz32/coding/append-label",
                              R"({"rowName":"Goal","instanceUniqueId":")" + id + R"(","name":"Left","group":"Side"})");
    EXPECT_EQ(missing.status, 200);
    EXPECT_EQ(missing.bodyText(), "");
    EXPECT_EQ(send("/gz32/coding/append-label",
                   R"({"rowName":"Shot","instanceUniqueId":")" + id + R"(","name":"Left","group":"Side","eventTime":1.5})")
                  .status,
              200);
    ASSERT_EQ(CFArrayGetCount(instance(2, 0)->labels()), 1);

    send("/gz32/coding/remove-label", R"({"rowName":"Shot","instanceUniqueId":")" + id + R"(","labelIndex":3})");
    EXPECT_EQ(CFArrayGetCount(instance(2, 0)->labels()), 1);
    send("/gz32/coding/remove-label", R"({"rowName":"Shot","instanceUniqueId":")" + id + R"(","labelIndex":0})");
    EXPECT_EQ(CFArrayGetCount(instance(2, 0)->labels()), 0);

    send("/gz32/coding/set-instance-notes", R"({"instanceUniqueId":")" + id + R"(","notes":"Header"})");
    EXPECT_EQ(codingText(instance(2, 0)->transcription()), "Header");
    send("/gz32/coding/set-instance-notes", R"({"instanceUniqueId":")" + id + R"(","notes":null})");
    EXPECT_EQ(codingText(instance(2, 0)->transcription()), "(nil)");

    send("/gz32/coding/remove-instance", R"({"rowName":"Shot","uniqueId":")" + id + R"("})");
    EXPECT_GE(instance(2, 0)->startTime(), 36000000.0);
}

TEST(CompanionColours, TheTopByteIsAlphaUnlessItIsZero)
{
    const struct {
        UInt32 value;
        double red, green, blue, alpha;
    } cases[] = {
        {0xFF0000, 1, 0, 0, 1},
        {0x80FF0000, 1, 0, 0, 128.0 / 255},
        {0x00FF0000, 1, 0, 0, 1},
        {0x0000FF80, 0, 1, 128.0 / 255, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        NSColor* colour = colorWithHex(c.value);
        EXPECT_NEAR(colour->redComponent(), c.red, 1e-6);
        EXPECT_NEAR(colour->greenComponent(), c.green, 1e-6);
        EXPECT_NEAR(colour->blueComponent(), c.blue, 1e-6);
        EXPECT_NEAR(colour->alphaComponent(), c.alpha, 1e-6);
    }
}

}  // namespace
