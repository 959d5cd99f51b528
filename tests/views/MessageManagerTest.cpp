#include "views/MessageManager.h"

#include "game/GameAttributes.h"
#include "game/GlobalAttrsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ClassRegistration.h"
#include "support/MessageWindows.h"
#include "ui/UITestScope.h"

namespace {

TEST(MessageManagerTest, MessagesAreNumberedAndRefusedWithMinusOne) {
    TestSupport::ExpectRegistered({"MessageManager", "MESM", "MessageManagerBase"});
    UITest::Scope ui;
    Ptr<TestSupport::MemoryTexts> texts = new TestSupport::MemoryTexts();
    Ptr<MessageManager> manager = MessageManager::Create();
    EXPECT_EQ(MessageManagerBase::Instance(), manager.Get());
    const Util::Guid hint = Util::Guid::FromStringStatic("11111111-2222-3333-4444-555555555555");
    const Util::Guid other = Util::Guid::FromStringStatic("11111111-2222-3333-4444-666666666666");
    const Util::Guid unshown = Util::Guid::FromStringStatic("11111111-2222-3333-4444-777777777777");
    texts->Add(hint, "hint", "Hint");
    texts->Add(other, "other", "Hint");
    texts->Add(unshown, "unshown", "NotSet");
    EXPECT_TRUE(manager->CanShowMessage(0));
    EXPECT_EQ(manager->ShowMessage(hint, -1, -1, "", "category=default"), -1);  // no window yet
    TestSupport::AddMessageWindow(*manager, "Hint");

    EXPECT_EQ(manager->ShowMessage(hint, -1, -1, "", "category=default"), 0);
    EXPECT_EQ(manager->GetCurrentTextId(), hint);
    EXPECT_EQ(manager->ShowMessage(hint, 10, 20, "", "category=default"), -1);  // already shown
    EXPECT_EQ(manager->ShowMessage(unshown, -1, -1, "", "category=default"), -1);
    EXPECT_FALSE(manager->CanShowMessage(0));

    manager->CloseCurrentWindow();
    EXPECT_FALSE(manager->GetCurrentTextId().IsValid());
    EXPECT_TRUE(manager->CanShowMessage(0));
    EXPECT_EQ(manager->ShowMessage(other, -1, -1, "lefttop", "category=default"), 1);
    EXPECT_TRUE(manager->CanShowMessage(0));
    EXPECT_FALSE(manager->CanShowMessage(1));
}

} // namespace

namespace {

const char* const kHint = "11111111-2222-3333-4444-555555555555";
const char* const kOther = "11111111-2222-3333-4444-666666666666";

// A manager that knows the "Hint" window, the globals that carry the saved
// messages and the current level.
class SavedMessagesTest : public ::testing::Test {
protected:
    SavedMessagesTest() {
        _texts->Add(Util::Guid::FromStringStatic(kHint), "hint", "Hint");
        _texts->Add(Util::Guid::FromStringStatic(kOther), "other", "Hint");
        TestSupport::AddMessageWindow(*_manager, "Hint");
        SetLevel("hall");
    }
    void SetLevel(const char* level) { _globals->SetString(Attr::CurrentLevel, level); }
    std::string Saved() const {
        return _globals->attributes.GetAttr(Attr::CurrentShowingMessageId).GetString().AsCharPtr();
    }

    UITest::Scope _ui;
    Ptr<GlobalAttrsManager> _globals = GlobalAttrsManager::Create();
    Ptr<TestSupport::MemoryTexts> _texts = new TestSupport::MemoryTexts();
    Ptr<MessageManager> _manager = MessageManager::Create();
};

TEST_F(SavedMessagesTest, ALevelsMessageComesBackWhenTheLevelLoadsAgain) {
    const Util::Guid hint = Util::Guid::FromStringStatic(kHint);
    ASSERT_EQ(_manager->ShowMessage(hint, 120.5f, 300, "righttop", "category=default"), 0);
    _manager->OnSave();
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());  // closed at once
    EXPECT_EQ(Saved(), std::string("hall|") + kHint + "|120.500000,300.000000|righttop|category=default|");

    SetLevel("study");
    _manager->OnLoad();
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());
    _manager->ShowMessage(Util::Guid::FromStringStatic(kOther), 1, 2, "", "");
    _manager->OnSave();
    _manager->OnSave();  // a second save keeps the hall's record
    EXPECT_EQ(Saved(), std::string("hall|") + kHint + "|120.500000,300.000000|righttop|category=default|study|" +
                           kOther + "|1.000000,2.000000|notset|notset|");

    SetLevel("hall");
    _manager->OnLoad();
    EXPECT_EQ(_manager->GetCurrentTextId(), hint);
    EXPECT_FLOAT_EQ(_manager->GetX(), 120.5f);
    EXPECT_FLOAT_EQ(_manager->GetY(), 300.0f);
    EXPECT_EQ(_manager->GetTail(), "righttop");
    EXPECT_EQ(_manager->GetCategory(), "category=default");

    // Closed and saved again: the hall's record is gone, the study's stays.
    _manager->CloseCurrentWindow();
    _manager->OnSave();
    EXPECT_EQ(Saved(), std::string("study|") + kOther + "|1.000000,2.000000|notset|notset|");

    // A new player's world carries nothing of this one's.
    _manager->OnReset();
    _globals->SetString(Attr::CurrentShowingMessageId, "");
    SetLevel("study");
    _manager->OnLoad();
    EXPECT_FALSE(_manager->GetCurrentTextId().IsValid());
}

TEST(SavedMessagesFormat, ScriptFieldsCannotShiftRecordsAndHostileTextLoadsOnlyValidRecords) {
    Util::Dictionary<Util::String, Util::Array<Util::String>> records;
    Util::Array<Util::String> record;
    for (const char* field : {kHint, "1.000000,2.000000", "left|top", "cat|x|y"}) {
        record.Append(field);
    }
    records.Add("hall", record);
    const Util::String text = MessageManagerBase::FormatShownMessages(records);
    EXPECT_EQ(std::string(text.AsCharPtr()), std::string("hall|") + kHint + "|1.000000,2.000000|lefttop|catxy|");

    const std::string good = std::string("hall|") + kHint + "|1.0,2.0|notset|notset|";
    const std::string longText(5000, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> levels;
    };
    const Case cases[] = {
        {good, {"hall"}},
        {good + "a|b|c|d|", {"hall"}},                                          // 4 fields: incomplete, ignored
        {"hall|" + std::string(kHint) + "|1,2|x|y|z|w|", {"hall"}},             // 7 fields: the tail is ignored
        {"|||||", {}},                                                          // separators only
        {"hall|not-a-guid|1,2|x|y|" + good, {"hall"}},                          // bad Guid skipped
        {"notset|" + std::string(kHint) + "|1,2|x|y|", {}},                     // empty level skipped
        {"study|" + std::string(kHint) + "|1,2|" + longText + "|y|", {"study"}},
    };
    for (const Case& c : cases) {
        const auto parsed = MessageManagerBase::ParseShownMessages(Util::String(c.text.c_str()));
        std::vector<std::string> levels;
        for (int i = 0; i < parsed.Size(); i++) {
            levels.push_back(parsed.KeyAtIndex(i).AsCharPtr());
            EXPECT_EQ(parsed.ValueAtIndex(i).Size(), 4);
        }
        EXPECT_EQ(levels, c.levels) << c.text.substr(0, 80);
    }
}

} // namespace
