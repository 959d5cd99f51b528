#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "foundation/core/CoreServer.h"
#include "foundation/threading/Event.h"
#include "io/IoInterface.h"
#include "io/IoSandbox.h"
#include "io/IoServer.h"
#include "io/SchemeRegistry.h"
#include "io/Stream.h"
#include "render/StreamResourceLoader.h"
#include "support/FileContents.h"
#include "support/WaitFor.h"

namespace RenderTest {

// A stream for the scheme "hold": its Read tells the test it has begun and
// waits until the test lets it go, holding the IO thread inside one message.
class HoldStream : public IO::Stream {
    CORVANE_DECLARE_CLASS(RenderTest::HoldStream);

public:
    static Threading::Event& Entered() {
        static Threading::Event event;
        return event;
    }
    static Threading::Event& Released() {
        static Threading::Event event(true);
        return event;
    }
    bool CanRead() const override { return true; }
    int32_t GetSize() const override { return 4; }
    int32_t Read(void* buffer, int32_t count) override {
        Entered().Signal();
        Released().WaitTimeout(10000);
        const int32_t n = std::min(count, 4);
        std::memset(buffer, 'h', static_cast<size_t>(n));
        return n;
    }

protected:
    ~HoldStream() override = default;
};

// Sets its resource up from any stream that opens, keeping the bytes read.
class TextLoader : public Resources::StreamResourceLoader {
    CORVANE_DECLARE_CLASS(RenderTest::TextLoader);

public:
    std::string text;
    int setups = 0;

    bool SetupResourceFromStream(const Ptr<IO::Stream>& stream) override {
        ++setups;
        stream->SetAccessMode(IO::Stream::ReadAccess);
        if (!stream->Open()) {
            return false;
        }
        text.assign(static_cast<const char*>(stream->Map()), static_cast<size_t>(stream->GetSize()));
        stream->Unmap();
        stream->Close();
        return true;
    }

protected:
    ~TextLoader() override = default;
};

// The application's order: core server, the main thread's IO server, then
// the IO interface, all on a sandbox that is "root:" and "home:".
class IoEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        IO::SchemeRegistry::Instance()->RegisterUriScheme("hold", &HoldStream::RTTI);
        HoldStream::Entered().Reset();
        HoldStream::Released().Reset();
        _io->Open();
    }
    void TearDown() override {
        HoldStream::Released().Signal();
        _io->Close();
    }
    // A file below the sandbox, folders made as needed; returns its path.
    std::string Put(const std::string& relative, const std::string& bytes) {
        std::string folder = relative.substr(0, relative.rfind('/'));
        if (relative.find('/') != std::string::npos) {
            EXPECT_TRUE(_server->CreateDirectory(IO::URI(("root:" + folder).c_str())));
        }
        EXPECT_TRUE(TestSupport::WriteFile(_sandbox / relative, bytes));
        return _sandbox / relative;
    }
    // Loads again, as an owner does once a frame, until the state is no longer Pending.
    static Resources::Resource::State LoadUntilDone(const Ptr<Resources::Resource>& resource) {
        Resources::Resource::State state = resource->Load();
        if (state == Resources::Resource::Pending) {
            EXPECT_TRUE(TestSupport::WaitFor([&] { return (state = resource->Load()) != Resources::Resource::Pending; }));
        }
        return state;
    }

    IoTest::Sandbox _sandbox;
    Ptr<Core::CoreServer> _core = Core::CoreServer::Create();
    Ptr<IO::IoServer> _server = IO::IoServer::Create();
    Ptr<IO::IoInterface> _io = IO::IoInterface::Create();
};

} // namespace RenderTest
