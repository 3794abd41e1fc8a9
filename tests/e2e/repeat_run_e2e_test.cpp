// A game played twice in one process (as the tests and benchmarks play them, with a reset of the
// loop between) answers the same as the first time, frame by frame: the random numbers start
// from the same seed and customers are numbered from one again. Only object ids ("#slot.gen")
// differ, because a reset never hands out a freed slot's old generation again.
#include <regex>
#include <string>
#include <vector>

#include "shop_fixture.h"

namespace {

std::string WithoutObjectIds(const std::string& answer) {
    static const std::regex id("\"#[0-9]+\\.[0-9]+\"");
    return std::regex_replace(answer, id, "\"#id\"");
}

}  // namespace

class RepeatRunE2E : public ShopE2E {
protected:
    // A minute and a half of the station with the shop open: cars arrive and queue, customers come,
    // pick and wait, each answer taken every two seconds.
    std::vector<std::string> Play() {
        OpenShop({{"cola", 10}, {"chips", 10}}, true);
        std::vector<std::string> answers;
        for (int i = 0; i < 45; ++i) {
            Cmd("seconds 2");
            answers.push_back(WithoutObjectIds(Raw("state")));
            answers.push_back(WithoutObjectIds(Raw("shop")));
        }
        return answers;
    }
};

TEST_F(RepeatRunE2E, ASecondGameInTheSameProcessAnswersAsTheFirst) {
    const std::vector<std::string> first = Play();
    TearDown();
    SetUp();
    const std::vector<std::string> second = Play();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "answer " << i << " differs";
    // The run is not idle: customers came and were named.
    EXPECT_NE(std::string::npos, first.back().find("\"customers\":[{")) << first.back();
}
