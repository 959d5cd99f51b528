#pragma once

#include "ui/Element.h"

// A plain coloured quad through the element's four corner points, without a
// texture (a kind-5 record). Only a render-dirty mark sends a new record: a
// geometry change alone waits for one.
class EQuad : public Element {
    CORVANE_DECLARE_CLASS(EQuad);

public:
    EQuad();

    static void RegisterWithElementFactory();

    // Children are not rendered.
    void Render() override;

protected:
    ~EQuad() override;
};

CORVANE_REGISTER_CLASS(EQuad);
