/*
 * Runs a load either in one call through the IO server or as a message to the IO interface. Both
 * routes end in SetupResourceFromStream, whose result becomes the state Loaded or Failed. On the
 * asynchronous route the state stays Pending, and OnPending has to be called again until the
 * message is handled. The pending read is kept from the request until its result is taken or the
 * load is cancelled.
 */
#include "render/StreamResourceLoader.h"

#include "foundation/core/Debug.h"
#include "io/IoInterface.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "io/ReadStream.h"

namespace Resources {

CORVANE_IMPLEMENT_CLASS(Resources::StreamResourceLoader, "SRLD", Resources::ResourceLoader);

StreamResourceLoader::StreamResourceLoader() = default;

StreamResourceLoader::~StreamResourceLoader() = default;

bool StreamResourceLoader::CanLoadAsync() const {
    return true;
}

bool StreamResourceLoader::OnLoadRequested() {
    return RequestLoadOf(GetResource()->GetResourceId());
}

bool StreamResourceLoader::RequestLoadOf(const Util::String& fileName, std::function<void(IO::Stream& stream)> onRead) {
    if (GetResource()->IsAsyncEnabled()) {
        IO::IoInterface* io = IO::IoInterface::Instance();
        CORVANE_ASSERT_MSG(io != nullptr, "asynchronous loads need the open IO interface");
        _pendingRead = IO::ReadStream::Create();
        _pendingRead->SetURI(IO::URI(fileName));
        _pendingRead->SetStream(IO::MemoryStream::Create());
        _pendingRead->SetOnRead(std::move(onRead));
        // Sent only once it is complete, since the IO thread may take it up at once.
        io->Send(_pendingRead.Cast<Messaging::Message>());
        SetState(Resource::Pending);
        // True means only that the read was requested; on the route below it means that the
        // resource is set up.
        return true;
    }
    // onRead is not called on this route, so SetupResourceFromStream can't count on its work
    // having been done.
    Ptr<IO::Stream> stream = IO::IoServer::Instance()->CreateStream(IO::URI(fileName));
    bool ok = SetupResourceFromStream(stream);
    SetState(ok ? Resource::Loaded : Resource::Failed);
    return ok;
}

bool StreamResourceLoader::OnPending() {
    return AdvancePendingLoad();
}

bool StreamResourceLoader::AdvancePendingLoad() {
    // False alone does not mean failure: it is also returned while the read is under way or when
    // there is none. The state tells them apart.
    if (!_pendingRead.IsValid() || !_pendingRead->Handled()) {
        return false;
    }
    if (_pendingRead->GetResult()) {
        SetState(SetupResourceFromStream(_pendingRead->GetStream()) ? Resource::Loaded : Resource::Failed);
    } else {
        SetState(Resource::Failed);
    }
    // Dropped only after the setup has used its stream; a further call then returns false and
    // leaves the state alone.
    _pendingRead = nullptr;
    return GetState() == Resource::Loaded;
}

void StreamResourceLoader::OnLoadCancelled() {
    if (_pendingRead.IsValid()) {
        if (IO::IoInterface* io = IO::IoInterface::Instance()) {
            io->Cancel(_pendingRead.Cast<Messaging::Message>());
        }
        _pendingRead = nullptr;
    }
    ResourceLoader::OnLoadCancelled();
}

bool StreamResourceLoader::SetupResourceFromStream(const Ptr<IO::Stream>&) {
    // No return follows, because Core::Error does not come back.
    Core::Error("Pure virtual method called: StreamResourceLoader::SetupResourceFromStream()!");
}

} // namespace Resources
