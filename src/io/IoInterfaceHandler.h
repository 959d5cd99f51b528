#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/interface/InterfaceHandlerBase.h"

namespace IO {

class IoServer;
class CopyFile;
class CreateDirectory;
class DeleteDirectory;
class DeleteFile;
class MountArchive;
class ReadStream;
class WriteStream;

// Carries out IO messages on the IO thread with that thread's own IO server,
// created in Open and released in Close, both on the IO thread. Takes the
// seven IO message classes, one at a time in queue order, and no others.
class IoInterfaceHandler : public Interface::InterfaceHandlerBase {
    CORVANE_DECLARE_CLASS(IO::IoInterfaceHandler);

public:
    IoInterfaceHandler();

    void Open() override;
    void Close() override;
    // True for an IO message, after carrying it out (whatever its result).
    bool HandleMessage(const Ptr<Messaging::Message>& message) override;

protected:
    ~IoInterfaceHandler() override;

private:
    void OnMountArchive(MountArchive& message);
    void OnCreateDirectory(CreateDirectory& message);
    void OnDeleteDirectory(DeleteDirectory& message);
    void OnDeleteFile(DeleteFile& message);
    void OnCopyFile(CopyFile& message);
    void OnReadStream(ReadStream& message);
    void OnWriteStream(WriteStream& message);

    Ptr<IoServer> _ioServer;
};

} // namespace IO
