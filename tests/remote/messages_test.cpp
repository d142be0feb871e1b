// Messages between copies: the request text line by line, command words, the server's reading
// (bounded, no document type), the judging of replies, and the signed format with its replies.
#include "remote/message_auth.h"
#include "remote/messages.h"

#include <gtest/gtest.h>

#include <string>

TEST(MessagesTest, RequestsAreWrittenLineByLine)
{
    COMM__request_fields sync;
    sync.command = "SYNC";
    sync.record = true;
    sync.password = "";
    EXPECT_EQ(COMM__compose_request(sync), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ostrell>\r\n\t<command>SYNC</command>\r\n"
                                           "\t<record>ON</record>\r\n\t<password></password>\r\n</ostrell>\r\n");
    COMM__request_fields button;
    button.command = "remote_button";
    button.password = COMM__MD5("secret");
    button.info = "&lt;CD_MSG&gt;";
    button.time = 12.5;
    EXPECT_EQ(COMM__compose_request(button),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ostrell>\r\n\t<command>remote_button</command>\n"
              "\t<password>5ebe2294ecd0e0f08eab7690d2a6ee69</password>\r\n\t<info>&lt;CD_MSG&gt;</info>\r\n"
              "\t<time>12.500000</time>\r\n</ostrell>\r\n");
}

TEST(MessagesTest, CommandWordsAreMatchedWholeWithoutRegardToCase)
{
    const struct {
        const char* word;
        int id;
    } cases[] = {{"remote_button", 1}, {"SYNC", 2}, {"Record_STOP", 8}, {"record_update", 11}, {"port", 6},
                 {"record_stopped", 0}, {"", 0}, {"rec", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(get_command(c.word), c.id) << c.word;
}

TEST(MessagesTest, ServerReadsDirectChildrenAndRefusesOtherDocuments)
{
    COMM__received_request request;
    ASSERT_EQ(COMM__parse_request("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ostrell>\r\n\t<COMMAND>remote_button</COMMAND>\n"
                                  "\t<info>&lt;CD_Name&gt;A&amp;B;&lt;/CD_Name&gt;</info>\r\n</ostrell>\r\n",
                                  request),
              COMM__parse_result::ok);
    ASSERT_NE(request.element("command"), nullptr);
    EXPECT_EQ(*request.element("command"), "remote_button");
    EXPECT_EQ(*request.element("info"), "<CD_Name>A&B;</CD_Name>");
    // A child holding elements is read as its string value, the texts inside it in order.
    ASSERT_EQ(COMM__parse_request("<ostrell><command>instance</command><name>Sh<b>o<i>t</i></b> 1</name>"
                                  "<label1><x/>Left</label1><command>other</command></ostrell>",
                                  request),
              COMM__parse_result::ok);
    EXPECT_EQ(*request.element("command"), "instance");
    EXPECT_EQ(*request.element("name"), "Shot 1");
    EXPECT_EQ(*request.element("label1"), "Left");
    EXPECT_EQ(COMM__parse_request("<ostrell><name>a<b>c</name></b></ostrell>", request), COMM__parse_result::notXML);
    EXPECT_EQ(COMM__parse_request("<other><command>x</command></other>", request), COMM__parse_result::wrongRoot);
    EXPECT_EQ(COMM__parse_request("<ostrell><command>x</ostrell>", request), COMM__parse_result::notXML);
    EXPECT_EQ(COMM__parse_request("<!DOCTYPE ostrell [<!ENTITY e \"x\">]><ostrell><command>&e;</command></ostrell>", request),
              COMM__parse_result::notXML);
    EXPECT_EQ(COMM__parse_request(std::string(70000, ' '), request), COMM__parse_result::notXML);
    EXPECT_TRUE(request.elements.empty());
}

TEST(MessagesTest, RepliesAreJudged)
{
    const struct {
        std::string reply;
        int result;
        std::string message;
    } cases[] = {
        {COMM__reply_text("ACK", 100, std::nullopt), 0, ""},
        {COMM__reply_text("ERROR", 100, "Password incorrect"), 2, "Password incorrect"},
        {COMM__reply_text("ERROR", 100, ""), 2, "no data with returned error from server"},
        {"not xml", 2, "ACK not XML format"},
        {"<other><command>ACK</command></other>", 2, "unknown Reply - root"},
        {"<ostrell><time>1</time></ostrell>", 2, "unknown Reply - command"},
    };
    for (const auto& c : cases) {
        const COMM__reply reply = COMM__judge_reply(c.reply);
        EXPECT_EQ(reply.result, c.result) << c.reply;
        EXPECT_EQ(reply.message, c.message) << c.reply;
    }
    EXPECT_EQ(COMM__judge_reply(COMM__reply_text("ACK", 1234.5, std::nullopt)).time, 1234.5);
    EXPECT_FALSE(COMM__judge_reply("<ostrell><time>inf</time><command>ACK</command></ostrell>").time);
}

TEST(MessagesTest, SignedRequestsAndRepliesProveTheKey)
{
    const std::string key = COMM__message_key(COMM__MD5("secret"));
    EXPECT_EQ(key.size(), 32u);
    COMM__request_fields fields;
    fields.command = "record";
    fields.time = 5;
    std::string nonce;
    const std::string signedText = COMM__sign_request(COMM__compose_request(fields), key, 1000, &nonce);
    EXPECT_EQ(nonce.size(), 24u);
    EXPECT_TRUE(COMM__has_mac(signedText));
    EXPECT_TRUE(COMM__verify_request(signedText, key));
    EXPECT_FALSE(COMM__verify_request(signedText, COMM__message_key(COMM__MD5("guess"))));
    std::string tampered = signedText;
    tampered.replace(tampered.find("record"), 6, "RECORD");
    EXPECT_FALSE(COMM__verify_request(tampered, key));
    EXPECT_FALSE(COMM__has_mac(COMM__compose_request(fields)));
    COMM__received_request request;
    ASSERT_EQ(COMM__parse_request(signedText, request), COMM__parse_result::ok);
    EXPECT_EQ(*request.element("nonce"), nonce);
    EXPECT_EQ(*request.element("sent"), "1000.000000");

    const std::string reply = COMM__sign_reply(COMM__reply_text("ACK", 7, std::nullopt), key, nonce);
    EXPECT_EQ(COMM__judge_reply(reply).result, 0);
    EXPECT_TRUE(COMM__verify_reply(reply, key, nonce));
    EXPECT_FALSE(COMM__verify_reply(reply, key, "000000000000000000000000"));
    EXPECT_FALSE(COMM__verify_reply(COMM__reply_text("ACK", 7, std::nullopt), key, nonce));
}

TEST(MessagesTest, NoncesAreAcceptedOnceWithinTheWindow)
{
    COMM__nonce_cache cache(3);
    EXPECT_TRUE(cache.accept("a", 100));
    EXPECT_FALSE(cache.accept("a", 110));
    EXPECT_TRUE(cache.accept("b", 110));
    // Older than twice the window: forgotten (its time is refused by the server anyway).
    EXPECT_TRUE(cache.accept("a", 100 + 2 * kCOMM_request_window + 1));
}
