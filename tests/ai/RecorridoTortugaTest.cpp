// The content tour's testudo: over the sample mission, a troop of the pharaoh's guard that the
// Gauls' computer player commands among the ford's watch forms the testudo when Roman archers
// on the west bank shoot at it, at the same tick and with the same world in two runs.
#include <cstdint>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/RegistroGrupos.h"
#include "defs/DefFormacion.h"
#include "orders/Aleatorio.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Ticks for the archers to open fire and the fire to outlast the change's cool-down, several
// times over: the bound only stops a troop that never forms.
constexpr int kTicksMaximos = 3000;

bool EnTortuga(const CTropa* tropa) {
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    return formacion && (formacion->flags & FLAG_TORTUGA) != 0;
}

class RecorridoTortuga : public PruebaMisionMuestra {
protected:
    RecorridoTortuga() : PruebaMisionMuestra("recorrido_tortuga", true) {}

    // The fixture's start is the game's, so each run loads its own world below.
    void SetUp() override { ASSERT_TRUE(raiz.Lista()); }
    void TearDown() override {}

    // Loads the mission into the world and starts it with the guard among the Gauls' watch: the
    // script hands the group's troops to the computer player at the start, so the guard joins
    // before it. The guard stands on the watch's round south of the ford, the archers face it
    // across the river. Answers the guard's id, -1 on failure.
    int32_t Preparar(CMundo* m, CModoJuegoPrueba* modoJuego) {
        // A game seeds the generator before it loads its mission.
        (void)PonerSemillaAleatorio(1);
        m->PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        if (m->CargarMision("Misiones\\Romanos\\Romanos01.MSS", modoJuego) != 0) {
            return -1;
        }
        m->CrearMapasVisibilidad(true, m->DarCivilizaciones().DarNumElementos());
        CTropa* guardia = m->CrearTropa(m->BuscarObjetoPorNombre("Barbaros"), 3.14f,
                                        CrearVector3(35.0f, 0.0f, 26.0f), 16,
                                        "INFANTERIA_PESADA", "GUARDIA_FARAON_DEFAULT", false);
        CTropa* arqueros = m->CrearTropa(m->BuscarObjetoPorNombre("Romanos"), 0.0f,
                                         CrearVector3(20.0f, 0.0f, 24.0f), 12, "SAGITARIO",
                                         "SAGITARIO_DEFAULT", false);
        if (!guardia || !arqueros || !m->DarDatosIA() ||
            !EsTropaInfanteriaPesada(guardia, nullptr)) {
            return -1;
        }
        m->DarDatosIA()->DarRegistroGrupos().PonerTropaEnGrupo(guardia, "Vigias");
        if (m->Iniciar() != 0 || !arqueros->OrdenAtacar(guardia, 0, 0)) {
            return -1;
        }
        return guardia->DarHandle();
    }

    // Steps the world until the guard stands in a testudo; the tick it formed, -1 when it died
    // or never formed within the bound.
    static int32_t HastaTortuga(CMundo* m, int32_t idGuardia) {
        for (int tick = 0; tick < kTicksMaximos; tick++) {
            CEnte* ente = m->DarTablaEntes().BuscarHandle(idGuardia);
            CTropa* guardia = ente ? ente->ComoTropa() : nullptr;
            if (!guardia) {
                return -1;
            }
            if (EnTortuga(guardia)) {
                return m->DarTicks();
            }
            m->Actualizar();
        }
        return -1;
    }

    CModoJuegoPrueba modoSegundo;
};

TEST_F(RecorridoTortuga, HeavyInfantryUnderArrowsFormsTheTestudoAlikeInTwoRuns) {
    const int32_t idPrimera = Preparar(&mundo, &modo);
    ASSERT_NE(idPrimera, -1);
    const int32_t tickPrimera = HastaTortuga(&mundo, idPrimera);
    ASSERT_NE(tickPrimera, -1) << "the guard never formed the testudo";
    // The world block as its save writes it, the same bytes on every peer of a game.
    const uint64_t sumaPrimera = suma_mundo::Suma(mundo);
    mundo.Cerrar();

    CMundo segundo;
    const int32_t idSegunda = Preparar(&segundo, &modoSegundo);
    ASSERT_EQ(idSegunda, idPrimera);
    EXPECT_EQ(HastaTortuga(&segundo, idSegunda), tickPrimera);
    EXPECT_EQ(suma_mundo::Suma(segundo), sumaPrimera);
    segundo.Cerrar();
}

}  // namespace
