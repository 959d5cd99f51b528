/*
 * Turns element ids and their drawing data into render records and passes them to the graphics
 * interface as messages. The first record of an id goes into _known, and later ones go into
 * _updates without touching the stored one. Flush sends pending updates first, then the known
 * list, joined by whatever SubmitElement queued. _knownIds mirrors the keys of _known position by
 * position, so code that changes one must change the other in the same step. The changed flags
 * tell Flush whether there are updates to send and whether the known list must be rebuilt.
 */
#include "ui/UIRenderer.h"

#include "foundation/core/Debug.h"
#include "foundation/threading/Thread.h"
#include "graphics/GraphicsInterface.h"
#include "ui/FlushAllUIElements.h"
#include "ui/FlushUIElement.h"
#include "ui/LoadUIGrayTexture.h"
#include "ui/LoadUITexture.h"
#include "ui/RenderUIElements.h"
#include "ui/SetPause.h"
#include "ui/UnLoadUITexture.h"
#include "ui/UpdateUIElement.h"

#include <utility>

CORVANE_IMPLEMENT_CLASS(UIRenderer, "UIRR", Core::RefCounted);

UIRenderer::UIRenderer() {
    CORVANE_CONSTRUCT_SINGLETON;
}

UIRenderer::~UIRenderer() {
    CORVANE_DESTRUCT_SINGLETON;
}

void UIRenderer::UpdateElement(uint32_t elementId, const Math::float2 (&uvs)[4], const Math::float4 (&points)[4],
                               int32_t layer, const Math::float4& color, const Util::String& textureName,
                               int32_t kind, float angle) {
    // Filled where it is stored when it goes at the end of its store: scenes
    // hand over thousands of these a frame.
    const int32_t key = static_cast<int32_t>(elementId);
    // Looked up once and reused on the slower path below, so the id is not searched for twice.
    const bool known = IsKnown(key);
    if (UIElementRenderData* slot = (known ? _updates : _known).AddEmptyInOrder(key)) {
        slot->SetQuad(elementId, color, layer, uvs, points, Threading::Thread::GetMyThreadId(), textureName, kind);
        slot->angle = angle;
        if (known) {
            _updatesChanged = true;
        } else {
            // A slot was given because the key belongs at the end of _known, so a plain append
            // keeps _knownIds sorted and parallel.
            _knownIds.Append(key);
            _knownChanged = true;
        }
        return;
    }
    // Reached when the key does not go at the end of its store: the record is built here and moved
    // into its sorted place.
    UIElementRenderData record(elementId, color, layer, uvs, points, Threading::Thread::GetMyThreadId(),
                               textureName, kind);
    record.angle = angle;
    StoreAs(known, std::move(record));
}

void UIRenderer::UpdateElement(uint32_t elementId, int32_t layer, const Math::float4& boxPosition,
                               const Math::float4& boxSize, const Util::String& fontName, const Math::float4& color,
                               const Util::String& text, uint32_t textAlign, float angle) {
    UIElementRenderData record = UIElementRenderData::Text(elementId, layer, boxPosition, boxSize,
                                                           Threading::Thread::GetMyThreadId(), fontName, color,
                                                           text, textAlign, angle);
    // Text, video, plain quad and effect records start with no blink or fade, whereas textured
    // quads and particles keep what their construction set.
    ClearBlinkAndFade(record);
    record.blinkColor = Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    Store(std::move(record));
}

void UIRenderer::UpdateElement(uint32_t elementId, int32_t layer, const Math::float4& emitterPosition,
                               const Math::float4& color, const Util::String& particleName, bool loop,
                               bool positionMode, const UIParticleImage& particleImage) {
    Store(UIElementRenderData::Particle(elementId, color, layer, emitterPosition, Threading::Thread::GetMyThreadId(),
                                        particleName, loop, positionMode, particleImage));
}

void UIRenderer::UpdateElement(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                               const Util::String& videoName, const Util::String& videoType, bool shown,
                               const Math::float4& color, bool paused, bool loop) {
    UIElementRenderData record = UIElementRenderData::Video(elementId, layer, points,
                                                            Threading::Thread::GetMyThreadId(), videoName, videoType,
                                                            shown, color, paused, loop);
    ClearBlinkAndFade(record);
    record.blinkColor = Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    Store(std::move(record));
}

void UIRenderer::UpdateElement(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                               const Math::float4& color, float angle) {
    UIElementRenderData record =
        UIElementRenderData::PlainQuad(elementId, layer, points, color, Threading::Thread::GetMyThreadId());
    ClearBlinkAndFade(record);
    // The blink colour is the quad's own colour here, where text and video records use zero.
    record.blinkColor = color;
    record.angle = angle;
    Store(std::move(record));
}

void UIRenderer::UpdateElement(uint32_t elementId, int32_t layer, const Math::float4 (&points)[4],
                               const Util::String& effectClassName) {
    UIElementRenderData record = UIElementRenderData::Effect(elementId, layer, points, effectClassName,
                                                             Threading::Thread::GetMyThreadId());
    // No blink colour is set for an effect; the field keeps what the Effect factory gave it.
    ClearBlinkAndFade(record);
    Store(std::move(record));
}

void UIRenderer::ClearBlinkAndFade(UIElementRenderData& record) {
    // Runs before the assignments below, so the zeros written there are the final values whatever
    // this call stores.
    record.SetBlinking(false);
    record.fadingIn = false;
    record.fadingOut = false;
    record.blinkTime = 0.0;
    record.fadeInTime = 0.0;
    record.fadeInElapsed = 0.0;
    record.fadeOutTime = 0.0;
    record.fadeOutRemaining = 0.0;
}

bool UIRenderer::IsKnown(int32_t key) {
    // Elements render in the same order every frame: the id after the last
    // one found is the likely one.
#ifndef NDEBUG
    CORVANE_ASSERT(_knownIds.Size() == _known.Size());
#endif
    const int next = _knownHint + 1;
    // With ids 3, 7, 9, finding 3 sets the hint to 0, so a query for 7 tests index 1 and needs no
    // search. After 9 the next index is 3, past the end, and the search takes over. A miss leaves
    // -1, which makes the next query try index 0. Erased or inserted ids may leave the hint stale,
    // which costs a search but gives no wrong answer, since the key is compared first.
    _knownHint = (next < _knownIds.Size() && _knownIds[next] == key) ? next : _knownIds.BinarySearchIndex(key);
    return _knownHint != -1;
}

void UIRenderer::Store(UIElementRenderData&& record) {
    // The order in which the arguments are evaluated does not matter: std::move is just a cast,
    // and the record is still whole when its id is read.
    StoreAs(IsKnown(static_cast<int32_t>(record.elementId)), std::move(record));
}

void UIRenderer::StoreAs(bool known, UIElementRenderData&& record) {
    // Taken before the record is moved from. Ids above 0x7FFFFFFF turn negative and sort first,
    // which is harmless as long as each look-up casts the same way.
    const int32_t key = static_cast<int32_t>(record.elementId);
    if (known) {
        _updates.Add(key, std::move(record));
        _updatesChanged = true;
    } else {
        _known.Add(key, std::move(record));
        // Mirrors the insertion into _known; without it IsKnown would miss this id and treat its
        // next record as a first one.
        _knownIds.InsertSorted(key);
        _knownChanged = true;
    }
}

void UIRenderer::SubmitElement(uint32_t elementId, const Math::rectangle& rect, int32_t layer,
                               const Math::float4& color) {
    // Goes round the known store: no look-up is made, so the same id submitted twice gives two
    // records, and FlushElement does not find it. The texture name is empty.
    _submitted.Append(UIElementRenderData(elementId, color, rect, Math::float4(0.0f, 0.0f, 0.0f, 0.0f), layer,
                                          Threading::Thread::GetMyThreadId(), Util::String()));
}

void UIRenderer::FlushElement(uint32_t elementId) {
    const int32_t key = static_cast<int32_t>(elementId);
    const int index = _knownIds.BinarySearchIndex(key);
    if (index == -1) {
        return;
    }
    Ptr<CoreUI::FlushUIElement> message = CoreUI::FlushUIElement::Create();
    message->SetThreadId(Threading::Thread::GetMyThreadId());
    // The message takes the stored first record, not a pending update. It must be filled before
    // the erases below, after which the index points at another element or past the end.
    message->SetElement(_known.ValueAtIndex(index));
    Send(message);
    _known.EraseAtIndex(index);
    _knownIds.EraseIndex(index);
    // A pending update must go too, or the next Flush would send an update for an element already
    // taken off the screen.
    const int pending = _updates.FindIndex(key);
    if (pending != -1) {
        _updates.EraseAtIndex(pending);
        _updatesChanged = true;
    }
    _knownChanged = true;
}

void UIRenderer::FlushAllElements() {
    Ptr<CoreUI::FlushAllUIElements> message = CoreUI::FlushAllUIElements::Create();
    // The thread id says whose records to drop, matching the thread id written into the records
    // themselves.
    message->SetOwnerId(Threading::Thread::GetMyThreadId());
    Send(message);
    _known.Clear();
    _knownIds.Clear();
    _knownList.Clear();
    _updates.Clear();
    // Makes the next Flush rebuild its list; with nothing stored since, that list is empty and no
    // render message goes out.
    _knownChanged = true;
    _updatesChanged = true;
}

void UIRenderer::LoadTexture(const Util::String& name, bool retain) {
    Ptr<CoreUI::LoadUITexture> message = CoreUI::LoadUITexture::Create();
    message->SetName(name);
    message->SetRetain(retain);
    Send(message);
}

void UIRenderer::PreloadTexture(const Util::String& name) {
    Ptr<CoreUI::LoadUITexture> message = CoreUI::LoadUITexture::Create();
    message->SetName(name);
    // Sets the keep flag and leaves retain at the message's default, the reverse of LoadTexture.
    message->SetKeep(true);
    Send(message);
}

void UIRenderer::LoadGrayTexture(const Util::String& name) {
    Ptr<CoreUI::LoadUIGrayTexture> message = CoreUI::LoadUIGrayTexture::Create();
    message->SetName(name);
    Send(message);
}

void UIRenderer::UnloadTexture(const Util::String& name) {
    Ptr<CoreUI::UnLoadUITexture> message = CoreUI::UnLoadUITexture::Create();
    message->SetName(name);
    // The same message serves UnloadTexture and ReleaseTexture; this flag alone tells them apart.
    message->SetUnload(true);
    Send(message);
}

void UIRenderer::ReleaseTexture(const Util::String& name) {
    Ptr<CoreUI::UnLoadUITexture> message = CoreUI::UnLoadUITexture::Create();
    message->SetName(name);
    message->SetUnload(false);
    Send(message);
}

void UIRenderer::SetPause(bool pause) {
    Ptr<CoreUI::SetPause> message = CoreUI::SetPause::Create();
    message->SetPauseFlag(pause);
    Send(message);
}

void UIRenderer::CopyValues(const Util::Dictionary<int32_t, UIElementRenderData>& from,
                            Util::Array<UIElementRenderData>& to) {
    to.Clear();
    to.Reserve(from.Size());
    for (int i = 0; i < from.Size(); ++i) {
        to.Append(from.ValueAtIndex(i));
    }
}

void UIRenderer::Flush() {
    const uint32_t threadId = Threading::Thread::GetMyThreadId();
    // The flag can be set while the store is empty, for example after FlushElement erased the last
    // pending update, so both are tested to avoid an empty message.
    if (_updatesChanged && !_updates.IsEmpty()) {
        Ptr<CoreUI::UpdateUIElement> message = CoreUI::UpdateUIElement::Create();
        message->SetThreadId(threadId);
        // The pending records are dropped after the send: they move.
        Util::Array<UIElementRenderData>& elements = message->GetElements();
        elements.Reserve(_updates.Size());
        for (int i = 0; i < _updates.Size(); ++i) {
            elements.Append(std::move(_updates.ValueAtIndex(i)));
        }
        Send(message);
        // The records left here have been moved from and must not be sent or read again.
        _updates.Clear();
    }
    _updatesChanged = false;
    // A kept list forces a rebuild even when no element changed, because _knownList was moved into
    // a message that its receiver still holds.
    if (_knownChanged || _knownListKept) {
        CopyValues(_known, _knownList);
        _knownChanged = false;
        _knownListKept = false;
    }
    if (_knownList.IsEmpty()) {
        return;
    }
    Ptr<CoreUI::RenderUIElements> message = CoreUI::RenderUIElements::Create();
    message->SetThreadId(threadId);
    if (_submitted.IsEmpty()) {
        // Lent to the message for the synchronous send and taken back, so the
        // full list is not copied every frame; a receiver that kept the
        // message keeps the list, and the next flush builds it again.
        message->GetElements() = std::move(_knownList);
        Send(message);
        // A count of 1 means the local pointer is the sole owner, so nobody else can be reading
        // the list when it is moved back.
        if (message->GetRefCount() == 1) {
            _knownList = std::move(message->GetElements());
        } else {
            _knownListKept = true;
        }
        return;
    }
    Util::Array<UIElementRenderData>& elements = message->GetElements();
    // Submitted records come first, then the known ones. These are copied from _known, so
    // _knownList stays in place and the next flush without submissions can lend it unbuilt.
    elements = _submitted;
    elements.Reserve(_known.Size());
    for (int i = 0; i < _known.Size(); ++i) {
        elements.Append(_known.ValueAtIndex(i));
    }
    // Submitted records are sent once; to stay visible they must be submitted again.
    _submitted.Clear();
    Send(message);
}

void UIRenderer::Send(const Ptr<Messaging::Message>& message) {
    // Without a graphics interface the message is dropped, and callers still clear their stores as
    // if it had been sent.
    if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
        graphics->Send(message);
    }
}
