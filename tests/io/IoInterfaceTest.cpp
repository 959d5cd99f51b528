/*
 * Tests the IO interface, which carries out file messages on a thread of its own while the sender
 * waits or goes on. The fixture builds a sandbox with an archive and a loose file, opens the
 * interface, and offers helpers that create a message, send it and wait until it is handled.
 * Results are read from the message, the memory stream or the disk. GateStream stands in for a
 * slow or short file: it can hold the IO thread inside one read, which makes the order of sending,
 * cancelling and handling predictable.
 */
#include "io/IoInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "foundation/core/CoreServer.h"
#include "foundation/core/Ptr.h"
#include "foundation/messaging/BlockingHandlerThread.h"
#include "foundation/threading/Event.h"
#include "io/CopyFile.h"
#include "io/CreateDirectory.h"
#include "io/DeleteDirectory.h"
#include "io/DeleteFile.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "io/MemoryStream.h"
#include "io/MountArchive.h"
#include "io/ReadStream.h"
#include "io/SchemeRegistry.h"
#include "io/WriteStream.h"
#include "io/ZipTestFiles.h"
#include "platform/FileSystem.h"
#include "platform/Thread.h"
#include "support/ClassRegistration.h"
#include "support/FileContents.h"

namespace IoTest {

// A stream for the scheme "gate": it claims 8 bytes, and its Read tells the
// test it has begun, then waits for the test to let it go and delivers as
// many bytes as the test says. It holds the IO thread inside one message.
class GateStream : public IO::Stream {
    CORVANE_DECLARE_CLASS(IoTest::GateStream);

public:
    static constexpr int32_t kSize = 8;
    // The events and the counter are static because the stream is created from its registered
    // scheme, so the test has no pointer to it. They outlive a single test and have to be reset in
    // SetUp.
    static Threading::Event& Entered() {
        static Threading::Event event;
        return event;
    }
    // Constructed with true, unlike Entered, because one Signal has to let several reads through:
    // the short-read test signals once and then reads twice.
    static Threading::Event& Released() {
        static Threading::Event event(true);
        return event;
    }
    // Atomic because the test sets it on the main thread while Read loads it on the IO thread.
    static std::atomic<int32_t>& Deliver() {
        static std::atomic<int32_t> count{kSize};
        return count;
    }

    bool CanRead() const override { return true; }
    int32_t GetSize() const override { return kSize; }
    int32_t Read(void* buffer, int32_t count) override {
        // Has to come before the wait: the test signals Released only after it has seen Entered.
        Entered().Signal();
        // The time limit keeps a test that forgets to signal from blocking the IO thread for good.
        Released().WaitTimeout(10000);
        // Capped at count, so that the memset cannot write past the caller's buffer when Deliver
        // is larger.
        const int32_t n = std::min(count, Deliver().load());
        std::memset(buffer, 'g', static_cast<size_t>(n));
        return n;
    }

protected:
    ~GateStream() override = default;
};

CORVANE_IMPLEMENT_CLASS(IoTest::GateStream, "TGAT", IO::Stream);

} // namespace IoTest

namespace {

using IO::IoInterface;
using IO::URI;
using Util::String;

// Upper limit for the waits in the tests. It is only used up when something goes wrong, since a
// handled message ends the wait at once.
constexpr int kWaitMs = 10000;

// The application's order: core server, the main thread's IO server with the
// export archive mounted, then the IO interface.
class IoInterfaceTest : public ::testing::Test {
protected:
    // The archive file must exist before it is mounted, and the export directory before the loose
    // file is written into it. The gate is registered and reset before Open, so no message can
    // meet a state left by an earlier test.
    void SetUp() override {
        ASSERT_TRUE(IoTest::WriteZip(_sandbox / "export_win32.zip",
                                     {{"export_win32/system/data/a.xml", "archived a"},
                                      IoTest::BadCrcEntry("export_win32/system/data/bad.xml", "damaged")}));
        ASSERT_TRUE(_server->CreateDirectory(URI("export:")));
        ASSERT_TRUE(TestSupport::WriteFile(_sandbox / "export/loose.txt", "loose bytes"));
        ASSERT_TRUE(_server->MountArchive(URI("root:export_win32")));
        IO::SchemeRegistry::Instance()->RegisterUriScheme("gate", &IoTest::GateStream::RTTI);
        IoTest::GateStream::Entered().Reset();
        IoTest::GateStream::Released().Reset();
        IoTest::GateStream::Deliver() = IoTest::GateStream::kSize;
        _io->Open();
    }
    // Released is signalled first because Close has to stop the IO thread, which could still be
    // waiting inside a gated read. _io may be empty, as one test drops it itself.
    void TearDown() override {
        IoTest::GateStream::Released().Signal();
        if (_io.IsValid()) {
            _io->Close();
        }
    }

    // Returns the message so that a test can send it and ask for its result in one expression. A
    // message not handled within the limit is reported as a failure here, but the test goes on.
    template <class MESSAGE>
    Ptr<MESSAGE> SendWait(const Ptr<MESSAGE>& message) {
        _io->Send(message);
        EXPECT_TRUE(_io->WaitTimeout(message, kWaitMs));
        return message;
    }
    // The stream may be null; one test sends such a message to see it refused.
    Ptr<IO::ReadStream> ReadMessage(const char* locator, const Ptr<IO::Stream>& stream) const {
        Ptr<IO::ReadStream> message = IO::ReadStream::Create();
        message->SetURI(URI(locator));
        message->SetStream(stream);
        return message;
    }
    // For messages that take a single URI. CopyFile has two and is filled in by hand.
    template <class MESSAGE>
    Ptr<MESSAGE> Message(const char* locator) const {
        Ptr<MESSAGE> message = MESSAGE::Create();
        message->SetURI(URI(locator));
        return message;
    }
    // Copies by size, so zero bytes in the content are kept. The tests call it on streams that are
    // already closed, whose bytes remain readable.
    static std::string Content(const Ptr<IO::MemoryStream>& stream) {
        return std::string(static_cast<const char*>(stream->GetRawPointer()), static_cast<size_t>(stream->GetSize()));
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the core server is there before the IO server and the interface, and the sandbox
    // folder outlasts all three.
    IoTest::Sandbox _sandbox;
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Ptr<IO::IoServer> _server = IO::IoServer::Create();
    Ptr<IoInterface> _io = IoInterface::Create();
};

TEST(IoInterfaceClassesTest, RegisteredUnderTheirNamesCodesAndParents) {
    // Each row gives the class name, its four-character code and its parent. CopyFile derives
    // directly from Messaging::Message, unlike the other file messages, which go through
    // IOMessage.
    const TestSupport::RegisteredClass cases[] = {
        {"IO::IoInterface", "IIOF", "Interface::InterfaceBase"},
        {"IO::IoInterfaceHandler", "IIOH", "Interface::InterfaceHandlerBase"},
        {"IO::IOMessage", "iomg", "Messaging::Message"},
        {"IO::CopyFile", "cofi", "Messaging::Message"},
        {"IO::CreateDirectory", "crdi", "IO::IOMessage"},
        {"IO::DeleteDirectory", "dedi", "IO::IOMessage"},
        {"IO::DeleteFile", "defi", "IO::IOMessage"},
        {"IO::MountArchive", "mozi", "IO::IOMessage"},
        {"IO::ReadStream", "rest", "IO::IOMessage"},
        {"IO::WriteStream", "wrst", "IO::IOMessage"},
    };
    for (const TestSupport::RegisteredClass& c : cases) {
        TestSupport::ExpectRegistered(c);
    }
    // Each message class answers its own id.
    const Ptr<Messaging::Message> read = IO::ReadStream::Create();
    const Ptr<Messaging::Message> write = IO::WriteStream::Create();
    const Ptr<Messaging::Message> base = IO::IOMessage::Create();
    EXPECT_TRUE(read->CheckId(IO::ReadStream::MessageId));
    EXPECT_NE(read->GetId(), write->GetId());
    EXPECT_NE(read->GetId(), base->GetId());
}

TEST_F(IoInterfaceTest, OpenStartsTheIoThread) {
    EXPECT_EQ(IoInterface::Instance(), _io.Get());
    EXPECT_TRUE(_io->IsOpen());
    const Ptr<Messaging::HandlerThreadBase>& thread = _io->GetHandlerThread();
    ASSERT_TRUE(thread.IsValid());
    EXPECT_TRUE(thread->IsA(Messaging::BlockingHandlerThread::RTTI));
    EXPECT_EQ(thread->GetName(), String("IoInterface Thread"));
    EXPECT_EQ(thread->GetCoreId(), 2);
    EXPECT_EQ(thread.Cast<Messaging::BlockingHandlerThread>()->GetWaitTimeout(), 0);
    EXPECT_EQ(thread->GetNumHandlers(), 1);
    EXPECT_TRUE(thread->IsRunning());
    // The thread must have ended by the time Close returns, as it is checked without waiting.
    _io->Close();
    EXPECT_FALSE(thread->IsRunning());
    // The main thread's server is untouched by the IO thread's.
    EXPECT_EQ(IO::IoServer::Instance(), _server.Get());
    // Drops the fixture's reference early, which is why TearDown asks whether _io is still valid.
    _io = nullptr;
    EXPECT_FALSE(IoInterface::HasInstance());
}

TEST_F(IoInterfaceTest, ReadStreamFillsTheMemoryStreamFromArchiveOrDisk) {
    struct Case {
        const char* locator;
        std::string expected;
    };
    const Case cases[] = {
        {"data:a.xml", "archived a"},  // the IO thread's server asks the shared archives
        {"export:loose.txt", "loose bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
        const Ptr<IO::ReadStream> message = SendWait(ReadMessage(c.locator, stream));
        EXPECT_TRUE(message->Handled());
        EXPECT_TRUE(message->GetResult());
        // The stream comes back closed and unmapped but filled, and with its URI set to the file
        // that was read.
        EXPECT_FALSE(stream->IsOpen());
        EXPECT_FALSE(stream->IsMapped());
        EXPECT_EQ(Content(stream), c.expected);
        EXPECT_EQ(stream->GetURI().AsString(), URI(c.locator).AsString());
    }
}

TEST_F(IoInterfaceTest, ReadStreamFailuresAreHandledWithResultFalse) {
    // A missing file leaves the stream untouched; a damaged entry cannot be read.
    for (const char* locator : {"data:missing.xml", "data:bad.xml"}) {
        SCOPED_TRACE(locator);
        Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
        // Captures what a failed read may print and throws it away, to keep it out of the test
        // output.
        testing::internal::CaptureStderr();
        const Ptr<IO::ReadStream> message = SendWait(ReadMessage(locator, stream));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(message->Handled());
        EXPECT_FALSE(message->GetResult());
        // Holds for both cases: even the damaged entry, which is found but cannot be read, leaves
        // no partial content and no URI.
        EXPECT_EQ(stream->GetSize(), 0);
        EXPECT_TRUE(stream->GetURI().IsEmpty());
    }
    const Ptr<IO::ReadStream> noStream = SendWait(ReadMessage("export:loose.txt", nullptr));
    // A message without a stream is answered with false, although the file exists.
    EXPECT_FALSE(noStream->GetResult());
}

// The sender's work on the bytes runs on the IO thread, after a whole read
// and before the message counts as handled; a read that fails skips it.
TEST_F(IoInterfaceTest, ReadStreamRunsItsWorkOnTheBytesBeforeItIsHandled) {
    struct Case { const char* locator; bool runs; };
    const Case cases[] = {{"export:loose.txt", true}, {"data:missing.xml", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        Ptr<IO::ReadStream> message = ReadMessage(c.locator, IO::MemoryStream::Create());
        std::string seen;
        uint32_t thread = 0;
        // Starts as true, so the check below only passes if the callback ran and found the message
        // not yet handled.
        bool handledBefore = true;
        // Captures the message as a plain pointer: a Ptr stored in the message's own callback
        // would keep the message alive forever. The other captures refer to locals of this loop,
        // so the message has to be handled before they go out of scope.
        message->SetOnRead([&seen, &thread, &handledBefore, raw = message.Get()](IO::Stream& stream) {
            handledBefore = raw->Handled();
            thread = Platform::Thread::CurrentId();
            seen = Content(Ptr<IO::MemoryStream>(static_cast<IO::MemoryStream*>(&stream)));
        });
        testing::internal::CaptureStderr();
        SendWait(message);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(seen, c.runs ? "loose bytes" : "");
        // After a failed read the callback has set nothing, so only the empty text can be checked.
        if (c.runs) {
            EXPECT_FALSE(handledBefore);
            EXPECT_NE(thread, Platform::Thread::CurrentId());
        }
    }
}

TEST_F(IoInterfaceTest, ReadStreamFailsWhenFewerBytesArriveThanTheFileSize) {
    // Signalled in advance, so that the gated reads below run straight through.
    IoTest::GateStream::Released().Signal();
    // The stream claims 8 bytes but delivers 5, and that difference must make the message fail.
    IoTest::GateStream::Deliver() = IoTest::GateStream::kSize - 3;
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    const Ptr<IO::ReadStream> shortRead = SendWait(ReadMessage("gate://host/file", stream));
    EXPECT_FALSE(shortRead->GetResult());

    IoTest::GateStream::Deliver() = IoTest::GateStream::kSize;
    const Ptr<IO::ReadStream> fullRead = SendWait(ReadMessage("gate://host/file", stream));
    EXPECT_TRUE(fullRead->GetResult());
    // The same memory stream is used again. Its content must be exactly the eight new bytes, with
    // nothing left over from the short read.
    EXPECT_EQ(Content(stream), "gggggggg");
}

TEST_F(IoInterfaceTest, WriteStreamWritesTheWholeStream) {
    Ptr<IO::MemoryStream> source = IO::MemoryStream::Create();
    source->SetAccessMode(IO::Stream::WriteAccess);
    source->Open();
    source->Write("written on the IO thread", 24);
    source->Close();

    Ptr<IO::WriteStream> message = Message<IO::WriteStream>("export:out.txt");
    message->SetStream(source);
    EXPECT_TRUE(SendWait(message)->GetResult());
    EXPECT_EQ(TestSupport::ReadFile(_sandbox / "export/out.txt"), "written on the IO thread");
    // The message must hand the source back closed, as it received it. It can therefore be sent a
    // second time below.
    EXPECT_FALSE(source->IsOpen());

    // Archive entries are read only.
    Ptr<IO::WriteStream> intoArchive = Message<IO::WriteStream>("data:a.xml");
    intoArchive->SetStream(source);
    EXPECT_FALSE(SendWait(intoArchive)->GetResult());
}

TEST_F(IoInterfaceTest, FileMessagesReportTheIoServersAnswer) {
    EXPECT_TRUE(SendWait(Message<IO::CreateDirectory>("export:a/b/c"))->GetResult());
    EXPECT_TRUE(Platform::FileSystem::DirectoryExists((_sandbox / "export/a/b/c").c_str()));
    EXPECT_TRUE(SendWait(Message<IO::DeleteDirectory>("export:a/b/c"))->GetResult());
    // The directory is already gone, so the same request now reports false.
    EXPECT_FALSE(SendWait(Message<IO::DeleteDirectory>("export:a/b/c"))->GetResult());

    Ptr<IO::CopyFile> copy = IO::CopyFile::Create();
    copy->SetFromURI(URI("data:a.xml"));  // out of the archive
    copy->SetToURI(URI("export:a/copy.xml"));
    EXPECT_TRUE(SendWait(copy)->GetResult());
    EXPECT_EQ(TestSupport::ReadFile(_sandbox / "export/a/copy.xml"), "archived a");
    EXPECT_TRUE(SendWait(Message<IO::DeleteFile>("export:a/copy.xml"))->GetResult());
    EXPECT_FALSE(SendWait(Message<IO::DeleteFile>("export:a/copy.xml"))->GetResult());

    // The file on disk is texts.zip, but it is mounted by its name without the extension.
    ASSERT_TRUE(IoTest::WriteZip(_sandbox / "export/texts.zip", {{"texts/en.xml", "english"}}));
    EXPECT_TRUE(SendWait(Message<IO::MountArchive>("export:texts"))->GetResult());
    EXPECT_TRUE(_server->IsArchiveMounted(URI("export:texts")));  // one file system for both threads
    EXPECT_FALSE(SendWait(Message<IO::MountArchive>("export:missing"))->GetResult());
}

TEST_F(IoInterfaceTest, CancelledAndForeignMessagesNeverBecomeHandled) {
    // The first message holds the IO thread inside its read.
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    const Ptr<IO::ReadStream> taken = ReadMessage("gate://host/file", stream);
    _io->Send(taken);
    // Waits until the IO thread is inside the gated read. Without this, the Cancel below could
    // still find the message in the queue and take it out.
    ASSERT_TRUE(IoTest::GateStream::Entered().WaitTimeout(kWaitMs));

    const Ptr<IO::ReadStream> queued = ReadMessage("export:loose.txt", IO::MemoryStream::Create());
    // A plain message that is none of the IO messages. The IO thread has to pass over it without
    // marking it handled and without stopping.
    const Ptr<Messaging::Message> foreign = Messaging::Message::Create();
    _io->Send(queued);
    _io->Send(foreign);
    _io->Cancel(queued);
    _io->Cancel(taken);  // too late: the thread has it
    IoTest::GateStream::Released().Signal();
    EXPECT_TRUE(_io->WaitTimeout(taken, kWaitMs));
    // Cancelling a message the thread has already taken does not interrupt it; it completes with
    // its normal result.
    EXPECT_TRUE(taken->GetResult());

    // Messages are carried out in queue order: once a later one is handled,
    // the cancelled and the foreign one would have been too.
    const Ptr<IO::ReadStream> later = SendWait(ReadMessage("export:loose.txt", IO::MemoryStream::Create()));
    EXPECT_TRUE(later->GetResult());
    EXPECT_FALSE(queued->Handled());
    EXPECT_FALSE(foreign->Handled());
}

} // namespace
