/*
 * Creates UI elements from their class names. Element classes enter a table of name and runtime
 * class through Register, either from static initialisers or all together through
 * RegisterElementClasses. Create looks the name up, checks that the class is an Element and builds
 * it through its runtime class. The single instance is made on first use, and after Destroy the
 * next use starts with an empty table.
 */
#include "ui/UIElementFactory.h"

#include "foundation/core/Debug.h"
#include "foundation/core/Rtti.h"
#include "ui/Canvas.h"
#include "ui/Item.h"
#include "ui/ParticleElement.h"
#include "ui/VideoElement.h"
#include "ui/Element.h"
#include "ui/AnimatedBlendingLabel.h"
#include "ui/AnimatedLabel.h"
#include "ui/BaseTextWindow.h"
#include "ui/Window.h"
#include "ui/Button.h"
#include "ui/Cursor.h"
#include "ui/EQuad.h"
#include "ui/Label.h"
#include "ui/Primitive.h"
#include "ui/Rect.h"
#include "ui/Text.h"
#include "ui/TextInput.h"

namespace {
// Null is set at compile time, before any static initialiser runs, so a registry made by an early
// registration is not overwritten.
UIElementFactory* uiElementFactoryInstance = nullptr;
}

UIElementFactory::UIElementFactory() : _classes(kBucketCount) {}

UIElementFactory* UIElementFactory::Instance() {
    if (uiElementFactoryInstance == nullptr) {
        uiElementFactoryInstance = new UIElementFactory();
    }
    return uiElementFactoryInstance;
}

void UIElementFactory::Destroy() {
    delete uiElementFactoryInstance;
    uiElementFactoryInstance = nullptr;
}

// Static initialisers run once per process, so a registry made after Destroy has to be filled
// through this call. Classes already entered are left as they are.
void UIElementFactory::RegisterElementClasses() {
    Element::RegisterWithElementFactory();
    Canvas::RegisterWithElementFactory();
    Item::RegisterWithElementFactory();
    Label::RegisterWithElementFactory();
    EQuad::RegisterWithElementFactory();
    Button::RegisterWithElementFactory();
    AnimatedLabel::RegisterWithElementFactory();
    AnimatedBlendingLabel::RegisterWithElementFactory();
    Rect::RegisterWithElementFactory();
    Primitive::RegisterWithElementFactory();
    Cursor::RegisterWithElementFactory();
    ParticleElement::RegisterWithElementFactory();
    VideoElement::RegisterWithElementFactory();
    // A registry made again after a UI manager closed must know the texts too.
    Text::RegisterWithElementFactory();
    TextInput::RegisterWithElementFactory();
    BaseTextWindow::RegisterWithElementFactory();
}

void UIElementFactory::Register(const Core::Rtti* rtti, const Util::String& className) {
    // The first registration of a name wins, which lets a class register both statically and
    // through RegisterElementClasses.
    if (!_classes.Contains(className)) {
        _classes.Add(className, rtti);
    }
}

bool UIElementFactory::ClassExists(const Util::String& className) const {
    return _classes.Contains(className);
}

const Core::Rtti* UIElementFactory::GetClassRtti(const Util::String& className) const {
    // An unknown name gives null without an error; Create is the one that reports it.
    return _classes.Contains(className) ? _classes[className] : nullptr;
}

Ptr<Element> UIElementFactory::Create(const Util::String& className) const {
    const Core::Rtti* rtti = GetClassRtti(className);
    // The code below uses rtti directly, so it depends on Core::Error not returning.
    if (rtti == nullptr) {
        Core::Error("UIElementFactory::Create('%s'): unknown element class!", className.AsCharPtr());
    }
    // The static_cast below checks nothing itself and is valid only because of this test.
    if (!rtti->IsDerivedFrom(Element::RTTI)) {
        Core::Error("UIElementFactory::Create('%s'): the class is no UI element!", className.AsCharPtr());
    }
    return Ptr<Element>(static_cast<Element*>(rtti->Create()));
}
