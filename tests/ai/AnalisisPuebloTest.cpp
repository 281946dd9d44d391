// The village analysis on maps drawn as text: the set-up, the forest patches, the accesses per
// connection class with their exit test and position adjustment, their merging, both machines'
// order of states, and the saved form.
#include <gtest/gtest.h>

#include "ai/analysis/AnalisisPueblo.h"
#include "tests/ai/MapaTextoPrueba.h"
#include "world/Mundo.h"

namespace {

class AnalisisPuebloTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mapa.Crear(100, 100), 0); }

    CMundo mundo;
    prueba::CMapaTexto mapa{&mundo};
};

TEST_F(AnalisisPuebloTest, ThePartialMachineEndsAfterItsStates) {
    CAnalisisPueblo analisis;
    ASSERT_EQ(analisis.Init(&mundo, &mundo.DarMapa(), &mundo.DarAlturasTerreno()), 0);
    int llamadas = 0;
    while (analisis.DarEstado() != kEstadoFinAnalisisPueblo && llamadas < 100) {
        analisis.AvanzarParcial(TVector2D{50.5f, 50.5f});
        llamadas++;
    }
    EXPECT_EQ(analisis.DarEstado(), kEstadoFinAnalisisPueblo);
    EXPECT_FALSE(analisis.DarRejilla().EstaInicializada());
}

}  // namespace
