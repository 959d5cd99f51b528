/*
 * Sets up game entities whose graphics property shows a picture on the world stage of an active 2D
 * unit. The constructor writes the model files, points the "wmdl" assign at them and gives the
 * table its columns; Make then fills a row and activates an entity on it. Tests send messages to
 * the entity's dispatcher and step the clock, and the finished port collects the reports that come
 * back. Teardown runs the other way round, entities before the unit.
 */
#pragma once

#include "W2DSceneFixture.h"
#include "db/ValueTable.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "io/IoServer.h"
#include "support/RecordingPort.h"
#include "w2d/W2DEntity.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DGraphicsMessages.h"
#include "w2d/W2DGraphicsProperty.h"
#include "w2d/W2DServer.h"
#include "w2d/W2DStage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace W2DTest {

namespace GF = W2DGraphicsFeature;

// Game entities with a graphics property on the world stage of an active
// 2D graphics unit, each on its own row of one table; the game clock steps
// as the test says.
class GraphicsFixture : public ::testing::Test {
protected:
    GraphicsFixture() {
        // Activated ahead of everything else, because activating an entity puts its picture on
        // this unit's world stage.
        _unit->OnActivate();
        // "quad" (and the names the cases use, "key" and "spot"): a 64 x 32
        // picture, in a folder of this process's own, since ctest runs the
        // cases of this fixture side by side.
        const std::string folder =
            std::string(CORVANE_BUILD_DIR) + "/testhome/tmp/w2dgraphics-" + std::to_string(getpid());
        // EXPECT is used here because GoogleTest's fatal assertions cannot be used in a
        // constructor; the file is therefore checked again by hand before writing.
        EXPECT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        const std::string bytes = Bytes().Head().Rect(0, 0, 64, 32).Tag("STNM").Text("tex").Tag("<WMD").Get();
        for (const char* name : {"quad", "key", "spot"}) {
            FILE* file = std::fopen((folder + "/" + name + ".wmdl").c_str(), "wb");
            EXPECT_NE(file, nullptr);
            if (file != nullptr) {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
        }
        // From here on "wmdl:" names resolve to the folder just filled, so it must be set before
        // an entity loads its model.
        IO::AssignRegistry::Instance()->SetAssign(IO::Assign("wmdl", ("file:///" + folder).c_str()));
        // The columns have to be complete before Make adds the first row and writes to it.
        _table->BeginAddColumns();
        for (const Attr::AttributeDefinition* column :
             {&Attr::Guid, &Attr::W2DGraphics, &Attr::Transform, &Attr::W2DVisible, &Attr::W2DEnabled,
              &Attr::BaseOpacity, &Attr::NormalSize}) {
            _table->AddColumn(*column, false);
        }
        _table->EndAddColumns();
    }
    ~GraphicsFixture() override {
        // Entities take their pictures off the world stage as they deactivate, so the unit must
        // still be active. A test that deactivates an entity itself has to erase it from the list,
        // or it would be deactivated twice.
        for (const Ptr<Game::Entity>& entity : _entities) {
            entity->OnDeactivate();
        }
        _unit->OnDeactivate();
    }

    // An active entity of the category with the model name.
    Ptr<Game::Entity> Make(const char* model, const char* category = "Item", bool visible = true,
                           bool enabled = true, int opacity = 255) {
        const int row = _table->AddRow();
        Util::Guid guid;
        // A fresh guid per row keeps entities apart even when they share a model name.
        guid.Generate();
        _table->SetGuid(Attr::Guid, row, guid);
        _table->SetString(Attr::W2DGraphics, row, model);
        _table->SetMatrix44(Attr::Transform, row, Math::matrix44::translation(10.0f, 20.0f, 5.0f));
        _table->SetBool(Attr::W2DVisible, row, visible);
        _table->SetBool(Attr::W2DEnabled, row, enabled);
        _table->SetInt(Attr::BaseOpacity, row, opacity);
        // The same 64 x 32 as the picture in the model file.
        _table->SetFloat4(Attr::NormalSize, row, Math::float4(64.0f, 32.0f, 0.0f, 0.0f));
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetCategory(category);
        entity->SetValueTable(_table);
        entity->SetRow(row);
        // The cells, the row and the port are in place before OnActivate, since the property takes
        // the model name, transform, visibility and opacity from the row at that point.
        entity->AttachProperty(Ptr<Game::Property>(GF::W2DGraphicsProperty::Create()));
        // One port serves every entity, so its list mixes their reports in order of arrival.
        entity->GetDispatcher()->AttachPort(_finished);
        entity->OnActivate();
        _entities.push_back(entity);
        return entity;
    }
    static GF::W2DGraphicsProperty& Graphics(const Ptr<Game::Entity>& entity) {
        // The entity must carry the property, as the result is dereferenced without a check;
        // entities from Make do.
        return *entity->FindProperty(GF::W2DGraphicsProperty::RTTI).Cast<GF::W2DGraphicsProperty>();
    }
    static void Send(const Ptr<Game::Entity>& entity, const Ptr<Messaging::Message>& message) {
        entity->GetDispatcher()->HandleMessage(message);
    }
    void Step(double frameTimeSec) {
        // The clock moves first, so the entities see the new time in their begin frame. The frame
        // number is raised before use and starts at 1. No stage frame is run here, so a test sees
        // what the property wrote and not what was drawn.
        _clock->UpdateTime(frameTimeSec, ++_frameId);
        for (const Ptr<Game::Entity>& entity : _entities) {
            entity->OnBeginFrame();
        }
    }
    // The key ties the blend to its finished report. Several animations may share one, and the key
    // counts as free when the last of them is gone.
    static Ptr<GF::Blend> BlendFor(float duration, const Util::Guid& key) {
        Ptr<GF::Blend> blend = GF::Blend::Create();
        blend->duration = duration;
        blend->toValue = 100.0f;
        blend->animationKey = key;
        return blend;
    }
    static Util::Guid NewKey() {
        Util::Guid key;
        key.Generate();
        return key;
    }

    // The scene entities read their (missing) model files through it.
    Ptr<IO::IoServer> _io = IO::IoServer::Create();
    Ptr<W2DGraphicsFeatureUnit> _unit = W2DGraphicsFeatureUnit::Create();
    Ptr<GameTimeSource> _clock = GameTimeSource::Create();
    uint32_t _frameId = 0;
    Ptr<Db::ValueTable> _table = Db::ValueTable::Create();
    // Records the finished message and no other, so the size of its list is the number of
    // animations reported.
    Ptr<TestSupport::RecordingPort> _finished = new TestSupport::RecordingPort({&GF::AnimationFinished::MessageId});
    std::vector<Ptr<Game::Entity>> _entities;
};

} // namespace W2DTest
