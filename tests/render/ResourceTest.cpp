/*
 * Checks how a resource and its loader move through their load states, at once or by way of the IO
 * thread. Each loading test puts a file in the test environment, builds a resource with a text
 * loader and compares the states of both after Load, Unload or SetLoader. Asynchronous cases first
 * send a read that blocks the IO thread, so that a second read stays in the queue for as long as
 * the test needs. The blocker must be released before the test waits for a result. The remaining
 * tests cover class registration and the base loaders.
 */
#include "render/Resource.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "io/ReadStream.h"
#include "render/ResourceBase.h"
#include "render/ResourceLoader.h"
#include "render/ResourceSaver.h"
#include "support/ClassRegistration.h"
#include "support/ReportRecorder.h"

namespace {

using Resources::Resource;
using RenderTest::TextLoader;

class ResourceTest : public RenderTest::IoEnvironment {
protected:
    // Hands the new loader back through the last parameter, so that a test can look at its text,
    // set-up count and pending read. Nothing is loaded here: the id, the loader and the
    // asynchronous switch are all in place before the test calls Load.
    Ptr<Resource> Make(const char* id, bool async, Ptr<TextLoader>& loader) {
        Ptr<Resource> resource = Resource::Create();
        resource->SetResourceId(id);
        loader = TextLoader::Create();
        resource->SetLoader(loader);
        resource->SetAsyncEnabled(async);
        return resource;
    }
    TestSupport::ReportRecorder _reports;
};

TEST(ResourceClassesTest, RegisteredUnderTheirNamesCodesAndParents) {
    // Each row holds the class name, its four-character code and the name of the parent class.
    const TestSupport::RegisteredClass cases[] = {
        {"Resources::Resource", "RSRC", "Core::RefCounted"},
        {"Base::ResourceBase", "RSBS", "Resources::Resource"},
        {"Resources::ResourceLoader", "RSLD", "Core::RefCounted"},
        {"Resources::StreamResourceLoader", "SRLD", "Resources::ResourceLoader"},
        {"Resources::ResourceSaver", "RSSV", "Core::RefCounted"},
    };
    for (const TestSupport::RegisteredClass& c : cases) {
        TestSupport::ExpectRegistered(c);
    }
    Ptr<Base::ResourceBase> base = Base::ResourceBase::Create();
    EXPECT_EQ(base->GetState(), Resource::Initial);
    EXPECT_EQ(base->GetUsage(), 0u);
    EXPECT_FALSE(base->IsAsyncEnabled());
}

TEST_F(ResourceTest, SynchronousLoadAndMissingFileEitherWay) {
    Put("a.txt", "alpha");
    Ptr<TextLoader> loader;
    Ptr<Resource> resource = Make("root:a.txt", false, loader);
    // The result of Load is already final here, so the text can be compared without waiting.
    EXPECT_EQ(resource->Load(), Resource::Loaded);
    EXPECT_EQ(loader->text, "alpha");
    EXPECT_EQ(loader->GetState(), Resource::Loaded);

    // A missing file fails synchronously at once, and asynchronously once the
    // read is handled; both print the whole id.
    const std::string longName = "root:" + std::string(600, 'm') + ".txt";
    // The id has 5 + 600 + 4 = 609 characters, and a new resource and loader are made for each
    // mode.
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        // Clearing makes the count of one report below belong to this round alone.
        _reports.Clear();
        Ptr<TextLoader> missingLoader;
        Ptr<Resource> missing = Make(longName.c_str(), async, missingLoader);
        EXPECT_EQ(async ? LoadUntilDone(missing) : missing->Load(), Resource::Failed);
        // The synchronous way still calls the loader's set-up once for a missing file, while the
        // asynchronous way fails without calling it.
        EXPECT_EQ(missingLoader->setups, async ? 0 : 1);
        EXPECT_EQ(_reports.GetReports().size(), 1u);
        EXPECT_EQ(_reports.GetReports()[0].kind, Core::ReportKind::Print);
        // The 30 characters compared end just after "root:", so this checks the start of the
        // message and of the id.
        EXPECT_EQ(_reports.GetReports()[0].text.substr(0, 30), "Failed to load resource 'root:");
        missing->SetLoader(nullptr);
    }
    resource->Unload();
    EXPECT_EQ(resource->GetState(), Resource::Initial);
    EXPECT_EQ(loader->GetState(), Resource::Loaded);  // no loader call for a loaded resource
    resource->SetLoader(nullptr);
}

TEST_F(ResourceTest, AsynchronousLoadStaysPendingUntilTheReadIsHandled) {
    Put("b.txt", "bravo");
    Ptr<TextLoader> held;
    Ptr<Resource> blocker = Make("hold:x", true, held);
    ASSERT_EQ(blocker->Load(), Resource::Pending);
    // Waiting until the hold stream has been entered proves that the IO thread is busy before the
    // next read is sent. Without it the states below would depend on thread timing.
    ASSERT_TRUE(RenderTest::HoldStream::Entered().WaitTimeout(10000));

    Ptr<TextLoader> loader;
    Ptr<Resource> resource = Make("root:b.txt", true, loader);
    EXPECT_EQ(resource->Load(), Resource::Pending);
    EXPECT_EQ(resource->Load(), Resource::Pending);  // the IO thread is held
    Ptr<IO::ReadStream> read = loader->GetPendingRead();
    ASSERT_TRUE(read.IsValid());
    // The loader's set-up must not run while the read is pending.
    EXPECT_EQ(loader->setups, 0);

    // The release has to come before LoadUntilDone, since the held thread can't handle the read
    // that the call waits for.
    RenderTest::HoldStream::Released().Signal();
    EXPECT_EQ(LoadUntilDone(resource), Resource::Loaded);
    EXPECT_EQ(loader->text, "bravo");
    // Once the load is done the loader no longer holds its read.
    EXPECT_FALSE(loader->GetPendingRead().IsValid());
    EXPECT_EQ(LoadUntilDone(blocker), Resource::Loaded);
    EXPECT_EQ(held->text, "hhhh");
    resource->SetLoader(nullptr);
    blocker->SetLoader(nullptr);
}

// Unloading or detaching a pending resource withdraws its read from the IO
// thread's queue; a later Load sends a new one.
TEST_F(ResourceTest, UnloadAndLoaderReplacementWithdrawThePendingRead) {
    Put("c.txt", "charlie");
    Ptr<TextLoader> held;
    Ptr<Resource> blocker = Make("hold:y", true, held);
    ASSERT_EQ(blocker->Load(), Resource::Pending);
    ASSERT_TRUE(RenderTest::HoldStream::Entered().WaitTimeout(10000));

    Ptr<TextLoader> loader;
    Ptr<Resource> unloaded = Make("root:c.txt", true, loader);
    ASSERT_EQ(unloaded->Load(), Resource::Pending);
    // Taken before Unload, because the loader lets go of its pending read there. This pointer lets
    // the test ask at the end whether the read was ever handled.
    Ptr<IO::ReadStream> withdrawn = loader->GetPendingRead();
    unloaded->Unload();
    EXPECT_EQ(unloaded->GetState(), Resource::Initial);
    // Unloading a pending resource reaches the loader and cancels it, unlike unloading a loaded
    // one, which leaves the loader's state alone.
    EXPECT_EQ(loader->GetState(), Resource::Cancelled);
    EXPECT_FALSE(loader->GetPendingRead().IsValid());

    Ptr<TextLoader> oldLoader;
    Ptr<Resource> replaced = Make("root:c.txt", true, oldLoader);
    ASSERT_EQ(replaced->Load(), Resource::Pending);
    Ptr<IO::ReadStream> detached = oldLoader->GetPendingRead();
    Ptr<TextLoader> newLoader = TextLoader::Create();
    // Replacing the loader cancels the old one and clears its link to the resource, then links the
    // new one. No Load follows, so the new loader sends no read in this test.
    replaced->SetLoader(newLoader);
    EXPECT_EQ(oldLoader->GetState(), Resource::Cancelled);
    EXPECT_FALSE(oldLoader->GetResource().IsValid());
    EXPECT_EQ(newLoader->GetResource(), replaced);

    RenderTest::HoldStream::Released().Signal();
    EXPECT_EQ(LoadUntilDone(blocker), Resource::Loaded);
    EXPECT_EQ(LoadUntilDone(unloaded), Resource::Loaded);  // a new read
    EXPECT_EQ(loader->text, "charlie");
    // Asked only after the later read of the same file has finished. By then the IO thread has run
    // past the withdrawn reads, so an unhandled one was really taken out of the queue and is not
    // just late.
    EXPECT_FALSE(withdrawn->Handled());
    EXPECT_FALSE(detached->Handled());
    for (const Ptr<Resource>& r : {blocker, unloaded, replaced}) {
        r->SetLoader(nullptr);
    }
}

TEST(ResourceBaseLoaderTest, BaseLoaderAnswersAtOnceAndKeepsItsState) {
    Ptr<Resource> resource = Resource::Create();
    resource->SetResourceId("tex:any.jpg");
    Ptr<Resources::ResourceLoader> loader = Resources::ResourceLoader::Create();
    resource->SetLoader(loader);
    EXPECT_FALSE(loader->CanLoadAsync());
    // The base loader does no loading, so Load returns with the resource still in its first state.
    EXPECT_EQ(resource->Load(), Resource::Initial);
    EXPECT_EQ(loader->GetResource(), resource);
    // The detach has to come before the attach: in the other order, setting the same loader twice
    // would clear the link that was just made.
    resource->SetLoader(loader);  // detached and attached again
    EXPECT_EQ(loader->GetResource(), resource);
    resource->SetLoader(nullptr);
    EXPECT_FALSE(loader->GetResource().IsValid());
    EXPECT_TRUE(Ptr<Resources::StreamResourceLoader>(Resources::StreamResourceLoader::Create())->CanLoadAsync());
}

TEST(ResourceBaseLoaderDeathTest, StreamLoaderWithoutItsOwnSetUpIsFatal) {
    // The statement runs in a child process, so the fatal exit doesn't end the test run. The
    // expected text is a regular expression, hence the escaped parentheses.
    EXPECT_EXIT(
        {
            Ptr<Resources::StreamResourceLoader> loader = Resources::StreamResourceLoader::Create();
            loader->SetupResourceFromStream(nullptr);
        },
        testing::ExitedWithCode(3), "Pure virtual method called: StreamResourceLoader::SetupResourceFromStream\\(\\)!");
}

} // namespace
