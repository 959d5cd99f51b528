#include "platform/gfx/EffectBase.h"

#include <strings.h>

#include "platform/gfx/BaseTexture.h"

namespace Platform::Gfx {

namespace {

// Where in the list the handle points; -1 for a handle from anywhere else.
template <class T>
int IndexOf(const std::vector<T>& items, EffectHandle handle) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (handle == &items[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The first entry of the list with that name, or null.
template <class T>
const T* FindByName(const std::vector<T>& items, const char* name) {
    for (const T& item : items) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

EffectBase::EffectBase(std::shared_ptr<const EffectDescription> description)
    : _description(std::move(description)), _textures(_description->parameters.size()) {}

int EffectBase::ParameterIndex(EffectHandle handle) const {
    return IndexOf(_description->parameters, handle);
}

int EffectBase::TechniqueIndex(EffectHandle handle) const {
    return IndexOf(_description->techniques, handle);
}

const std::vector<EffectAnnotation>* EffectBase::AnnotationsOf(EffectHandle object) const {
    int p = ParameterIndex(object);
    if (p >= 0) {
        return &_description->parameters[p].annotations;
    }
    int t = TechniqueIndex(object);
    if (t >= 0) {
        return &_description->techniques[t].annotations;
    }
    return nullptr;
}

Result EffectBase::GetDesc(EffectDesc& desc) {
    desc.parameters = static_cast<uint32_t>(_description->parameters.size());
    desc.techniques = static_cast<uint32_t>(_description->techniques.size());
    return Results::Ok;
}

EffectHandle EffectBase::GetParameter(EffectHandle parent, uint32_t index) {
    if (parent || index >= _description->parameters.size()) {
        return nullptr;
    }
    return &_description->parameters[index];
}

EffectHandle EffectBase::GetParameterByName(EffectHandle parent, const char* name) {
    if (parent || !name) {
        return nullptr;
    }
    return FindByName(_description->parameters, name);
}

EffectHandle EffectBase::GetParameterBySemantic(EffectHandle parent, const char* semantic) {
    if (parent || !semantic) {
        return nullptr;
    }
    for (const EffectParameter& p : _description->parameters) {
        if (!p.semantic.empty() && strcasecmp(p.semantic.c_str(), semantic) == 0) {
            return &p;
        }
    }
    return nullptr;
}

Result EffectBase::GetParameterDesc(EffectHandle parameter, ParameterDesc& desc) {
    int i = ParameterIndex(parameter);
    if (i < 0) {
        return Results::InvalidCall;
    }
    const EffectParameter& p = _description->parameters[i];
    desc.name = p.name.c_str();
    desc.semantic = p.semantic.empty() ? nullptr : p.semantic.c_str();
    desc.type = ParameterType::Texture;
    desc.annotations = static_cast<uint32_t>(p.annotations.size());
    return Results::Ok;
}

EffectHandle EffectBase::GetTechnique(uint32_t index) {
    if (index >= _description->techniques.size()) {
        return nullptr;
    }
    return &_description->techniques[index];
}

EffectHandle EffectBase::GetTechniqueByName(const char* name) {
    if (!name) {
        return nullptr;
    }
    return FindByName(_description->techniques, name);
}

Result EffectBase::GetTechniqueDesc(EffectHandle technique, TechniqueDesc& desc) {
    int i = TechniqueIndex(technique);
    if (i < 0) {
        return Results::InvalidCall;
    }
    const EffectTechnique& t = _description->techniques[i];
    desc.name = t.name.c_str();
    desc.passes = static_cast<uint32_t>(t.passes.size());
    desc.annotations = static_cast<uint32_t>(t.annotations.size());
    return Results::Ok;
}

EffectHandle EffectBase::GetAnnotation(EffectHandle object, uint32_t index) {
    const std::vector<EffectAnnotation>* list = AnnotationsOf(object);
    if (!list || index >= list->size()) {
        return nullptr;
    }
    return &(*list)[index];
}

EffectHandle EffectBase::GetAnnotationByName(EffectHandle object, const char* name) {
    const std::vector<EffectAnnotation>* list = AnnotationsOf(object);
    if (!list || !name) {
        return nullptr;
    }
    return FindByName(*list, name);
}

Result EffectBase::GetString(EffectHandle annotation, const char** text) {
    if (!annotation || !text) {
        return Results::InvalidCall;
    }
    // A handle is only trusted once it is found among this effect's annotations.
    auto find = [annotation, text](const std::vector<EffectAnnotation>& list) {
        const int i = IndexOf(list, annotation);
        if (i >= 0) {
            *text = list[i].value.c_str();
        }
        return i >= 0;
    };
    for (const EffectParameter& p : _description->parameters) {
        if (find(p.annotations)) {
            return Results::Ok;
        }
    }
    for (const EffectTechnique& t : _description->techniques) {
        if (find(t.annotations)) {
            return Results::Ok;
        }
    }
    return Results::InvalidCall;
}

Result EffectBase::SetTechnique(EffectHandle technique) {
    int i = TechniqueIndex(technique);
    if (i < 0 || _inBegin) {
        return Results::InvalidCall;
    }
    _technique = static_cast<size_t>(i);
    return Results::Ok;
}

EffectHandle EffectBase::GetCurrentTechnique() {
    return &_description->techniques[_technique];
}

Result EffectBase::SetTexture(EffectHandle parameter, BaseTexture* texture) {
    int i = ParameterIndex(parameter);
    if (i < 0) {
        return Results::InvalidCall;
    }
    _textures[i] = Ref<BaseTexture>(texture);
    return Results::Ok;
}

BaseTexture* EffectBase::GetBoundTexture(size_t parameter) const {
    return parameter < _textures.size() ? _textures[parameter].Get() : nullptr;
}

Result EffectBase::Begin(uint32_t* passes, uint32_t flags) {
    if (_inBegin) {
        return Results::InvalidCall;
    }
    _inBegin = true;
    if (passes) {
        *passes = static_cast<uint32_t>(CurrentTechnique().passes.size());
    }
    return Results::Ok;
}

Result EffectBase::BeginPass(uint32_t pass) {
    if (!_inBegin || _inPass || pass >= CurrentTechnique().passes.size()) {
        return Results::InvalidCall;
    }
    _inPass = true;
    _pass = pass;
    const EffectPass& p = CurrentTechnique().passes[pass];
    Result r = ApplyPass(p);
    if (Failed(r)) {
        return r;
    }
    return ApplyTextures(p);
}

Result EffectBase::CommitChanges() {
    if (!_inPass) {
        return Results::InvalidCall;
    }
    return ApplyTextures(CurrentTechnique().passes[_pass]);
}

Result EffectBase::EndPass() {
    if (!_inPass) {
        return Results::InvalidCall;
    }
    _inPass = false;
    return Results::Ok;
}

Result EffectBase::End() {
    if (!_inBegin) {
        return Results::InvalidCall;
    }
    _inPass = false;
    _inBegin = false;
    return Results::Ok;
}

} // namespace Platform::Gfx
