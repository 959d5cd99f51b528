#pragma once

#include "foundation/core/Ptr.h"
#include "render/ResourceLoader.h"

#include <functional>

namespace IO {
class ReadStream;
class Stream;
} // namespace IO

namespace Resources {

// A loader that builds its resource from the bytes of a file: read on the
// calling thread, or (when the resource's asynchronous flag is set) read
// whole into memory by the IO thread and set up here once that is done.
class StreamResourceLoader : public ResourceLoader {
    CORVANE_DECLARE_CLASS(Resources::StreamResourceLoader);

public:
    StreamResourceLoader();

    bool CanLoadAsync() const override;
    bool OnLoadRequested() override;
    void OnLoadCancelled() override;
    bool OnPending() override;
    // Builds the resource from a closed stream at its start: opens, reads and
    // closes it. True when the resource is set up. Every concrete loader
    // replaces it; the base one is fatal.
    virtual bool SetupResourceFromStream(const Ptr<IO::Stream>& stream);

    const Ptr<IO::ReadStream>& GetPendingRead() const { return _pendingRead; }

protected:
    ~StreamResourceLoader() override;

    // The load of the file at fileName, which need not be the resource id.
    // onRead, when given, is work on the file's bytes that an asynchronous
    // load has the IO thread do once they are read (IO::ReadStream::SetOnRead).
    bool RequestLoadOf(const Util::String& fileName, std::function<void(IO::Stream& stream)> onRead = nullptr);
    // Never waits: false while the read is on its way.
    bool AdvancePendingLoad();

private:
    Ptr<IO::ReadStream> _pendingRead;
};

} // namespace Resources

CORVANE_REGISTER_CLASS(Resources::StreamResourceLoader);
