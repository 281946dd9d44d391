// The bearers of a Roman assault ladder in the sample mission are its crew: each holds a place
// of the ladder's formation kept for its unit type, as the ladder's defence against attackers
// needs, whether the ladder is the mission's own or one raised in the camp.
#include <cstring>

#include <gtest/gtest.h>

#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

class EscalaLejanaTest : public PruebaMisionMuestra {
protected:
    EscalaLejanaTest() : PruebaMisionMuestra("escala_lejana", true) {}

    // Living soldiers of the troop that hold no crew place.
    static int SinPuestoDeDotacion(const CTropa* tropa) {
        int sueltos = 0;
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarVida() > 0 &&
                (nodo->elemento->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) == 0) {
                sueltos++;
            }
        }
        return sueltos;
    }
};

TEST_F(EscalaLejanaTest, EveryBearerOfALadderHoldsACrewPlace) {
    CCivilizacion* roma = mundo.BuscarObjetoPorNombre("Romanos");
    ASSERT_NE(roma, nullptr);
    const CTropa* propia = BuscarTropa("Romanos", "Escala");
    ASSERT_NE(propia, nullptr);
    const CTropa* enCampamento = mundo.CrearTropa(roma, 0.0f, CrearVector3(16.0f, 0.0f, 24.0f),
                                                  1, "ESCALA_ROMANA", "DOTACION_ESCALA", true);
    ASSERT_NE(enCampamento, nullptr);
    for (const CTropa* escala : {propia, enCampamento}) {
        EXPECT_EQ(escala->DarUnidades().DarNumElementos(), 5);
        EXPECT_EQ(SinPuestoDeDotacion(escala), 0) << "a bearer is not the ladder's crew";
    }
}

}  // namespace
