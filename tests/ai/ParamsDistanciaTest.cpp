// The combat distance parameters: a set starts from its 22 defaults, in their stored order.
#include <cstring>

#include <gtest/gtest.h>

#include "ai/analysis/ParamsDistancia.h"

namespace {

constexpr int kNumParams = 22;
static_assert(sizeof(TParamsDistancia) == kNumParams * sizeof(float));

TEST(ParamsDistanciaTest, InitPutsBackTheDefaultsInOrder) {
    const float defectos[kNumParams] = {0.5f, 1.0f, 0.5f, 1.0f, 1.0f, 0.5f,  1000.0f, 1.5f,
                                        20.0f, 30.0f, 3.0f, 1.0f, 1.0f, 5.0f, 1.0f,  1.0f,
                                        0.5f, 2.0f, 1.0f, 2.0f, 2.0f, 100.0f};
    TParamsDistancia params;
    std::memset(&params, 0x7F, sizeof params);
    params.Init();
    float leidos[kNumParams];
    std::memcpy(leidos, &params, sizeof leidos);
    for (int i = 0; i < kNumParams; i++) {
        EXPECT_EQ(leidos[i], defectos[i]) << "field " << i;
    }
    // The least planting distance is kept squared: 10 cells.
    EXPECT_EQ(params.distMinPlant2, 100.0f);
    EXPECT_EQ(params.factorDanyo, 1.0f);
    EXPECT_EQ(params.bonifSeguirAtacando, 2.0f);
}

}  // namespace
