// The crews of the sample siege machines, from the data as the game loads it: their places lie
// beside and behind the machine, paired across its axis, row behind row, and a crewed machine
// sent along a route ends its march there.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "movement/FilaFormacion.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

struct TMaquina {
    const char* tipo;
    const char* formacion;
    int puestos;
    // Pushed or carried along by its crew; the others are moved only by hand.
    bool marcha;
};

// Each machine kind of the sample data with the places its crew formation gives.
constexpr TMaquina kMaquinas[] = {
    {"CATAPULTA_ROMANA", "DOTACION_CATAPULTA", 4, false},
    {"ESCORPION_EGIPCIO", "DOTACION_ESCORPION", 5, false},
    {"TORRE_ASALTO_ROMANA", "DOTACION_TORRE", 5, true},
    {"ARIETE", "DOTACION_ARIETE", 6, true},
};

// Two places mirror each other within this, in cells.
constexpr float kTolerancia = 0.01f;
// A place this close to the machine's axis stands on it.
constexpr float kEnEje = 0.05f;
// Far beyond what the slowest machine takes for the march; the bound only stops one that never
// ends it.
constexpr int kTicksMarcha = 4000;
// The march's length, in cells, straight ahead of the machine.
constexpr float kMarcha = 6.0f;
// The machine counts as at the end of its march within this (squared).
constexpr float kLlegada2 = 1.0f;

// A place relative to its machine: how far ahead and how far aside.
struct TRelativo {
    float delante = 0.0f;
    float lado = 0.0f;
};

class DotacionesMuestraTest : public PruebaMisionMuestra {
protected:
    DotacionesMuestraTest() : PruebaMisionMuestra("dotaciones_muestra") {}

    CTropa* Crear(const TMaquina& m, float x, float z) {
        return mundo.CrearTropa(mundo.BuscarObjetoPorNombre("Romanos"), 0.0f,
                                CrearVector3(x, 0.0f, z), 1, m.tipo, m.formacion, true);
    }

    // The place of that row and column in its machine's frame.
    static TRelativo Relativo(const CTropa& tropa, int32_t fila, int32_t columna) {
        const TVector2D puesto = tropa.DarPosicionFormacion(fila, columna, false);
        const TVector2D origen = tropa.DarPosicion2D();
        const float dx = puesto.x - origen.x;
        const float dz = puesto.z - origen.z;
        const float c = std::cos(-tropa.DarAngulo());
        const float s = std::sin(-tropa.DarAngulo());
        return {dx * c - dz * s, dz * c + dx * s};
    }

    CTropa* BuscarTropaPorId(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoTropa() : nullptr;
    }
};

// The places of a machine's crew stand square to the machine's heading: every place off the axis
// has its mirror on the other side at the same distance ahead, and the rows follow one another
// from front to back.
TEST_F(DotacionesMuestraTest, TheCrewPlacesMirrorAcrossTheMachineRowBehindRow) {
    float x = 10.0f;
    for (const TMaquina& m : kMaquinas) {
        SCOPED_TRACE(m.tipo);
        const CTropa* tropa = Crear(m, x, 20.0f);
        x += 5.0f;
        ASSERT_NE(tropa, nullptr);
        std::vector<TRelativo> puestos;
        float anterior = std::numeric_limits<float>::max();
        for (int32_t f = 0; f < tropa->DarNumFilas(); f++) {
            const int32_t columnas = tropa->DarFila(f)->DarNumPosiciones();
            float suma = 0.0f;
            for (int32_t c = 0; c < columnas; c++) {
                puestos.push_back(Relativo(*tropa, f, c));
                suma += puestos.back().delante;
            }
            const float medio = columnas > 0 ? suma / static_cast<float>(columnas) : anterior;
            EXPECT_LT(medio, anterior - kTolerancia) << "row " << f << " is not behind the last";
            anterior = medio;
        }
        EXPECT_EQ(static_cast<int>(puestos.size()), m.puestos);
        for (const TRelativo& p : puestos) {
            if (std::fabs(p.lado) < kEnEje) {
                continue;
            }
            bool pareja = false;
            for (const TRelativo& q : puestos) {
                pareja = pareja || (std::fabs(q.delante - p.delante) < kTolerancia &&
                                    std::fabs(q.lado + p.lado) < kTolerancia);
            }
            EXPECT_TRUE(pareja) << "the place " << p.delante << " ahead, " << p.lado
                                << " aside has no mirror across the machine";
        }
    }
}

// A crewed machine sent a few cells ahead gets there and its troop is idle again: a crew whose
// rows stood side by side never caught up with its machine, so the march never ended.
TEST_F(DotacionesMuestraTest, ACrewedMachineEndsItsMarch) {
    float z = 20.0f;
    for (const TMaquina& m : kMaquinas) {
        if (!m.marcha) {
            continue;
        }
        SCOPED_TRACE(m.tipo);
        // Each on a track of its own, clear of the others.
        CTropa* tropa = Crear(m, 8.0f, z);
        z += 4.0f;
        ASSERT_NE(tropa, nullptr);
        const int32_t id = tropa->DarHandle();
        const TVector2D destino =
            CrearVector2D(tropa->DarPosicion2D().x + kMarcha, tropa->DarPosicion2D().z);
        tropa->DarControl().EncolarOrden(CControlTropa::Registro(OT_MOVER, destino, -1));
        const bool llego = AvanzarHasta(kTicksMarcha, [&] {
            const CTropa* viva = BuscarTropaPorId(id);
            const CUnidad* maquina = viva ? viva->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
            return maquina && viva->DarControl().DarEstado() == ESTADO_QUIETO &&
                   DistanciaPlano2(maquina->DarPosicion2D(), destino) < kLlegada2;
        });
        EXPECT_TRUE(llego) << "the march never ended at its point";
    }
}

}  // namespace
