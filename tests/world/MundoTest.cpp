// The world's tracked handles.
#include <vector>

#include <gtest/gtest.h>

#include "world/Mundo.h"

namespace {

std::vector<int32_t> Handles(CMundo& mundo) {
    std::vector<int32_t> v;
    for (auto* nodo = mundo.DarHandlesSeguidos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        v.push_back(nodo->elemento);
    }
    return v;
}

TEST(MundoTest, QuitarHandleTakesTheFirstOccurrenceOnly) {
    CMundo mundo;
    for (int32_t handle : {4, 9, 4, 2}) {
        mundo.DarHandlesSeguidos().Anyadir(handle);
    }
    EXPECT_TRUE(mundo.QuitarHandle(4));
    EXPECT_EQ(Handles(mundo), (std::vector<int32_t>{9, 4, 2}));
    EXPECT_FALSE(mundo.QuitarHandle(7));
    EXPECT_EQ(Handles(mundo), (std::vector<int32_t>{9, 4, 2}));
    EXPECT_TRUE(mundo.QuitarHandle(4));
    EXPECT_TRUE(mundo.QuitarHandle(9));
    EXPECT_TRUE(mundo.QuitarHandle(2));
    EXPECT_FALSE(mundo.QuitarHandle(2));
}

}  // namespace
