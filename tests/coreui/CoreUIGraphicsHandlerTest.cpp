/*
 * Sends messages through the fixture one at a time and reads the renderer afterwards to see what
 * each one changed. The helpers build a message, fill it through a callback and hand it back as
 * the base type that the message tables hold. Every test calls Open before it sends anything.
 * Within a test all messages act on one renderer, so a later expectation rests on what earlier
 * messages left behind.
 */
#include "coreui/CoreUIGraphicsHandler.h"

#include "DrawListTestSupport.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/SetCursorElement.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "ui/EffectFinished.h"
#include "ui/FlushAllUIElements.h"
#include "ui/FlushUIElement.h"
#include "ui/GuiLoaded.h"
#include "ui/ItemTaken.h"
#include "ui/LoadFinished.h"
#include "ui/LoadUIGrayTexture.h"
#include "ui/LoadUITexture.h"
#include "ui/ParticleFinished.h"
#include "ui/SetElementRender.h"
#include "ui/SetPause.h"
#include "ui/TextureGarbageEnable.h"
#include "ui/UnLoadUITexture.h"
#include "ui/VideoFinished.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using DrawListTest::Record;

class CoreUIGraphicsHandlerTest : public DrawListTest::Fixture {
protected:
    // MESSAGE has to be named by the caller, as a lambda gives nothing to deduce it from. Once it
    // is named, the std::function type fixes the parameter, which is why callers may pass lambdas
    // taking auto&.
    template <class MESSAGE>
    Ptr<MESSAGE> Make(const std::function<void(MESSAGE&)>& fill = nullptr) {
        Ptr<MESSAGE> message = MESSAGE::Create();
        // Calling an empty std::function throws, so without a callback the message goes out as
        // Create made it.
        if (fill) {
            fill(*message);
        }
        return message;
    }
    // Hides the fixture's own Texture, which looks up a loaded texture; a test that needs the
    // lookup must qualify the call.
    Ptr<Messaging::Message> Texture(const char* name, bool keep) {
        // Capturing by reference is enough here: Make runs the callback before it returns, while
        // name and keep still exist.
        return Make<CoreUI::LoadUITexture>([&](CoreUI::LoadUITexture& m) {
                   m.SetName(name);
                   m.SetKeep(keep);
               })
            .Cast<Messaging::Message>();
    }
    // With unload false only the keep flag is cleared and the texture stays; with true the
    // renderer drops the texture.
    Ptr<Messaging::Message> Unload(const char* name, bool unload) {
        return Make<CoreUI::UnLoadUITexture>([&](CoreUI::UnLoadUITexture& m) {
                   m.SetName(name);
                   m.SetUnload(unload);
               })
            .Cast<Messaging::Message>();
    }
    // Hidden true puts the kind on the renderer's skipped list, false takes it off again.
    Ptr<Messaging::Message> ElementRender(int32_t kind, bool hidden) {
        return Make<CoreUI::SetElementRender>([&](CoreUI::SetElementRender& m) {
                   m.SetKind(kind);
                   m.SetHidden(hidden);
               })
            .Cast<Messaging::Message>();
    }
    // Copies the list into a std::vector so that it can be compared with a braced list, order
    // included.
    std::vector<int32_t> SkippedKinds() {
        const Util::Array<int32_t>& kinds = Renderer().GetSkippedKinds();
        return std::vector<int32_t>(kinds.begin(), kinds.end());
    }
};

// Each row of the handler's table, in its order, with what it leaves in the renderer.
TEST_F(CoreUIGraphicsHandlerTest, EveryRowActsOnTheRenderer) {
    Open();
    Ptr<CoreUI::ParticleFinished> particleDone = Make<CoreUI::ParticleFinished>([](auto& m) { m.SetElementId(1); });
    Ptr<CoreUI::VideoFinished> videoDone = Make<CoreUI::VideoFinished>([](auto& m) { m.SetElementId(2); });
    Ptr<CoreUI::EffectFinished> effectDone = Make<CoreUI::EffectFinished>([](auto& m) { m.SetElementId(3); });
    // Held in a variable because its row checks that the pending message is this very object, not
    // just one of the same class.
    Ptr<CoreUI::LoadFinished> loaded = CoreUI::LoadFinished::Create();
    Ptr<Graphics::LinkElementToCursor> link = Make<Graphics::LinkElementToCursor>([](auto& m) { m.SetElementId(4); });
    // Id 1 on layer 3. The element with this id is removed before the update is sent, so the row
    // shows that an update never adds an element.
    UIElementRenderData moved = Record(1, 3);

    struct Row {
        const char* name;
        Ptr<Messaging::Message> message;
        // Evaluated only after the row's message was sent. It captures locals by reference, so
        // rows must not outlive the test body.
        std::function<bool()> holds;
    };
    // The order of rows matters. Elements 1 and 2 arrive with owners 5 and 6; flushing owner 6
    // leaves one, the cursor message changes neither count nor links, and flushing id 1 leaves
    // none. Likewise "ui/a" is loaded before it is unloaded, and id 4 is linked before it is
    // unlinked.
    const Row rows[] = {
        {"RenderUIElements",
         Make<CoreUI::RenderUIElements>([](auto& m) {
             m.GetElements().Append(Record(1, 0, "", 0, 5));
             m.GetElements().Append(Record(2, 0, "", 0, 6));
         }).Cast<Messaging::Message>(),
         [&] { return Renderer().GetNumElements() == 2; }},
        {"FlushAllUIElements", Make<CoreUI::FlushAllUIElements>([](auto& m) { m.SetOwnerId(6); }).Cast<Messaging::Message>(),
         [&] { return Renderer().GetNumElements() == 1; }},
        {"SetCursorElement", Make<Graphics::SetCursorElement>([](auto& m) { m.SetElementId(1); }).Cast<Messaging::Message>(),
         [&] { return Renderer().GetNumElements() == 1 && Renderer().GetCursorLinks().Size() == 0; }},
        {"FlushUIElement", Make<CoreUI::FlushUIElement>([](auto& m) { m.SetElement(Record(1, 0)); }).Cast<Messaging::Message>(),
         [&] { return Renderer().GetNumElements() == 0; }},
        {"LoadUITexture", Texture("ui/a", true), [&] { return Renderer().HasTexture("ui/a"); }},
        {"UnLoadUITexture", Unload("ui/a", true), [&] { return !Renderer().HasTexture("ui/a"); }},
        {"UpdateUIElement",
         Make<CoreUI::UpdateUIElement>([&](auto& m) { m.GetElements().Append(moved); }).Cast<Messaging::Message>(),
         [&] { return Renderer().GetElements().Size() == 0; }},  // its element is gone: ignored
        {"ParticleFinished", particleDone.Cast<Messaging::Message>(),
         [&] { return Renderer().GetParticleFinished().Contains(1); }},
        {"VideoFinished", videoDone.Cast<Messaging::Message>(), [&] { return Renderer().GetVideoFinished().Contains(2); }},
        {"EffectFinished", effectDone.Cast<Messaging::Message>(), [&] { return Renderer().GetEffectFinished().Contains(3); }},
        {"LoadFinished", loaded.Cast<Messaging::Message>(), [&] { return Renderer().GetPendingLoadFinished() == loaded; }},
        {"SetElementRender", ElementRender(2, true), [&] { return SkippedKinds() == std::vector<int32_t>{2}; }},
        {"LinkElementToCursor", link.Cast<Messaging::Message>(), [&] { return Renderer().GetCursorLinks().Contains(4); }},
        {"UnLinkElementFromCursor",
         Make<Graphics::UnLinkElementFromCursor>([](auto& m) { m.SetElementId(4); }).Cast<Messaging::Message>(),
         [&] { return !Renderer().GetCursorLinks().Contains(4); }},
        {"LoadUIGrayTexture", Make<CoreUI::LoadUIGrayTexture>([](auto& m) { m.SetName("ui/b"); }).Cast<Messaging::Message>(),
         [&] { return Renderer().HasTexture("ui/b_grayscale"); }},
        {"SetPause", Make<CoreUI::SetPause>([](auto& m) { m.SetPauseFlag(true); }).Cast<Messaging::Message>(),
         [&] { return Renderer().IsPaused(); }},
    };
    for (const Row& row : rows) {
        // Names the row in a failure. The expectations do not stop the loop, so one broken row can
        // make later rows that build on it fail too.
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Send(row.message));
        EXPECT_TRUE(row.holds());
    }
}

TEST_F(CoreUIGraphicsHandlerTest, MessagesOfTheGameSideAreNotHandled) {
    Open();
    // One element is put in first, so that the count at the end would reveal a message that
    // removed or added something.
    RenderElements({Record(1, 0)});
    const Ptr<Messaging::Message> messages[] = {
        Ptr<Messaging::Message>(CoreUI::ItemTaken::Create()),
        Ptr<Messaging::Message>(CoreUI::GuiLoaded::Create()),
        Ptr<Messaging::Message>(CoreUI::TextureGarbageEnable::Create()),
    };
    for (const Ptr<Messaging::Message>& message : messages) {
        // Refusal shows twice: Send returns false, and the message's handled flag stays unset.
        EXPECT_FALSE(Send(message));
        EXPECT_FALSE(message->Handled());
    }
    EXPECT_EQ(Renderer().GetNumElements(), 1);
}

TEST_F(CoreUIGraphicsHandlerTest, HiddenKindsAreListedOnceAndKeepTheirOrder) {
    Open();
    Send(ElementRender(2, true));
    Send(ElementRender(5, true));
    // Hiding kind 2 again neither adds a second entry nor moves it behind 5.
    Send(ElementRender(2, true));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(SkippedKinds(), (std::vector<int32_t>{2, 5}));
    Send(ElementRender(2, false));
    Send(ElementRender(7, false));  // not hidden: nothing to show again
    EXPECT_EQ(SkippedKinds(), (std::vector<int32_t>{5}));
}

// A kept load protects the texture from the renderer's sweep until it is released.
TEST_F(CoreUIGraphicsHandlerTest, KeepFlagLastsUntilTheTextureIsReleased) {
    Open();
    Send(Texture("ui/preloaded", true));
    Ptr<Resources::ManagedTexture> texture = DrawListTest::Fixture::Texture("ui/preloaded");
    // Asserted, not expected, because the pointer is dereferenced next.
    ASSERT_TRUE(texture.IsValid());
    EXPECT_TRUE(texture->GetKeep());
    // A second load without keep does not take back the first one's flag.
    Send(Texture("ui/preloaded", false));
    RenderElements({Record(1, 0, "ui/preloaded")});
    EXPECT_TRUE(texture->GetKeep());

    // Releasing only clears the flag; the texture stays loaded.
    Send(Unload("ui/preloaded", false));
    EXPECT_FALSE(texture->GetKeep());
    EXPECT_TRUE(Renderer().HasTexture("ui/preloaded"));
    // One client is the draw list's own load, the other is record 1; loading the same name twice
    // added none.
    EXPECT_EQ(texture->GetClientCount(), 2);
    // Names without a texture must be tolerated with either value of the flag.
    Send(Unload("ui/never_loaded", false));
    Send(Unload("ui/never_loaded", true));
}

} // namespace
