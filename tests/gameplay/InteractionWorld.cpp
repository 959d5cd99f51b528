/*
 * Builds a small game world for property tests and drives it frame by frame. The constructor
 * generates one blueprint for items and one for hot spots, writes the shared picture to disk, and
 * then starts the mini-games and the input. Entities are watched before they are attached, so
 * messages sent during activation are logged as well. Tests then send messages or call Step, and
 * read the log through TakeSent, which also empties it.
 */
#include "gameplay/InteractionWorld.h"

#include "game/CategoryManager.h"
#include "platform/FileSystem.h"
#include "support/FileContents.h"
#include "w2d/W2DSceneFixture.h"
#include "support/EntityMessageLog.h"

#include <algorithm>

namespace GameplayTest {

CORVANE_IMPLEMENT_CLASS(GameplayTest::InteractionColumns, "GPIC", Game::Property);

void InteractionColumns::SetupDefaultAttributes() {
    // A tested property that reads a column outside this list needs it added here, unless it
    // declares the column itself.
    for (const Attr::AttributeDefinition* column :
         {&Attr::W2DGraphics, &Attr::Transform, &Attr::NormalSize, &Attr::W2DVisible, &Attr::W2DEnabled, &Attr::Link,
          &Attr::PositionStart, &Attr::Coward, &Attr::CowardDistance, &Attr::Draggable, &Attr::Container,
          &Attr::W2DInputSize, &Attr::W2DInputClickMask, &Attr::ItemsToBeFeeded, &Attr::ItemsAlreadyFeeded,
          &Attr::UseParticle, &Attr::MessageOnClick, &Attr::MessageOnClickEasy, &Attr::MessageOnWrongPlaced,
          &Attr::HotSpotBehaviour, &Attr::DontUseOnClickMessage, &Attr::DontUseWrongPlacedMessage,
          &Attr::W2DOverGraphics, &Attr::W2DClickedGraphics, &Attr::W2DDisabledGraphics, &Attr::ButtonType,
          &Attr::SkipValue, &Attr::NormalName, &Attr::Font,
          &Attr::Entities, &Attr::EntityStateVisible, &Attr::EntityStateEnabled}) {
        CategoryManager::Instance()->AddAttr(*column);
    }
}

namespace {

// `properties`: class names between ";", in blueprint order.
std::string InteractionWorldBlueprint(const char* category, const std::string& properties) {
    std::string text = std::string("<Entity type=\"") + category +
                       "\" cppclass=\"Entity\"><Property type=\"GameplayTest::InteractionColumns\"/>";
    size_t start = 0;
    while (start < properties.size()) {
        // With no further ";" find returns npos, which min cuts to the length. "A;B" gives A from
        // 0 to 1 and B from 2 to 3; start then becomes 4 and the loop ends. An empty string adds
        // nothing.
        const size_t end = std::min(properties.find(';', start), properties.size());
        text += "<Property type=\"" + properties.substr(start, end - start) + "\"/>";
        start = end + 1;
    }
    return text + "</Entity>";
}

} // namespace

InteractionWorld::InteractionWorld(const char* itemProperty, const char* hotSpotProperty) {
    UseBlueprints("<BluePrints>" + InteractionWorldBlueprint("Item", itemProperty) +
                  InteractionWorldBlueprint("HotSpot", hotSpotProperty) + "</BluePrints>");
    Build(nullptr);
    // The one picture every entity of this world names.
    const std::string model = Path("export_win32/w2dmodels/levels/items/thing.wmdl");
    Platform::FileSystem::CreateDirectories(model.substr(0, model.rfind('/')).c_str());
    TestSupport::WriteFile(model, W2DTest::Bytes().Head().Rect(0, 0, 32, 32).Tag("STNM").Text("tex").Tag("<WMD").Get());
    _miniGames->OnActivate();
    _input->Open();
    _miniGame->SetName("search");
    _miniGames->AddMiniGame(_miniGame);
}

InteractionWorld::~InteractionWorld() {
    // Entities go first, while the mini-games and the input are still running, because properties
    // may call them on removal.
    _entityManager->RemoveAllEntities();
    _miniGames->OnDeactivate();
    _input->Close();
}

void InteractionWorld::WatchEntity(const Ptr<Game::Entity>& entity, const std::string& name) {
    // Only these five kinds of message reach _sent; a test that needs another kind must attach its
    // own log.
    TestSupport::LogEntityMessages(entity, name,
                                   {&Actions::SetEnable::MessageId, &W2DGraphicsFeature::SetVisibilityMsg::MessageId,
                                    &W2DGraphicsFeature::SetColour::MessageId, &W2DGameFeature::HotSpotFeeded::MessageId,
                                    &W2DInputFeature::StopDrag::MessageId},
                                   _sent);
}

void InteractionWorld::Step(double frameTimeSec) {
    // The clock moves before the entities begin their frame, so they see the new time. The first
    // step carries frame id 1.
    _clock->UpdateTime(frameTimeSec, ++_frameId);
    // The loop runs over its own array, so entities that are attached or removed by a callback do
    // not disturb it.
    const Util::Array<Ptr<Game::Entity>> entities = _entityManager->GetEntities();
    for (const Ptr<Game::Entity>& entity : entities) {
        if (entity.IsValid() && entity->IsActive()) {  // removed ones wait for the manager's clean-up
            entity->OnBeginFrame();
        }
    }
    _input->BeginFrame();
}

Ptr<W2DInputFeature::Clicked> InteractionWorld::ClickOn(const Ptr<Game::Entity>& entity) {
    Ptr<W2DInputFeature::Clicked> click = W2DInputFeature::Clicked::Create();
    click->guid = entity->GetGuid(Attr::Guid);
    return click;
}

std::vector<std::string> InteractionWorld::TakeSent() {
    // The swap leaves _sent empty, so the next call reports only newer messages.
    std::vector<std::string> sent;
    sent.swap(_sent);
    return sent;
}

} // namespace GameplayTest
