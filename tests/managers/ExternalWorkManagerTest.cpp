#include "managers/ExternalWorkManager.h"

#include "managers/TextsManagerBase.h"
#include "platform/DocumentOpener.h"
#include "support/NumberedGuids.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::NumberedGuid;
using TestSupport::NumberedGuidText;

class LinkTexts : public TextsManagerBase {
public:
    void Set(int id, const char* text) { _texts.Add(NumberedGuid(id), text); }
};

// The link texts by number and an opener that records instead of launching.
class ExternalWorkManagerTest : public ::testing::Test {
protected:
    ExternalWorkManagerTest() {
        _previous = Platform::DocumentOpener::SetRunner([this](const std::vector<std::string>& argv) {
            _opened.push_back(argv);
            return true;
        });
    }
    ~ExternalWorkManagerTest() override { Platform::DocumentOpener::SetRunner(_previous); }

    Ptr<LinkTexts> _texts = new LinkTexts();
    Ptr<ExternalWorkManager> _manager = ExternalWorkManager::Create();
    std::vector<std::vector<std::string>> _opened;
    Platform::DocumentOpener::Runner _previous;
};

TEST_F(ExternalWorkManagerTest, AWebAddressGoesToTheOpenerWithoutAShell) {
    _texts->Set(1, "https://corvane.example/demo?from=game#top");
    EXPECT_TRUE(_manager->OpenLink(NumberedGuidText(1).c_str()));
    ASSERT_EQ(_opened.size(), 1u);
    EXPECT_EQ(_opened[0], (std::vector<std::string>{"xdg-open", "https://corvane.example/demo?from=game#top"}));
}

TEST_F(ExternalWorkManagerTest, AnythingButAWebOrMailAddressIsRefusedNamingTheTextId) {
    const char* const refused[] = {
        "",                                    // empty text
        "/home/player/.bashrc",                // a local file
        "file:///etc/passwd",                  // a file by scheme
        "javascript:alert(1)",                 // another scheme
        "-o https://corvane.example",          // an option for the opener
        "https://",                            // no host
        "http:///path",                        // no host either
        "https://user@/x",                     // user info, no host
        "https://corvane.example/a b",         // a blank
        "https://corvane.example/\x01",        // a control character
        "https://corvane.example/\x7f",        // DEL
        "mailto:",                             // no recipient
        "mailto:@corvane.example",             // no mailbox
        "ftp://corvane.example/file",          // a scheme not allowed
        "https:corvane.example",               // no "//"
    };
    int id = 1;
    for (const char* text : refused) {
        _texts->Set(id++, text);
    }
    TestSupport::ReportRecorder reports;
    for (int i = 1; i < id; i++) {
        EXPECT_FALSE(_manager->OpenLink(NumberedGuidText(i).c_str())) << refused[i - 1];
    }
    // An unknown id gives the texts' not-found text, which is no address either.
    EXPECT_FALSE(_manager->OpenLink(NumberedGuidText(99).c_str()));
    EXPECT_FALSE(_manager->OpenLink("not a guid"));
    EXPECT_TRUE(_opened.empty());
    int warnings = 0;
    for (const auto& report : reports.GetReports()) {
        if (report.kind == Core::ReportKind::Warning) {
            warnings++;
        }
    }
    EXPECT_EQ(warnings, id + 1);
    EXPECT_NE(reports.GetReports().back().text.find("not a guid"), std::string::npos);
}

TEST_F(ExternalWorkManagerTest, WebAndMailAddressesThatPass) {
    for (const char* link : {"http://corvane.example", "HTTPS://corvane.example:8443/x", "https://[::1]/",
                             "mailto:team@corvane.example", "https://user@corvane.example/"}) {
        EXPECT_TRUE(ExternalWorkManager::IsSafeLink(link)) << link;
    }
}

} // namespace
