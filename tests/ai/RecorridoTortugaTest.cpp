// The content tour's testudo: in the sample mission as it is shipped, the Egyptian shields the
// Gauls' computer player keeps on the east bank form the testudo when the player's archers are
// sent to shoot at them across the river, at the same tick and with the same world in two runs.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "defs/DefFormacion.h"
#include "orders/Aleatorio.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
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

    // Loads the mission into the world as a game does, starts it and sends the player's archers
    // at the shields: the player's one order. Answers the shields' id, -1 on failure.
    int32_t Preparar(CMundo* m, CModoJuegoPrueba* modoJuego) {
        // A game seeds the generator before it loads its mission.
        (void)PonerSemillaAleatorio(1);
        m->PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        if (m->CargarMision("Misiones\\Romanos\\Romanos01.MSS", modoJuego) != 0) {
            return -1;
        }
        m->CrearMapasVisibilidad(true, m->DarCivilizaciones().DarNumElementos());
        if (m->Iniciar() != 0) {
            return -1;
        }
        CTropa* guardia = Tropa(m, "Barbaros", "EscudosEgipcios");
        CTropa* arqueros = Tropa(m, "Romanos", "Sagitarios");
        if (!guardia || !arqueros || !EsTropaInfanteriaPesada(guardia, nullptr) ||
            !arqueros->OrdenAtacar(guardia, 0, 0)) {
            return -1;
        }
        return guardia->DarHandle();
    }

    // The troop of that name in the side of that name; null when either is missing.
    static CTropa* Tropa(CMundo* m, const char* civilizacion, const char* nombre) {
        CCivilizacion* civ = m->BuscarObjetoPorNombre(civilizacion);
        for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            // A familiar's troop has no name.
            const char* suyo = nodo->elemento->DarNombre();
            if (suyo && std::strcmp(suyo, nombre) == 0) {
                return nodo->elemento;
            }
        }
        return nullptr;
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
