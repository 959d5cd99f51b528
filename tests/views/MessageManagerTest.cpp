#include "views/MessageManager.h"

#include <gtest/gtest.h>

#include "support/ClassRegistration.h"

namespace {

TEST(MessageManagerTest, MessagesAreNumberedAndRefusedWithMinusOne) {
    TestSupport::ExpectRegistered({"MessageManager", "MESM", "MessageManagerBase"});
    Ptr<MessageManager> manager = MessageManager::Create();
    EXPECT_EQ(MessageManagerBase::Instance(), manager.Get());
    const Util::Guid hint = Util::Guid::FromStringStatic("11111111-2222-3333-4444-555555555555");
    const Util::Guid other = Util::Guid::FromStringStatic("11111111-2222-3333-4444-666666666666");
    const Util::Guid unshown = Util::Guid::FromStringStatic("11111111-2222-3333-4444-777777777777");
    manager->textWindowType = [&](const Util::Guid& id) {
        return id == unshown ? Util::String("NotSet") : Util::String("Hint");
    };
    EXPECT_TRUE(manager->CanShowMessage(0));
    EXPECT_EQ(manager->ShowMessage(hint, -1, -1, "", "category=default"), -1);  // no window yet
    manager->AddWindowType("Hint");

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
