// The crews of the sample siege machines, from the data as the game loads it: their places lie
// round the machine, paired across its axis, row behind row, each crew soldier holds one, and a
// crewed machine sent along a route ends its march there.
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "defs/DefFormacion.h"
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
    // Loads and fires a projectile: it moves only loaded, and shoots from an attack formation.
    bool dispara;
    // Its places name its crew's unit type (the ladder's bearers); the others name crew roles.
    bool puestosTipados;
};

// Each machine kind of the sample data with the places its crew formation gives.
constexpr TMaquina kMaquinas[] = {
    {"CATAPULTA_ROMANA", "DOTACION_CATAPULTA", 4, true, false},
    {"ESCORPION_EGIPCIO", "DOTACION_ESCORPION", 5, true, false},
    {"TORRE_ASALTO_ROMANA", "DOTACION_TORRE", 5, false, false},
    {"ARIETE", "DOTACION_ARIETE", 6, false, false},
    {"ESCALA_ROMANA", "DOTACION_ESCALA", 4, false, true},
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

    // The point the march's length straight ahead of the troop.
    static TVector2D Adelante(const CTropa& tropa) {
        return CrearVector2D(tropa.DarPosicion2D().x + kMarcha, tropa.DarPosicion2D().z);
    }

    // Whether the troop's machine gets to the point and the troop is idle again.
    bool Llega(int32_t id, const TVector2D& destino) {
        return AvanzarHasta(kTicksMarcha, [&] {
            const CTropa* viva = BuscarTropaPorId(id);
            const CUnidad* maquina = viva ? viva->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
            return maquina && viva->DarControl().DarEstado() == ESTADO_QUIETO &&
                   DistanciaPlano2(maquina->DarPosicion2D(), destino) < kLlegada2;
        });
    }

    CTropa* BuscarTropaPorId(int32_t id) {
        CEnte* ente = mundo.DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoTropa() : nullptr;
    }

    // Makes the machines side by side, 5 cells apart, and checks each one made.
    template <class FComprobar>
    void ComprobarCadaMaquina(FComprobar comprobar) {
        float x = 10.0f;
        for (const TMaquina& m : kMaquinas) {
            SCOPED_TRACE(m.tipo);
            const CTropa* tropa = Crear(m, x, 20.0f);
            x += 5.0f;
            ASSERT_NE(tropa, nullptr);
            comprobar(m, *tropa);
        }
    }
};

// The places of a machine's crew stand square to the machine's heading: every place off the axis
// has its mirror on the other side at the same distance ahead, and the rows follow one another
// from front to back.
TEST_F(DotacionesMuestraTest, TheCrewPlacesMirrorAcrossTheMachineRowBehindRow) {
    ComprobarCadaMaquina([](const TMaquina& m, const CTropa& tropa) {
        std::vector<TRelativo> puestos;
        float anterior = std::numeric_limits<float>::max();
        for (int32_t f = 0; f < tropa.DarNumFilas(); f++) {
            const int32_t columnas = tropa.DarFila(f)->DarNumPosiciones();
            float suma = 0.0f;
            for (int32_t c = 0; c < columnas; c++) {
                puestos.push_back(Relativo(tropa, f, c));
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
    });
}

// Every crew soldier stands in a place of its own. A place named for a crew role ("cargar_izq"),
// which no unit type has, goes to the next free soldier: such crews all stood on the machine's own
// spot. A place that names its soldier's unit type (the ladder's bearers) makes the soldier crew,
// which defends its machine; a crew role does not.
TEST_F(DotacionesMuestraTest, EveryCrewSoldierHoldsAPlaceOfItsOwn) {
    ComprobarCadaMaquina([](const TMaquina& m, const CTropa& tropa) {
        std::set<std::pair<int, int>> ocupados;
        int tripulantes = 0;
        for (auto* nodo = tropa.DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CUnidad* unidad = nodo->elemento;
            if (unidad->EsMaquina()) {
                continue;
            }
            tripulantes++;
            EXPECT_GE(unidad->DarFila(), 0) << "a crew soldier holds no place";
            EXPECT_TRUE(ocupados.insert({unidad->DarFila(), unidad->DarColumna()}).second)
                << "two crew soldiers hold one place";
            EXPECT_EQ((unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) != 0, m.puestosTipados);
        }
        EXPECT_EQ(tripulantes, m.puestos);
    });
}

// A crewed machine sent a few cells ahead gets there and its troop is idle again: a crew whose
// rows stood side by side never caught up with its machine, so the march never ended; a machine
// that shoots, sent before it had loaded, lost the march to the load it waited for.
TEST_F(DotacionesMuestraTest, ACrewedMachineEndsItsMarch) {
    float z = 20.0f;
    for (const TMaquina& m : kMaquinas) {
        SCOPED_TRACE(m.tipo);
        // Each on a track of its own, clear of the others.
        CTropa* tropa = Crear(m, 8.0f, z);
        z += 4.0f;
        ASSERT_NE(tropa, nullptr);
        const TVector2D destino = Adelante(*tropa);
        tropa->DarControl().EncolarOrden(CControlTropa::Registro(OT_MOVER, destino, -1));
        EXPECT_TRUE(Llega(tropa->DarHandle(), destino)) << "the march never ended at its point";
    }
}

// A machine that shoots stands loaded in its attack formation, which cannot march; the player's
// move takes the troop's standard formation for the march and the machine gets there.
TEST_F(DotacionesMuestraTest, ALoadedMachineMarchesInItsStandardFormation) {
    float z = 20.0f;
    for (const TMaquina& m : kMaquinas) {
        if (!m.dispara) {
            continue;
        }
        SCOPED_TRACE(m.tipo);
        CTropa* tropa = Crear(m, 8.0f, z);
        z += 4.0f;
        ASSERT_NE(tropa, nullptr);
        const int32_t id = tropa->DarHandle();
        ASSERT_TRUE(AvanzarHasta(kTicksMarcha, [&] {
            const CTropa* viva = BuscarTropaPorId(id);
            return viva && viva->MaquinaLista() && viva->DarControl().DarEstado() == ESTADO_QUIETO;
        })) << "the machine never loaded";
        ASSERT_NE(tropa->DarFormacion(), nullptr);
        ASSERT_EQ(tropa->DarFormacion()->flags & FLAG_MOVIBLE, 0u)
            << "loaded out of its attack formation";
        const TVector2D destino = Adelante(*tropa);
        ASSERT_TRUE(tropa->Mover(destino, OPCION_FORMACION_ESTANDAR, -1));
        EXPECT_TRUE(Llega(id, destino)) << "the march never ended at its point";
    }
}

}  // namespace
