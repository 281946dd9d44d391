#pragma once
// Tests of the containers run on the program's manager with its cell queue, as in the game.
// Containers must be locals of the test body, so they are gone before the manager ends.
#include <gtest/gtest.h>

#include "base/GestorMemoria.h"

class ConGestorMemoria : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DarGestorMemoria().Init(true), 0); }
    void TearDown() override { DarGestorMemoria().End(); }
};
