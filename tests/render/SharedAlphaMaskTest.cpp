#include "render/SharedAlphaMask.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Direct3D9::SharedAlphaMask;
namespace Gfx = Platform::Gfx;

constexpr std::chrono::milliseconds kNow{0};

std::shared_ptr<Gfx::GrayImage> Samples(const std::vector<uint8_t>& values) {
    auto image = std::make_shared<Gfx::GrayImage>();
    image->width = static_cast<uint32_t>(values.size());
    image->height = 1;
    image->samples = values;
    return image;
}

// A colour texture and its gray copy announce the mask of one file: the
// later one is found while it is announced, the earlier one again once the
// later is withdrawn.
TEST(SharedAlphaMaskTest, TheLatestAnnouncementOfAPathIsFoundUntilItIsWithdrawn) {
    const std::string path = "file:///shared-alpha-mask-test/atlas.png";
    std::shared_ptr<SharedAlphaMask> colour = SharedAlphaMask::Announce(path);
    std::shared_ptr<SharedAlphaMask> gray = SharedAlphaMask::Announce(path);
    EXPECT_EQ(SharedAlphaMask::Find(path), gray);
    gray->Withdraw();
    EXPECT_EQ(SharedAlphaMask::Find(path), colour);
    EXPECT_TRUE(gray->IsFinished()) << "a withdrawn decode ends, without samples";
    EXPECT_EQ(gray->Await(kNow), nullptr);
    colour = nullptr;  // a load that lets go without withdrawing
    EXPECT_EQ(SharedAlphaMask::Find(path), nullptr);
    EXPECT_EQ(SharedAlphaMask::Find("file:///shared-alpha-mask-test/other.png"), nullptr);
}

// The samples are shared as decoded, the texture's alpha (a click mask
// reads them its own way), held for whoever asks until the second
// ReleaseFinished after the decode, then kept only by those who took them.
TEST(SharedAlphaMaskTest, SamplesAreTheDecodeAndHeldUntilTheSecondReleaseAfterTheDecode) {
    std::shared_ptr<SharedAlphaMask> untaken = SharedAlphaMask::Announce("file:///shared-alpha-mask-test/untaken.png");
    std::shared_ptr<SharedAlphaMask> taken = SharedAlphaMask::Announce("file:///shared-alpha-mask-test/taken.png");
    std::shared_ptr<SharedAlphaMask> late = SharedAlphaMask::Announce("file:///shared-alpha-mask-test/late.png");
    untaken->Finish(Samples({0, 1, 128, 255}));
    taken->Finish(Samples({7, 0}));
    SharedAlphaMask::ReleaseFinished();
    late->Finish(Samples({0, 3}));

    const std::shared_ptr<const Gfx::GrayImage> kept = taken->Await(kNow);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->samples, (std::vector<uint8_t>{7, 0}));
    ASSERT_NE(untaken->Await(kNow), nullptr);
    EXPECT_EQ(untaken->Await(kNow)->samples, (std::vector<uint8_t>{0, 1, 128, 255}));

    SharedAlphaMask::ReleaseFinished();
    EXPECT_EQ(untaken->Await(kNow), nullptr);
    EXPECT_EQ(taken->Await(kNow), kept);
    EXPECT_NE(late->Await(kNow), nullptr) << "finished after the first release";
    SharedAlphaMask::ReleaseFinished();
    EXPECT_EQ(late->Await(kNow), nullptr);
    for (const std::shared_ptr<SharedAlphaMask>& mask : {untaken, taken, late}) {
        mask->Withdraw();
    }
}

} // namespace
