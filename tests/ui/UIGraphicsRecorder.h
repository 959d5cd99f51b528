/*
 * Stands in for the receiving end of the UI's graphics messages, so that a test can read what was
 * sent as short text lines or as typed messages. Construction sets up the fake backend, opens the
 * graphics interface and hooks the renderer's message handler; from then on messages pile up in
 * arrival order until they are cleared. The text lines are derived from the kept messages on each
 * request, so reading them changes nothing.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/messaging/Message.h"
#include "foundation/util/Array.h"
#include "graphics/GraphicsInterface.h"
#include "graphics/LinkElementToCursor.h"
#include "graphics/UIRendererSeams.h"
#include "graphics/UnLinkElementFromCursor.h"
#include "platform/gfx/fake/FakeBackend.h"
#include "ui/FlushAllUIElements.h"
#include "ui/FlushUIElement.h"
#include "ui/LoadUIGrayTexture.h"
#include "ui/LoadUITexture.h"
#include "ui/RenderUIElements.h"
#include "ui/SetPause.h"
#include "ui/UnLoadUITexture.h"
#include "ui/UpdateUIElement.h"

namespace UITest {

// The graphics side as the UI sees it: an open graphics interface on the fake
// platform whose handler passes every message it does not know to this
// recorder. Each kept message holds its own copies of the records it carried.
class GraphicsRecorder {
public:
    // The backend scope is set up before the interface is created, following the order in which
    // the members are declared.
    GraphicsRecorder() : _backendScope(_backend), _graphics(Graphics::GraphicsInterface::Create()) {
        _graphics->Open();
        // The handler captures this recorder by address, so the object must stay where it is while
        // the handler is set; copying is ruled out below.
        Graphics::UIRenderer().handleMessage = [this](const Ptr<Messaging::Message>& message) {
            messages.Append(message);
            return true;
        };
    }
    ~GraphicsRecorder() {
        // The handler goes first, so nothing sent while the interface closes can reach a recorder
        // that is being destroyed.
        Graphics::UIRenderer().handleMessage = nullptr;
        _graphics->Close();
    }
    GraphicsRecorder(const GraphicsRecorder&) = delete;
    GraphicsRecorder& operator=(const GraphicsRecorder&) = delete;

    // One line per message: its class's code and what it carries; records by
    // element id (and the red of their colour for updates).
    std::vector<std::string> Log(std::initializer_list<const char*> only = {}) const {
        std::vector<std::string> lines;
        for (const Ptr<Messaging::Message>& message : messages) {
            const std::string line = Describe(message.Get());
            // An empty filter keeps all lines.
            bool wanted = only.size() == 0;
            for (const char* code : only) {
                // A code matches at the start of the line, since rfind with position 0 looks
                // nowhere else. The order of the codes in the filter has no effect; lines stay in
                // arrival order.
                wanted = wanted || line.rfind(code, 0) == 0;
            }
            if (wanted) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    void Clear() { messages.Clear(); }

    // The messages of one class, in order.
    template <class TYPE>
    std::vector<TYPE*> All() const {
        // The pointers are borrowed from the message list, so they must not be used after Clear()
        // unless something else holds the messages.
        std::vector<TYPE*> found;
        for (const Ptr<Messaging::Message>& message : messages) {
            if (message->CheckId(TYPE::MessageId)) {
                found.push_back(static_cast<TYPE*>(message.Get()));
            }
        }
        return found;
    }

    Util::Array<Ptr<Messaging::Message>> messages;

private:
    static std::string Ids(const Util::Array<UIElementRenderData>& records) {
        std::string text;
        for (const UIElementRenderData& record : records) {
            // The comma goes in before each id but the first: records 3, 7, 7 give "3,7,7", and no
            // records give an empty text.
            text += (text.empty() ? "" : ",") + std::to_string(record.elementId);
        }
        return text;
    }
    static std::string Describe(Messaging::Message* message) {
        // Shared by the formatted lines below; snprintf cuts a longer line at 159 characters.
        char buffer[160];
        if (message->CheckId(CoreUI::RenderUIElements::MessageId)) {
            return "ruie " + Ids(static_cast<CoreUI::RenderUIElements*>(message)->GetElements());
        }
        if (message->CheckId(CoreUI::UpdateUIElement::MessageId)) {
            return "upie " + Ids(static_cast<CoreUI::UpdateUIElement*>(message)->GetElements());
        }
        if (message->CheckId(CoreUI::FlushUIElement::MessageId)) {
            return "flie " + std::to_string(static_cast<CoreUI::FlushUIElement*>(message)->GetElement().elementId);
        }
        if (message->CheckId(CoreUI::FlushAllUIElements::MessageId)) {
            return "fuie";
        }
        if (message->CheckId(CoreUI::LoadUITexture::MessageId)) {
            auto* load = static_cast<CoreUI::LoadUITexture*>(message);
            std::snprintf(buffer, sizeof(buffer), "suit %s keep=%d retain=%d", load->GetName().AsCharPtr(),
                          load->GetKeep(), load->GetRetain());
            return buffer;
        }
        if (message->CheckId(CoreUI::LoadUIGrayTexture::MessageId)) {
            return std::string("lugt ") + static_cast<CoreUI::LoadUIGrayTexture*>(message)->GetName().AsCharPtr();
        }
        if (message->CheckId(CoreUI::UnLoadUITexture::MessageId)) {
            auto* unload = static_cast<CoreUI::UnLoadUITexture*>(message);
            std::snprintf(buffer, sizeof(buffer), "unui %s unload=%d", unload->GetName().AsCharPtr(),
                          unload->GetUnload());
            return buffer;
        }
        if (message->CheckId(CoreUI::SetPause::MessageId)) {
            return std::string("stpa ") + (static_cast<CoreUI::SetPause*>(message)->GetPauseFlag() ? "1" : "0");
        }
        if (message->CheckId(Graphics::LinkElementToCursor::MessageId)) {
            auto* link = static_cast<Graphics::LinkElementToCursor*>(message);
            // %g drops trailing zeros, so an offset of -58.0 reads "-58" in the expected logs.
            std::snprintf(buffer, sizeof(buffer), "letc %u %g %g", link->GetElementId(), link->GetOffsetX(),
                          link->GetOffsetY());
            return buffer;
        }
        if (message->CheckId(Graphics::UnLinkElementFromCursor::MessageId)) {
            return "unlc " + std::to_string(static_cast<Graphics::UnLinkElementFromCursor*>(message)->GetElementId());
        }
        // A message of another class is still logged, under its class name, so an unexpected one
        // shows up in an unfiltered comparison.
        return message->GetRtti()->GetName().AsCharPtr();
    }

    // These three are built in this order and destroyed in reverse: the interface goes before the
    // scope, and the scope before the backend it refers to.
    Platform::Gfx::FakeBackend _backend;
    Platform::Gfx::ScopedBackend _backendScope;
    Ptr<Graphics::GraphicsInterface> _graphics;
};

} // namespace UITest
