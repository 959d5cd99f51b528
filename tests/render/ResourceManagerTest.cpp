/*
 * Tests how the resource manager hands out counted handles, and how the shared resource server
 * beneath it keeps one object per id. A request passes through the attached mapper, which obtains
 * the shared resource and loads it, either at once or through the IO thread. In the second case
 * the load stays pending until Prepare settles the handle, so tests call Prepare repeatedly before
 * they look at the result. Discarding a handle's last client, or closing the manager, gives its
 * hold on the shared resource back.
 */
#include "render/ResourceManager.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "io/ReadStream.h"
#include "render/ManagedResource.h"
#include "render/ManagedTexture.h"
#include "render/ResourceBase.h"
#include "render/SharedResourceServer.h"
#include "render/SimpleResourceMapper.h"
#include "support/ClassRegistration.h"
#include "support/ReportRecorder.h"

namespace {

using Resources::ManagedResource;
using Resources::Resource;
using Resources::ResourceManager;
using Resources::SharedResourceServer;
using Resources::SimpleResourceMapper;
using RenderTest::TextLoader;

TEST(SharedResourceServerTest, OneObjectPerIdWithUseCountsAndTheFirstCreatesClass) {
    Ptr<SharedResourceServer> server = SharedResourceServer::Create();
    EXPECT_EQ(SharedResourceServer::Instance(), server.Get());
    Ptr<TextLoader> first = TextLoader::Create();
    Ptr<Resource> a = server->CreateSharedResource("tex:a.jpg", Base::ResourceBase::RTTI, first);
    EXPECT_EQ(a->GetState(), Resource::Initial);  // nothing loads here
    Ptr<TextLoader> second = TextLoader::Create();
    // The id alone decides here: a different class still yields the first object, and the second
    // loader is never attached to it.
    Ptr<Resource> again = server->CreateSharedResource("tex:a.jpg", Resource::RTTI, second);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->IsInstanceOf(Base::ResourceBase::RTTI));
    EXPECT_EQ(a->GetUseCount(), 2);
    EXPECT_EQ(a->GetLoader(), first);
    EXPECT_FALSE(second->GetResource().IsValid());

    // Set by hand so that the reset can be observed. The first release lowers the use count from 2
    // to 1 and changes nothing else; the second removes the id, returns the state to Initial and
    // detaches the loader.
    a->SetState(Resource::Loaded);
    server->UnregisterSharedResource(a);
    EXPECT_TRUE(server->HasSharedResource("tex:a.jpg"));
    EXPECT_EQ(a->GetState(), Resource::Loaded);
    server->UnregisterSharedResource("tex:a.jpg");  // by id, the same as by object
    EXPECT_FALSE(server->HasSharedResource("tex:a.jpg"));
    EXPECT_EQ(a->GetState(), Resource::Initial);
    EXPECT_FALSE(a->GetLoader().IsValid());
    EXPECT_FALSE(first->GetResource().IsValid());
    // The old object is still held by this test, so its address cannot be reused and a different
    // pointer proves that a new one was made.
    EXPECT_NE(server->CreateSharedResource("tex:a.jpg", Resource::RTTI), a);
    EXPECT_FALSE(server->HasSharedResource("TEX:a.jpg"));  // ids are case-sensitive
    server->UnregisterSharedResource("tex:a.jpg");
}

// The manager over a mapper of plain resources read by the test loader.
class ResourceManagerTest : public RenderTest::IoEnvironment {
protected:
    // The IO interface must be open before the manager, and the mapper has its classes set before
    // it is attached.
    void SetUp() override {
        IoEnvironment::SetUp();
        _mapper->SetResourceClass(Resource::RTTI);
        _mapper->SetResourceLoaderClass(TextLoader::RTTI);
        _mapper->SetManagedResourceClass(Resources::ManagedTexture::RTTI);
        // Naming an id does not by itself give handles a placeholder; they stay empty while
        // loading until a test calls SetPlaceholderResource.
        _mapper->SetPlaceholderResourceId("tex:system/placeholder.dds");
        _manager->Open();
        _manager->AttachMapper(_mapper);
    }
    void TearDown() override {
        // The manager goes first, while the IO interface that its loads use is still open. One
        // test has already closed it by then, so a second Close has to be tolerated.
        _manager->Close();
        IoEnvironment::TearDown();
    }
    // Prepares frames until the handle is no longer waiting for its load.
    bool PrepareUntilSettled() {
        // The read finishes on another thread, but the handle is settled in Prepare, so each poll
        // has to call it. The result is false if the wait runs out.
        return TestSupport::WaitFor([&] {
            _manager->Prepare();
            return _mapper->GetNumPendingResources() == 0;
        });
    }

    TestSupport::ReportRecorder _reports;
    // Declared before the manager and the mapper, so it is created before them and destroyed after
    // them.
    Ptr<SharedResourceServer> _shared = SharedResourceServer::Create();
    Ptr<ResourceManager> _manager = ResourceManager::Create();
    Ptr<SimpleResourceMapper> _mapper = SimpleResourceMapper::Create();
};

TEST_F(ResourceManagerTest, TwoClientsShareAHandleUntilTheLastDiscard) {
    Put("two.txt", "two");
    Ptr<ManagedResource> first = _manager->CreateManagedResource(Resource::RTTI, "root:two.txt");
    // The handle's class comes from the mapper, not from the resource class in the request.
    EXPECT_TRUE(first->IsInstanceOf(Resources::ManagedTexture::RTTI));
    EXPECT_FALSE(first->GetResource().IsValid());  // loading through the IO thread
    EXPECT_EQ(first->GetState(), Resource::Failed);  // a handle without a resource
    Ptr<ManagedResource> second = _manager->CreateManagedResource(Base::ResourceBase::RTTI, "root:two.txt");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetClientCount(), 2);
    ASSERT_TRUE(PrepareUntilSettled());
    // Kept beyond the handle's life, so that its state can still be checked after the last
    // discard.
    Ptr<Resource> resource = first->GetResource();
    ASSERT_TRUE(resource.IsValid());
    EXPECT_EQ(first->GetState(), Resource::Loaded);
    EXPECT_EQ(resource.Cast<Resource>()->GetLoader().Cast<TextLoader>()->text, "two");

    // With a client left, the handle keeps its resource and a line is printed saying that the
    // count is not 0 yet. The next discard drops the handle and the shared entry, and unloads the
    // resource.
    _manager->DiscardManagedResource(first);
    EXPECT_EQ(first->GetClientCount(), 1);
    EXPECT_EQ(first->GetResource(), resource);
    EXPECT_NE(_reports.Printed().find("client count for <root:two.txt> not 0"), std::string::npos);
    _manager->DiscardManagedResource(first);
    EXPECT_FALSE(first->GetResource().IsValid());
    EXPECT_FALSE(_manager->HasManagedResource("root:two.txt"));
    EXPECT_FALSE(_shared->HasSharedResource("root:two.txt"));
    EXPECT_EQ(resource->GetState(), Resource::Initial);
}

TEST_F(ResourceManagerTest, DiscardWhilePendingWithdrawsTheRead) {
    Put("late.txt", "late");
    Ptr<ManagedResource> blocker = _manager->CreateManagedResource(Resource::RTTI, "hold:z");
    // The IO thread is now known to be stuck inside this Read, so the next request must stay
    // queued. Without the wait, the file could be read before the discard.
    ASSERT_TRUE(RenderTest::HoldStream::Entered().WaitTimeout(10000));
    Ptr<ManagedResource> handle = _manager->CreateManagedResource(Resource::RTTI, "root:late.txt");
    EXPECT_EQ(_mapper->GetNumPendingResources(), 2);
    // Asking for the same id again is a way to reach the pending resource and its loader. It adds
    // a use, which is given back at once so that the discard below is still the last release.
    Ptr<Resource> resource = _shared->CreateSharedResource("root:late.txt", Resource::RTTI);
    Ptr<TextLoader> loader = resource->GetLoader().Cast<TextLoader>();
    _shared->UnregisterSharedResource(resource);
    // Held here because the read has to be inspected after the discard has cancelled its loader.
    Ptr<IO::ReadStream> read = loader->GetPendingRead();
    _manager->DiscardManagedResource(handle);
    EXPECT_EQ(_mapper->GetNumPendingResources(), 1);
    EXPECT_EQ(loader->GetState(), Resource::Cancelled);
    EXPECT_EQ(resource->GetState(), Resource::Initial);
    // Lets the IO thread go on; the blocking load then completes normally, which shows that
    // withdrawing one read leaves the other alone.
    RenderTest::HoldStream::Released().Signal();
    ASSERT_TRUE(PrepareUntilSettled());
    EXPECT_EQ(blocker->GetState(), Resource::Loaded);
    EXPECT_FALSE(read->Handled());
}

// A synchronous failure stays the handle's resource; an asynchronous one
// takes the mapper's placeholder when it has one, else leaves none.
TEST_F(ResourceManagerTest, FailedLoadsAndThePlaceholder) {
    _mapper->SetAsyncEnabled(false);
    // Each case uses an id of its own, since a repeated one would return the existing handle
    // without a new load.
    Ptr<ManagedResource> sync = _manager->CreateManagedResource(Resource::RTTI, "root:missing1.txt");
    ASSERT_TRUE(sync->GetResource().IsValid());
    EXPECT_EQ(sync->GetState(), Resource::Failed);

    _mapper->SetAsyncEnabled(true);
    Ptr<ManagedResource> none = _manager->CreateManagedResource(Resource::RTTI, "root:missing2.txt");
    ASSERT_TRUE(PrepareUntilSettled());
    EXPECT_FALSE(none->GetResource().IsValid());

    Ptr<Resource> placeholder = Resource::Create();
    // Marked as loaded because a handle reports the state of the resource it holds: after the
    // failed load, the handle reads Loaded through its placeholder.
    placeholder->SetState(Resource::Loaded);
    _mapper->SetPlaceholderResource(placeholder);
    Ptr<ManagedResource> withPlaceholder = _manager->CreateManagedResource(Resource::RTTI, "root:missing3.txt");
    EXPECT_EQ(withPlaceholder->GetResource(), placeholder);  // until loaded
    EXPECT_EQ(withPlaceholder->GetPlaceholder(), placeholder);
    ASSERT_TRUE(PrepareUntilSettled());
    EXPECT_EQ(withPlaceholder->GetResourcePointer(), placeholder);
    EXPECT_EQ(withPlaceholder->GetState(), Resource::Loaded);
    // The placeholder hides the failure from the handle's users, so the printed report is what
    // still tells of it.
    EXPECT_EQ(_reports.Printed().find("Failed to load resource 'root:missing3.txt'!\n") != std::string::npos, true);
}

// A resource that someone else created and loaded under the id is taken
// over without a load; Close discards every handle once.
TEST_F(ResourceManagerTest, TakesOverALoadedSharedResourceAndCloseDiscardsEachHandleOnce) {
    Ptr<Resource> made = _shared->CreateSharedResource("current_level_texture", Resource::RTTI);
    made->SetState(Resource::Loaded);
    Ptr<ManagedResource> taken = _manager->CreateManagedResource(Resource::RTTI, "current_level_texture");
    EXPECT_EQ(taken->GetResource(), made);
    // One use belongs to this test as the creator and one to the handle.
    EXPECT_EQ(made->GetUseCount(), 2);
    // Repeated requests add clients to the handle but no uses to the resource. The handle now has
    // three clients, yet Close must give back a single use, taking the count from 2 to 1.
    _manager->CreateManagedResource(Resource::RTTI, "current_level_texture");
    _manager->CreateManagedResource(Resource::RTTI, "current_level_texture");

    // A synchronous load is complete when the handle is returned, so no Prepare is needed.
    _mapper->SetAsyncEnabled(false);
    Put("one.txt", "one");
    Ptr<ManagedResource> one = _manager->CreateManagedResource(Resource::RTTI, "root:one.txt");
    EXPECT_EQ(one->GetState(), Resource::Loaded);

    _manager->Close();
    EXPECT_FALSE(_manager->IsOpen());
    EXPECT_FALSE(_mapper->IsAttachedToServer());
    EXPECT_EQ(made->GetUseCount(), 1);  // the creator's own hold stays
    EXPECT_FALSE(taken->GetResource().IsValid());
    EXPECT_FALSE(_shared->HasSharedResource("root:one.txt"));
    // Close drops handles whatever their client count, without the line that an early discard
    // prints.
    EXPECT_EQ(_reports.Printed().find("not 0"), std::string::npos);
    // Gives back the creator's hold, the last one left.
    _shared->UnregisterSharedResource(made);
}

// The base class can be created, but these operations end the process unless a derived mapper
// replaces them. The expected text is a regular expression, hence the escaped parentheses.
TEST(ResourceMapperDeathTest, BaseOperationsAreFatal) {
    EXPECT_EXIT({ Ptr<Resources::ResourceMapper>(Resources::ResourceMapper::Create())->OnPrepare(); },
                testing::ExitedWithCode(3), "ResourceMapper::OnPrepare\\(\\) called!");
    EXPECT_EXIT({ Ptr<Resources::ResourceMapper>(Resources::ResourceMapper::Create())->GetResourceType(); },
                testing::ExitedWithCode(3), "ResourceMapper::GetResourceType\\(\\) called!");
}

TEST(ResourceManagerClassesTest, RegisteredUnderTheirNamesCodesAndParents) {
    const TestSupport::RegisteredClass cases[] = {
        {"Resources::SharedResourceServer", "SRSV", "Core::RefCounted"},
        {"Resources::ResourceManager", "RMGR", "Core::RefCounted"},
        {"Resources::ManagedResource", "MGRS", "Core::RefCounted"},
        {"Resources::ManagedTexture", "MGTX", "Resources::ManagedResource"},
        {"Resources::ResourceMapper", "RSMP", "Core::RefCounted"},
        {"Resources::SimpleResourceMapper", "SRSM", "Resources::ResourceMapper"},
    };
    for (const TestSupport::RegisteredClass& c : cases) {
        TestSupport::ExpectRegistered(c);
    }
    // A handle made directly, without the manager, starts with no clients; the manager's requests
    // are what raise the count.
    Ptr<ManagedResource> managed = ManagedResource::Create();
    EXPECT_FALSE(managed->GetKeep());
    EXPECT_EQ(managed->GetLastUseTime(), 0.0);
    EXPECT_EQ(managed->GetClientCount(), 0);
}

} // namespace
