#include "w2d/W2DModelLoader.h"

#include "foundation/core/Debug.h"
#include "foundation/util/FourCC.h"
#include "io/BinaryReader.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "io/MissingFile.h"
#include "io/Stream.h"
#include "io/StreamUse.h"
#include "w2d/W2DModel.h"

#include <cstring>

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DModelLoader, "W2DL", Resources::StreamResourceLoader);

namespace {

constexpr uint32_t kW2DModelFileVersion = 1;
const char* const kW2DModelAssign = "wmdl:";
const char* const kW2DModelExtension = ".wmdl";

// The model name inside "wmdl:" + name + ".wmdl"; the whole id when it has
// another form (a caller's own file).
bool W2DModelLoaderNameOf(const Util::String& resourceId, Util::String& name) {
    const int assignLength = static_cast<int>(std::strlen(kW2DModelAssign));
    const int extensionLength = static_cast<int>(std::strlen(kW2DModelExtension));
    const int length = resourceId.Length();
    if (length < assignLength + extensionLength ||
        std::strncmp(resourceId.AsCharPtr(), kW2DModelAssign, assignLength) != 0 ||
        std::strcmp(resourceId.AsCharPtr() + length - extensionLength, kW2DModelExtension) != 0) {
        return false;
    }
    name = resourceId.ExtractRange(assignLength, length - assignLength - extensionLength);
    return true;
}

// Files up to this size are read whole before they are parsed.
constexpr int32_t kW2DModelLoaderWholeFileBytes = 64 * 1024;

// A model is a few hundred bytes read field by field: from a file that would
// be a system call per field, so a small file is read whole into memory
// first, under its own URI. Anything else (a stream already in memory, a
// stream that does not open, a large file) is parsed as it stands.
Ptr<IO::Stream> W2DModelLoaderInMemory(const Ptr<IO::Stream>& stream) {
    if (stream->IsA(IO::MemoryStream::RTTI)) {
        return stream;
    }
    bool wasOpen = false;
    if (!IO::BeginStreamUse(*stream, IO::Stream::ReadAccess, wasOpen)) {
        return stream;
    }
    const int32_t size = stream->GetSize();
    if (wasOpen || size < 0 || size > kW2DModelLoaderWholeFileBytes) {
        IO::EndStreamUse(stream.Get(), wasOpen);
        return stream;
    }
    Ptr<IO::MemoryStream> memory = IO::MemoryStream::Create();
    memory->SetURI(stream->GetURI());
    memory->SetAccessMode(IO::Stream::ReadWriteAccess);
    memory->Open();
    memory->SetSize(size);
    const int32_t read = size > 0 ? stream->Read(memory->GetRawPointer(), size) : 0;
    // A short read keeps what came: the parser then meets a cut record.
    memory->SetSize(read > 0 ? read : 0);
    memory->Seek(0, IO::Stream::Begin);
    IO::EndStreamUse(stream.Get(), wasOpen);
    return memory.Cast<IO::Stream>();
}

} // namespace

W2DModelLoader::W2DModelLoader() = default;

W2DModelLoader::~W2DModelLoader() = default;

bool W2DModelLoader::HasModelFile(const Util::String& modelName) {
    if (modelName.IsEmpty() || !W2DModel::IsSafeModelName(modelName)) {
        return false;
    }
    const IO::IoServer* ioServer = IO::IoServer::Instance();
    return ioServer != nullptr &&
           ioServer->FileExists(IO::URI(Util::String(kW2DModelAssign) + modelName + Util::String(kW2DModelExtension)));
}

bool W2DModelLoader::OnLoadRequested() {
    Util::String name;
    if (W2DModelLoaderNameOf(GetResource()->GetResourceId(), name) && !W2DModel::IsSafeModelName(name)) {
        Core::Warning("W2DModelLoader: the model name '%s' leaves the model folder!\n", name.AsCharPtr());
        SetState(Resources::Resource::Failed);
        return false;
    }
    return StreamResourceLoader::OnLoadRequested();
}

bool W2DModelLoader::SetupResourceFromStream(const Ptr<IO::Stream>& stream) {
    return SetupModelFromStream(stream);
}

bool W2DModelLoader::SetupModelFromStream(const Ptr<IO::Stream>& stream) {
    W2DModel* model = static_cast<W2DModel*>(GetResource().Get());
    // A memory stream from the IO thread has no URI of its own.
    const Util::String file =
        stream->GetURI().IsEmpty() ? model->GetResourceId() : stream->GetURI().AsString();
    Ptr<IO::BinaryReader> reader = IO::BinaryReader::Create();
    reader->SetStream(W2DModelLoaderInMemory(stream));
    if (!reader->Open()) {
        // Every model is named by the shipped data: an empty one would leave
        // its object invisible, and a list that needs it unfinishable.
        const IO::URI uri(model->GetResourceId());
        Core::Error("W2DModelLoader: can't open '%s' (%s: %s)!", model->GetResourceId().AsCharPtr(),
                    IO::DescribeFilePlace(uri).AsCharPtr(), IO::DescribeUnopenedFile(uri).AsCharPtr());
    }
    if (Util::FourCC(reader->ReadUInt()) != Util::FourCC("WMDL")) {
        Core::Error("W2DModelLoader: '%s' is not a wmdl binary file!", file.AsCharPtr());
    }
    if (reader->ReadUInt() != kW2DModelFileVersion) {
        Core::Error("W2DModelLoader: '%s' has wrong version!", file.AsCharPtr());
    }
    while (!reader->Eof()) {
        const Util::FourCC tag(reader->ReadUInt());
        if (reader->Failed()) {
            break;
        }
        if (tag == Util::FourCC("<WMD")) {
            model->FinishLoading();
            break;
        }
        if (tag == Util::FourCC(">WMD")) {
            reader->ReadUInt();
            reader->ReadString();
        } else if (!model->ParseDataTag(tag, reader.Get())) {
            Core::Error("ModelNode::ParseDataTag: unknown data tag '%s' in '%s'!", tag.AsString().AsCharPtr(),
                        file.AsCharPtr());
        }
        if (reader->Failed()) {
            break;
        }
    }
    if (reader->Failed()) {
        Core::Error("W2DModelLoader: '%s' is cut inside a record!", file.AsCharPtr());
    }
    reader->Close();
    return true;
}

} // namespace W2D
