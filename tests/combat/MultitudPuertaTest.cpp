// A crowd of Roman foot at the sample fort's closed gate, from the data as the game loads it:
// some troops batter the gate, the others are sent into the yard. While the gate stands no
// soldier of theirs stands in a blocked or wall cell or inside the fort.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/MapaLogico.h"
#include "movement/MovimientoUnidad.h"
#include "structures/Estructura.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Far beyond the time the crowd takes to bring the gate down; the bound stops a crowd that never
// does.
constexpr int kTicksMaximos = 6000;
constexpr int kSoldados = 12;
// Cells a soldier on the ground may not stand on.
constexpr uint32_t kCasillaVedada = FLAG_NOPASABLE | FLAG_MURALLA_IMPASABLE;

class MultitudPuertaTest : public PruebaMisionMuestra {
protected:
    MultitudPuertaTest() : PruebaMisionMuestra("multitud_puerta", true) {}

    // Where a soldier of the crowd stands that it may not while the gate stands; empty when none.
    std::string Intruso(const CTropa* tropa) {
        const CMapaLogico& mapa = mundo.DarMapa();
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CUnidad* unidad = nodo->elemento;
            const CMovimientoUnidad* movimiento = unidad->DarMovimiento();
            // Crew goes where its machine does; the walkway and ladders are wall ground.
            if (unidad->DarVida() <= 0 || (unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) != 0 ||
                unidad->EstaEnMuralla() || (movimiento && movimiento->EstaEscalando())) {
                continue;
            }
            const TVector2D p = unidad->DarPosicion2D();
            const uint32_t palabra =
                mapa.DarPalabra(static_cast<int>(p.x), static_cast<int>(p.z), false);
            if ((palabra & kCasillaVedada) != 0 || mapa.DarFortalezaEnPunto(p)) {
                return "soldier " + std::to_string(unidad->DarHandle()) + " at " +
                       std::to_string(p.x) + ", " + std::to_string(p.z);
            }
        }
        return {};
    }
};

TEST_F(MultitudPuertaTest, NoSoldierOfACrowdGetsIntoTheWallsOrTheYardWhileTheGateStands) {
    // No garrison to sally: the crowd only presses on the gate.
    CCivilizacion* galos = mundo.BuscarObjetoPorNombre("Barbaros");
    ASSERT_NE(galos, nullptr);
    while (galos->DarTropas().DarCabeza()) {
        mundo.DestruirTropa(galos->DarTropas().DarCabeza()->elemento);
    }
    const CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento("PuertaCastro");
    CEstructura* puerta = nodo && nodo->elemento ? nodo->elemento->ComoEstructura() : nullptr;
    ASSERT_NE(puerta, nullptr);
    CCivilizacion* roma = mundo.BuscarObjetoPorNombre("Romanos");
    std::vector<int32_t> ids;
    struct TMiembro {
        const char* tipo;
        const char* formacion;
        float x, z;
        bool ataca;  // batters the gate; else sent to the middle of the yard
    };
    const TMiembro multitud[] = {
        {"LEGIONARIO", "LEGIONARIO_DEFAULT", 33.0f, 37.0f, true},
        {"LEGIONARIO", "LEGIONARIO_DEFAULT", 33.0f, 40.0f, false},
        {"VELITE", "VELITE_DISPERSA", 33.0f, 43.0f, true},
        {"LEGIONARIO", "LEGIONARIO_DEFAULT", 33.0f, 46.0f, false},
        {"VELITE", "VELITE_DISPERSA", 33.0f, 49.0f, true},
        {"LEGIONARIO", "LEGIONARIO_DEFAULT", 29.0f, 37.0f, false},
    };
    for (const TMiembro& miembro : multitud) {
        CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(miembro.x, 0.0f, miembro.z),
                                         kSoldados, miembro.tipo, miembro.formacion, true);
        ASSERT_NE(tropa, nullptr);
        ids.push_back(tropa->DarHandle());
        tropa->DarControl().EncolarOrden(
            miembro.ataca ? CControlTropa::Registro(OT_ATACAR, TVector2D{}, puerta->DarHandle())
                          : CControlTropa::Registro(OT_MOVER, CrearVector2D(50.0f, 43.0f), -1));
    }
    std::string intruso;
    const bool caida = AvanzarHasta(kTicksMaximos, [&] {
        if (puerta->DarVida() <= 0) {
            return true;
        }
        for (const int32_t id : ids) {
            CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
            const CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
            intruso = tropa ? Intruso(tropa) : std::string();
            if (!intruso.empty()) {
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(intruso.empty()) << intruso << " while the gate stands";
    EXPECT_TRUE(caida) << "the crowd never brought the gate down";
}

}  // namespace
