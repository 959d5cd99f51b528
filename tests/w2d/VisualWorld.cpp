/*
 * Builds a small game world in which tests run the visual properties on a live 2D stage. The
 * constructor turns lists of property names into blueprint text for two categories, and a columns
 * property placed ahead of them registers the cells they work on. Entities get visible defaults
 * before the test's own cells, and a step drives the clock, the entities and the stage in that
 * order.
 */
#include "VisualWorld.h"

#include "game/CategoryManager.h"

namespace W2DTest {

CORVANE_IMPLEMENT_CLASS(W2DTest::VisualColumns, "W2VC", Game::Property);

void VisualColumns::SetupDefaultAttributes() {
    for (const Attr::AttributeDefinition* column :
         {&Attr::W2DGraphics, &Attr::Transform, &Attr::NormalSize, &Attr::W2DVisible, &Attr::W2DEnabled,
          &Attr::BaseOpacity, &Attr::Colour, &Attr::TextGuid, &Attr::Font, &Attr::W2DItemRotation, &Attr::Container,
          &Attr::Link, &Attr::PTC, &Attr::Repeat, &Attr::EmitterPositionMode, &Attr::VideoNames, &Attr::VideoFiles,
          &Attr::VideoTiming, &Attr::DefaultVideo, &Attr::DefaultColor}) {
        CategoryManager::Instance()->AddAttr(*column);
    }
}

namespace {

std::string VisualWorldBlueprint(const char* category, const std::vector<const char*>& properties) {
    std::string text =
        std::string("<Entity type=\"") + category + "\" cppclass=\"Entity\"><Property type=\"W2DTest::VisualColumns\"/>";
    // Names go into the text unescaped, so they must be plain class names.
    for (const char* property : properties) {
        text += std::string("<Property type=\"") + property + "\"/>";
    }
    return text + "</Entity>";
}

} // namespace

VisualWorld::VisualWorld(std::vector<const char*> itemProperties, std::vector<const char*> hotSpotProperties) {
    // The unit has to be active before entities attach, because their pictures go on its world
    // stage.
    _w2d->OnActivate();
    UseBlueprints("<BluePrints>" + VisualWorldBlueprint("Item", itemProperties) +
                  VisualWorldBlueprint("HotSpot", hotSpotProperties) + "</BluePrints>");
    Build(nullptr);
}

VisualWorld::~VisualWorld() {
    // Entities go first, so that their properties can take their pictures off while the unit is
    // still active.
    _entityManager->RemoveAllEntities();
    _w2d->OnDeactivate();
}

void VisualWorld::Defaults(Game::Entity& entity) {
    entity.SetBool(Attr::W2DVisible, true);
    entity.SetBool(Attr::W2DEnabled, true);
    entity.SetMatrix44(Attr::Transform, Math::matrix44::translation(100.0f, 200.0f, 10.0f));
    entity.SetFloat4(Attr::NormalSize, Math::float4(64.0f, 32.0f, 0.0f, 0.0f));
    entity.SetInt(Attr::BaseOpacity, 255);
    entity.SetFloat4(Attr::DefaultColor, Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
}

void VisualWorld::Step(double frameTimeSec) {
    _clock->UpdateTime(frameTimeSec, ++_frameId);
    // A copy, so a begin frame may attach or remove entities without disturbing the loop; the
    // check below skips one that has been deactivated meanwhile.
    const Util::Array<Ptr<Game::Entity>> entities = _entityManager->GetEntities();
    for (const Ptr<Game::Entity>& entity : entities) {
        if (entity.IsValid() && entity->IsActive()) {
            entity->OnBeginFrame();
        }
    }
    // The stage comes last, so it works with what the entities changed in this same frame.
    Stage()->OnFrame();
}

Ptr<W2DGraphicsFeature::SetVisibilityMsg> VisualWorld::Visibility(bool visible) {
    Ptr<W2DGraphicsFeature::SetVisibilityMsg> message = W2DGraphicsFeature::SetVisibilityMsg::Create();
    message->visible = visible;
    return message;
}

} // namespace W2DTest
