/*
 * Reads the shader dictionary, one resource id per line, and loads each shader into a table keyed
 * by that id, from which instances are then made. Open has to run before CreateShaderInstance,
 * which looks only at shaders already in the table; Open itself uses it for the shared instance.
 * Close lets go in the opposite order, the shared instance first and then the shaders.
 */
#include "render/ShaderServerBase.h"

#include "foundation/core/Debug.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "io/Stream.h"
#include "io/TextReader.h"
#include "render/FirstOfEqualKeys.h"
#include "render/Shader.h"
#include "render/ShaderInstance.h"
#include "render/StreamShaderLoader.h"

#include <algorithm>
#include <string>

namespace Base {

CORVANE_IMPLEMENT_CLASS(Base::ShaderServerBase, "SSRV", Core::RefCounted);

namespace {

// The 1-based number of the first line of the stream that holds a byte no
// text has (a control byte other than a TAB or the line's carriage return),
// or 0. A damaged dictionary would otherwise reach the player as a shader
// named by its random bytes. The stream is left at its start.
int ShaderServerBaseFirstBinaryLine(IO::Stream& stream) {
    const int32_t size = stream.GetSize();
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    // Cut to the bytes really read, so that the zeros left by a short read are not taken for
    // binary bytes. A negative result leaves nothing to scan and counts as text.
    bytes.resize(static_cast<size_t>(std::max(0, stream.Read(bytes.data(), size))));
    stream.Seek(0, IO::Stream::Begin);
    int line = 1;
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and fall below 0x20; as
        // unsigned values they pass, so text beyond ASCII is accepted.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            ++line;
        } else if ((byte < 0x20 && byte != '\r' && byte != '\t') || byte == 0x7F) {
            // For the bytes 'a', '\n', 0x01 the count is 2 when the last one is met, so 2 is
            // returned.
            return line;
        }
    }
    return 0;
}

} // namespace

ShaderServerBase::ShaderServerBase() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ShaderServerBase::~ShaderServerBase() {
    CORVANE_DESTRUCT_SINGLETON;
}

bool ShaderServerBase::Open() {
    const IO::URI uri(kDictionary);
    Ptr<IO::Stream> stream = IO::IoServer::Instance()->CreateStream(uri);
    Ptr<IO::TextReader> reader = IO::TextReader::Create();
    reader->SetStream(stream);
    if (!reader->Open()) {
        Core::Error("ShaderServerBase: Failed to open shader dictionary '%s' (%s: %s)!\n", kDictionary,
                    IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
    }
    // Placed between opening the reader and ReadAllLines: the scan moves through the same stream,
    // and its rewind lets the reader begin at the first line.
    if (const int line = ShaderServerBaseFirstBinaryLine(*stream); line != 0) {
        Core::Error("ShaderServerBase: can't read shader dictionary '%s' (%s: line %d is not text)!\n", kDictionary,
                    IO::DescribeFilePlace(uri).AsCharPtr(), line);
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
        // The state is checked right after Load, so the load must end within that call; a shader
        // still pending would be reported as failed.
        shader->SetAsyncEnabled(false);
        shader->Load();
        if (shader->GetState() != Resources::Resource::Loaded) {
            Core::Error("Failed to load shader '%s'!", line.AsCharPtr());
        }
        shader->SetLoader(nullptr);
        _shaders.Add(line, shader);
    }
    // The shared shader is optional. Without this test CreateShaderInstance would make its absence
    // fatal.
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
    // The index is used unchecked below, which relies on Core::Error not returning.
    if (index == -1) {
        Core::Error("ShaderServer: shader '%s' not found!", resourceId.AsCharPtr());
    }
    return _shaders.ValueAtIndex(index)->CreateShaderInstance();
}

} // namespace Base
