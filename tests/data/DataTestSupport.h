#pragma once

#include "data/LevelItemData.h"
#include "engine/core/Content.h"
#include "engine/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace Orbvale::Testing {

// Points the process's store at a scratch folder (once per process) and empties it, so each
// test starts as on a freshly installed game.
void UseEmptyStore();

// A content folder holding one text resource.
class ContentWithText {
public:
    ContentWithText(std::string_view resourcePath, std::string_view text);
    const Engine::Content& Get() const { return content; }

private:
    Engine::Testing::TemporaryFolder folder;
    Engine::Content content;
};

// Every test starts with an empty store.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { UseEmptyStore(); }
};

// "3|Rush|Level3|Track3|0|1"-style catalogue lines for levels 1 … count.
std::string CatalogueText(int count);

}  // namespace Orbvale::Testing
