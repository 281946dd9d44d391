// The crews of the siege machines the shipped games field, played as the game mode plays them:
// the siege of Alesia's catapult, assault tower, ram and ladder, and the ford battle's scorpion.
// Their places lie round the machine, paired across its axis, row behind row, each crew soldier
// holds one, and a crewed machine the player sends a few cells off ends its march there.
//
// The machines that shoot stand within reach of an enemy from the start of both games, and a troop
// of the offensive attitude takes on what comes within reach even on the march: the player sets
// each machine's attitude to the defensive one before sending it.
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "movement/FilaFormacion.h"
#include "tests/combat/PartidaMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

struct TMaquina {
    const char* mision;
    const char* tropa;  // its Roman troop's name in that game
    const char* tipo;
    const char* formacion;  // its crew's
    int puestos;
    // Loads and fires a projectile: it moves only loaded, and shoots from an attack formation.
    bool dispara;
    // Its places name its crew's unit type (the ladder's bearers); the others name crew roles.
    bool puestosTipados;
    // Where the player sends it: open ground a few cells off, clear of the other troops' ways.
    TVector2D destino;
};

std::ostream& operator<<(std::ostream& salida, const TMaquina& m) { return salida << m.tropa; }

constexpr const char* kVado = "Misiones\\Batalla\\Vado.MSS";
constexpr const char* kAlesia = "Misiones\\Romanos\\Romanos02.MSS";

// Each machine kind of the shipped games, with the places its crew formation gives.
const TMaquina kMaquinas[] = {
    {kAlesia, "Catapulta", "CATAPULTA_ROMANA", "DOTACION_CATAPULTA", 4, true, false,
     {20.0f, 40.0f}},
    {kVado, "Escorpion", "ESCORPION_EGIPCIO", "DOTACION_ESCORPION", 5, true, false,
     {10.0f, 39.0f}},
    {kAlesia, "TorreAsalto", "TORRE_ASALTO_ROMANA", "DOTACION_TORRE", 5, false, false,
     {28.0f, 20.0f}},
    {kAlesia, "Ariete", "ARIETE", "DOTACION_ARIETE", 6, false, false, {24.0f, 40.0f}},
    {kAlesia, "Escala", "ESCALA_ROMANA", "DOTACION_ESCALA", 4, false, true, {46.5f, 16.0f}},
};

// Two places mirror each other within this, in cells.
constexpr float kTolerancia = 0.01f;
// A place this close to the machine's axis stands on it.
constexpr float kEnEje = 0.05f;
// Far beyond what the slowest machine takes to load or march; the bound only stops one that never
// ends it.
constexpr int kPasosMarcha = 4000;
// The machine counts as at the end of its march within this (squared).
constexpr float kLlegada2 = 1.0f;

// A place relative to its machine: how far ahead and how far aside.
struct TRelativo {
    float delante = 0.0f;
    float lado = 0.0f;
};

class DotacionesMuestraTest : public PartidaMuestra,
                              public ::testing::WithParamInterface<TMaquina> {
protected:
    DotacionesMuestraTest()
        : PartidaMuestra("dotaciones_muestra", GetParam().mision,
                         {"Misiones/Romanos/Romanos02.MSS", "Misiones/Romanos/Romanos02.scr",
                          "Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr"}) {}

    void SetUp() override {
        PartidaMuestra::SetUp();
        const CTropa* tropa = partida.BuscarTropa("Romanos", GetParam().tropa);
        ASSERT_NE(tropa, nullptr) << "the game fields no such troop";
        ASSERT_STREQ(tropa->DarDefUnidad()->tipo, GetParam().tipo);
        id = tropa->DarHandle();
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

    // The player's order that sets the machine's troop to the defensive attitude.
    bool Defensiva() {
        return batalla_muestra::OrdenarTropa(&partida, "Romanos", GetParam().tropa,
                                             [&](TListaSeleccion* s) {
                                                 partida.Gestor().DarOrdenCambioActitud(true, s);
                                             });
    }
    // Whether the troop's machine gets to its destination and the troop is idle again.
    bool Llega() {
        return Jugar(
            [&] {
                const CTropa* viva = TropaPorId(id);
                const CUnidad* maquina = viva ? viva->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
                return maquina && viva->DarControl().DarEstado() == ESTADO_QUIETO &&
                       DistanciaPlano2(maquina->DarPosicion2D(), GetParam().destino) < kLlegada2;
            },
            kPasosMarcha);
    }

    int32_t id = -1;
};

// The places of a machine's crew stand square to the machine's heading: every place off the axis
// has its mirror on the other side at the same distance ahead, and the rows follow one another
// from front to back.
TEST_P(DotacionesMuestraTest, TheCrewPlacesMirrorAcrossTheMachineRowBehindRow) {
    const CTropa& tropa = *TropaPorId(id);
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
    EXPECT_EQ(static_cast<int>(puestos.size()), GetParam().puestos);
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

// Every crew soldier stands in a place of its own. A place named for a crew role ("cargar_izq"),
// which no unit type has, goes to the next free soldier: such crews all stood on the machine's own
// spot. A place that names its soldier's unit type (the ladder's bearers) makes the soldier crew,
// which defends its machine; a crew role does not.
TEST_P(DotacionesMuestraTest, EveryCrewSoldierHoldsAPlaceOfItsOwn) {
    const CTropa& tropa = *TropaPorId(id);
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
        EXPECT_EQ((unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) != 0, GetParam().puestosTipados);
    }
    EXPECT_EQ(tripulantes, GetParam().puestos);
}

// A crewed machine the player sends a few cells off gets there and its troop is idle again: a
// crew whose rows stood side by side never caught up with its machine, so the march never ended;
// a machine that shoots, sent before it had loaded, lost the march to the load it waited for.
TEST_P(DotacionesMuestraTest, ACrewedMachineEndsItsMarch) {
    ASSERT_TRUE(Defensiva());
    ASSERT_TRUE(Mover(GetParam().tropa, GetParam().destino));
    EXPECT_TRUE(Llega()) << "the march never ended at its point";
}

// A machine that shoots stands loaded in its attack formation, which cannot march; the player's
// move takes the troop's standard formation for the march and the machine gets there.
class MaquinaCargadaTest : public DotacionesMuestraTest {};

TEST_P(MaquinaCargadaTest, ALoadedMachineMarchesInItsStandardFormation) {
    ASSERT_TRUE(Defensiva());
    ASSERT_TRUE(Jugar(
        [&] {
            const CTropa* viva = TropaPorId(id);
            return viva && viva->MaquinaLista() && viva->DarControl().DarEstado() == ESTADO_QUIETO;
        },
        kPasosMarcha))
        << "the machine never loaded";
    const CTropa* tropa = TropaPorId(id);
    ASSERT_NE(tropa->DarFormacion(), nullptr);
    ASSERT_EQ(tropa->DarFormacion()->flags & FLAG_MOVIBLE, 0u)
        << "loaded out of its attack formation";
    ASSERT_TRUE(Mover(GetParam().tropa, GetParam().destino));
    EXPECT_TRUE(Llega()) << "the march never ended at its point";
}

std::string NombreMaquina(const ::testing::TestParamInfo<TMaquina>& info) {
    return info.param.tropa;
}

std::vector<TMaquina> MaquinasQueDisparan() {
    std::vector<TMaquina> maquinas;
    for (const TMaquina& m : kMaquinas) {
        if (m.dispara) {
            maquinas.push_back(m);
        }
    }
    return maquinas;
}

INSTANTIATE_TEST_SUITE_P(MaquinasDeLasPartidas, DotacionesMuestraTest,
                         ::testing::ValuesIn(kMaquinas), NombreMaquina);
INSTANTIATE_TEST_SUITE_P(MaquinasDeLasPartidas, MaquinaCargadaTest,
                         ::testing::ValuesIn(MaquinasQueDisparan()), NombreMaquina);

}  // namespace
