#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DGraphicsProperty.h"

#include "game/GameWorld.h"
#include "w2d/W2DGraphicsMessages.h"
#include "support/RecordingPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace GF = W2DGraphicsFeature;

// The hall's items with a graphics property (no picture) and what picking
// reads, attached to the world's entity manager.
class W2DSceneWorld : public GameTest::GameWorld {
protected:
    W2DSceneWorld() {
        UseBlueprints(
            "<BluePrints><Entity type=\"Item\" cppclass=\"Entity\">"
            "<Property type=\"GameplayTest::PickableProperty\"/>"
            "<Property type=\"W2DGraphicsFeature::W2DGraphicsProperty\"/></Entity></BluePrints>");
        Build(nullptr);
    }

    Ptr<Game::Entity> Attach(const char* name, const char* newName = nullptr) {
        Ptr<Game::Entity> entity = Make("Item", name);
        if (newName != nullptr) {
            entity->SetString(Attr::Name, newName);
        }
        entity->SetMatrix44(Attr::Transform, Math::matrix44::translation(0.0f, 0.0f, 10.0f));
        _entityManager->AttachEntity(entity);
        return entity;
    }
    static void Show(const Ptr<Game::Entity>& entity, bool faded) {
        Ptr<GF::SetVisibilityMsg> show = GF::SetVisibilityMsg::Create();
        show->visible = true;
        show->faded = faded;
        entity->GetDispatcher()->HandleMessage(show);
    }
};

// The wide layer set "2048", "2660", "1024": each present layer but the
// screen-wide one takes its share of every scroll step.
TEST_F(W2DSceneWorld, ScrollingMovesEachPresentLayerByItsShare) {
    std::vector<std::string> moves;
    const char* const layers[][2] = {{"key", "2048"}, {"lamp", "2660"}, {"book", "1024"}};
    for (const auto& layer : layers) {
        Ptr<Game::Entity> entity = Attach(layer[0], layer[1]);
        Ptr<TestSupport::RecordingPort> port = new TestSupport::RecordingPort({&GF::CorvaneMoveXY::MessageId});
        const std::string name = layer[1];
        port->onMessage = [&moves, name](const Ptr<Messaging::Message>& message) {
            const GF::CorvaneMoveXY& move = *message.Cast<GF::CorvaneMoveXY>();
            char line[64];
            std::snprintf(line, sizeof(line), "%s:%.4f,%.1f", name.c_str(), move.dx, move.dy);
            moves.push_back(line);
        };
        entity->GetDispatcher()->AttachPort(port);
    }
    Ptr<PeepingManagerBase> peeping = PeepingManagerBase::Create();
    peeping->OnActivate();
    peeping->OnLoad();
    ASSERT_TRUE(peeping->GetLayer(0).IsValid());
    EXPECT_FALSE(peeping->GetLayer(2).IsValid());  // "3280" is not in the level
    peeping->ScrollBy(10.0f);
    EXPECT_EQ(moves, (std::vector<std::string>{"2048:10.0000,0.0", "2660:15.9766,0.0"}));
    // The graphics property shifted the layer and wrote its transform.
    EXPECT_EQ(peeping->GetLayer(0)->GetMatrix44(Attr::Transform).row(3), Math::float4(10.0f, 0.0f, 10.0f, 1.0f));
    moves.clear();
    peeping->ScrollBy(0.0f);
    EXPECT_TRUE(moves.empty());
    peeping->OnDeactivate();
}

// Inside a container the container decides, at once: a hidden one keeps its
// content hidden, a shown one shows it without a fade.
TEST_F(W2DSceneWorld, AContentIsShownOnlyWithItsContainerAndThenAtOnce) {
    Ptr<Game::Entity> box = Attach("book");
    Ptr<Game::Entity> key = Attach("key");
    key->SetGuid(Attr::Container, box->GetGuid(Attr::Guid));
    key->SetBool(Attr::W2DVisible, false);
    box->SetBool(Attr::W2DVisible, false);
    for (bool faded : {false, true}) {
        Show(key, faded);
        EXPECT_FALSE(key->GetBool(Attr::W2DVisible));
    }
    box->SetBool(Attr::W2DVisible, true);
    Show(key, true);
    EXPECT_TRUE(key->GetBool(Attr::W2DVisible));
    EXPECT_FALSE(key->FindProperty(GF::W2DGraphicsProperty::RTTI).Cast<GF::W2DGraphicsProperty>()->IsFading());

    // A container Guid that names no entity falls back to the ordinary show.
    Ptr<Game::Entity> lamp = Attach("lamp");
    Util::Guid nowhere;
    nowhere.Generate();
    lamp->SetGuid(Attr::Container, nowhere);
    lamp->SetBool(Attr::W2DVisible, false);
    Show(lamp, false);
    EXPECT_TRUE(lamp->GetBool(Attr::W2DVisible));
}

} // namespace
