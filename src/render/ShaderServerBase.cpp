#include "render/ShaderServerBase.h"

#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "io/TextReader.h"
#include "render/FirstOfEqualKeys.h"
#include "render/Shader.h"
#include "render/ShaderInstance.h"
#include "render/StreamShaderLoader.h"

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::ShaderServerBase, "SSRV", Core::RefCounted);

ShaderServerBase::ShaderServerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ShaderServerBase::~ShaderServerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

bool ShaderServerBase::Open() {
    Ptr<IO::TextReader> reader = IO::TextReader::Create();
    reader->SetStream(IO::IoServer::Instance()->CreateStream(IO::URI(kDictionary)));
    if (!reader->Open()) {
        Core::Error("ShaderServerBase: Failed to open shader dictionary!\n");
    }
    Util::Array<Util::String> lines = reader->ReadAllLines();
    reader->Close();

    for (const Util::String& line : lines) {
        // An empty id names no file (nor a scheme to open it with).
        if (line.IsEmpty()) {
            Core::Error("Failed to load shader '%s'!", line.AsCharPtr());
        }
        Ptr<CoreGraphics::Shader> shader = CoreGraphics::Shader::Create();
        shader->SetResourceId(line);
        shader->SetLoader(Ptr<Resources::ResourceLoader>(CoreGraphics::StreamShaderLoader::Create()));
        shader->SetAsyncEnabled(false);
        shader->Load();
        if (shader->GetState() != Resources::Resource::Loaded) {
            Core::Error("Failed to load shader '%s'!", line.AsCharPtr());
        }
        shader->SetLoader(nullptr);
        _shaders.Add(line, shader);
    }
    if (_shaders.Contains(Util::String("shd:shared"))) {
        _sharedShaderInstance = CreateShaderInstance(Util::String("shd:shared"));
    }
    _isOpen = true;
    return true;
}

void ShaderServerBase::Close() {
    if (_sharedShaderInstance) {
        _sharedShaderInstance->Discard();
        _sharedShaderInstance = nullptr;
    }
    for (int i = 0; i < _shaders.Size(); ++i) {
        _shaders.ValueAtIndex(i)->Unload();
    }
    _shaders.Clear();
    _isOpen = false;
}

Ptr<CoreGraphics::ShaderInstance> ShaderServerBase::CreateShaderInstance(const Util::String& resourceId) {
    const int index = CoreGraphics::FirstIndexOfEqualKeys(_shaders, resourceId);
    if (index == -1) {
        Core::Error("ShaderServer: shader '%s' not found!", resourceId.AsCharPtr());
    }
    return _shaders.ValueAtIndex(index)->CreateShaderInstance();
}

} // namespace Base
