/*
 * Carries out IO messages on the thread that opened the handler, through an IoServer that lives
 * from Open to Close. HandleMessage picks a method by message id, and that method writes the
 * outcome into the message. Mount, directory, delete and copy requests pass straight to the
 * server, while the two stream requests move a whole file in one block between a server stream and
 * the message's stream.
 */
#include "io/IoInterfaceHandler.h"

#include "io/CopyFile.h"
#include "io/CreateDirectory.h"
#include "io/DeleteDirectory.h"
#include "io/DeleteFile.h"
#include "io/IoServer.h"
#include "io/MountArchive.h"
#include "io/ReadStream.h"
#include "io/WriteStream.h"

namespace IO {

CORVANE_IMPLEMENT_CLASS(IO::IoInterfaceHandler, "IIOH", Interface::InterfaceHandlerBase);

IoInterfaceHandler::IoInterfaceHandler() = default;

IoInterfaceHandler::~IoInterfaceHandler() = default;

void IoInterfaceHandler::Open() {
    Interface::InterfaceHandlerBase::Open();
    // Created here, on the IO thread, it becomes that thread's own server.
    _ioServer = IoServer::Create();
}

void IoInterfaceHandler::Close() {
    // The server is released before the base closes, the reverse of Open. The message methods
    // reach through _ioServer, so messages may be handled only between the two.
    _ioServer = nullptr;
    Interface::InterfaceHandlerBase::Close();
}

bool IoInterfaceHandler::HandleMessage(const Ptr<Messaging::Message>& message) {
    Messaging::Message* m = message.Get();
    // The id alone vouches for the cast, so each branch must test the id of the very class it
    // casts to. A new message type needs its own branch here, or the result is false.
    if (m->CheckId(MountArchive::MessageId)) {
        OnMountArchive(static_cast<MountArchive&>(*m));
    } else if (m->CheckId(CreateDirectory::MessageId)) {
        OnCreateDirectory(static_cast<CreateDirectory&>(*m));
    } else if (m->CheckId(DeleteDirectory::MessageId)) {
        OnDeleteDirectory(static_cast<DeleteDirectory&>(*m));
    } else if (m->CheckId(DeleteFile::MessageId)) {
        OnDeleteFile(static_cast<DeleteFile&>(*m));
    } else if (m->CheckId(WriteStream::MessageId)) {
        OnWriteStream(static_cast<WriteStream&>(*m));
    } else if (m->CheckId(ReadStream::MessageId)) {
        OnReadStream(static_cast<ReadStream&>(*m));
    } else if (m->CheckId(CopyFile::MessageId)) {
        OnCopyFile(static_cast<CopyFile&>(*m));
    } else {
        return false;
    }
    return true;
}

void IoInterfaceHandler::OnMountArchive(MountArchive& message) {
    message.SetResult(_ioServer->MountArchive(message.GetURI()));
}

void IoInterfaceHandler::OnCreateDirectory(CreateDirectory& message) {
    message.SetResult(_ioServer->CreateDirectory(message.GetURI()));
}

void IoInterfaceHandler::OnDeleteDirectory(DeleteDirectory& message) {
    message.SetResult(_ioServer->DeleteDirectory(message.GetURI()));
}

void IoInterfaceHandler::OnDeleteFile(DeleteFile& message) {
    message.SetResult(_ioServer->DeleteFile(message.GetURI()));
}

void IoInterfaceHandler::OnCopyFile(CopyFile& message) {
    message.SetResult(_ioServer->CopyFile(message.GetFromURI(), message.GetToURI()));
}

void IoInterfaceHandler::OnReadStream(ReadStream& message) {
    // Set first, so that each early return below reports failure.
    message.SetResult(false);
    const Ptr<Stream>& target = message.GetStream();
    if (!target.IsValid()) {
        return;
    }
    Ptr<Stream> file = _ioServer->CreateStream(message.GetURI());
    file->SetAccessMode(Stream::ReadAccess);
    if (!file->Open()) {
        return;
    }
    const int32_t size = file->GetSize();
    if (size >= 0) {
        // The target gets its size before it is opened and mapped, so that the block can hold the
        // whole file. For a 4096-byte file, a read of 4000 leaves result false; an empty file
        // succeeds even with a null buffer.
        target->SetAccessMode(Stream::WriteAccess);
        target->SetURI(message.GetURI());
        target->SetSize(size);
        if (target->Open()) {
            void* buffer = target->Map();
            // A target that cannot be mapped has nowhere to put the bytes.
            const int32_t bytesRead = buffer != nullptr || size == 0 ? file->Read(buffer, size) : -1;
            target->Unmap();
            target->Close();
            // A short read (a file cut while being read) is no success.
            message.SetResult(bytesRead == size);
        }
    }
    file->Close();
    if (message.GetResult() && message.GetOnRead()) {
        // Runs on this thread, before HandleMessage returns and after both streams are closed, so
        // the callback has to open the target to read it.
        message.GetOnRead()(*target);
    }
}

void IoInterfaceHandler::OnWriteStream(WriteStream& message) {
    message.SetResult(false);
    const Ptr<Stream>& source = message.GetStream();
    if (!source.IsValid()) {
        return;
    }
    Ptr<Stream> file = _ioServer->CreateStream(message.GetURI());
    file->SetAccessMode(Stream::WriteAccess);
    // The file is opened before the source, so a failure here leaves the sender's stream
    // untouched.
    if (!file->Open()) {
        return;
    }
    source->SetAccessMode(Stream::ReadAccess);
    if (source->Open()) {
        const int32_t size = source->GetSize();
        const void* buffer = source->Map();
        // An empty source may map to null and still succeeds, leaving an opened file to which no
        // bytes are added.
        if (buffer != nullptr || size == 0) {
            file->Write(buffer, size);
            message.SetResult(true);
        }
        source->Unmap();
        source->Close();
    }
    file->Close();
}

} // namespace IO
