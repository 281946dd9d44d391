// Troops of the sample mission, over its generated scenario and the data tree's definitions, walk
// where they are sent: each ordered to a point on its own bank, or across the north bridge, arrives
// there and stands formed.
// Archers are among them: a soldier type that must draw its weapon before it walks would leave
// its troop re-forming on the spot for good, since an archer's body never draws.
#include <string>

#include <gtest/gtest.h>

#include "structures/Puente.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Ticks a march of a few dozen cells takes at the slowest sample formation, several times over.
constexpr int kTicksMaximos = 1500;
// A troop has arrived when its reference point is this close to the destination, and each of
// its soldiers this close to the troop.
constexpr float kLlegada = 0.5f;
constexpr float kSoldadoCerca = 6.0f;
// A soldier stands at its place within this distance.
constexpr float kEnPuesto = 0.5f;

class MarchaMuestraTest : public PruebaMisionMuestra {
protected:
    MarchaMuestraTest() : PruebaMisionMuestra("marcha_muestra") {}

    // Steps the world until the troop stands idle at the point; the ticks it took, or -1 when
    // the bound ran out first.
    int MarcharHasta(CTropa* tropa, const TVector2D& destino) {
        for (int tick = 1; tick <= kTicksMaximos; tick++) {
            mundo.Actualizar();
            const CControlTropa& control = tropa->DarControl();
            if (control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == 0 &&
                tropa->DarPosicion2D().Diferencia(destino).Modulo() <= kLlegada) {
                return tick;
            }
        }
        return -1;
    }

    // Orders the troop to the point and checks that it gets there formed, within the bound.
    void ComprobarMarcha(CTropa* tropa, const TVector2D& destino) {
        const TVector2D salida = tropa->DarPosicion2D();
        ASSERT_TRUE(tropa->Mover(destino, 0, -1));
        EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_MOVER);

        const int ticks = MarcharHasta(tropa, destino);
        ASSERT_GT(ticks, 0) << "still at " << tropa->DarPosicion2D().x << ", "
                            << tropa->DarPosicion2D().z << " from " << salida.x << ", "
                            << salida.z << ", sub-state " << tropa->DarControl().DarSubestado();
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            EXPECT_LE(nodo->elemento->DarPosicion2D().Diferencia(destino).Modulo(), kSoldadoCerca);
        }
    }
};

struct TCasoMarcha {
    const char* tropa;
    float x;
    float z;
};

TEST_F(MarchaMuestraTest, ATroopOrderedToAPointOnItsBankArrivesThereFormed) {
    const TCasoMarcha casos[] = {
        {"Centurion", 6.0f, 8.0f},         // a lone soldier
        {"PrimeraCohorte", 8.0f, 26.0f},  // two long rows, off its start route
        {"Sagitarios", 15.0f, 23.0f},     // archers, seven cells on
    };
    for (const TCasoMarcha& caso : casos) {
        SCOPED_TRACE(caso.tropa);
        CTropa* tropa = BuscarTropa("Romanos", caso.tropa);
        ASSERT_NE(tropa, nullptr);
        ComprobarMarcha(tropa, CrearVector2D(caso.x, caso.z));
    }
    EXPECT_TRUE(escritorio.cajas.empty());
}

// The other peoples' archers, fielded by the Gauls on open ground of their bank out of the
// Romans' sight, walk seven cells as well.
TEST_F(MarchaMuestraTest, ArchersOfTheOtherPeoplesWalkToo) {
    struct TCasoArqueros {
        const char* tipo;
        float x;
    };
    const TCasoArqueros casos[] = {{"ARQUERO_BARBARO", 46.0f}, {"ARQUERO_NUBIO", 52.0f}};
    CCivilizacion* galos = mundo.BuscarObjetoPorNombre("Barbaros");
    ASSERT_NE(galos, nullptr);
    for (const TCasoArqueros& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const std::string formacion = std::string(caso.tipo) + "_DEFAULT";
        CTropa* tropa = mundo.CrearTropa(galos, 0.0f, CrearVector3(caso.x, 0.0f, 14.0f), 10,
                                         caso.tipo, formacion.c_str(), false);
        ASSERT_NE(tropa, nullptr);
        ComprobarMarcha(tropa, CrearVector2D(caso.x, 21.0f));
    }
}

// The legionaries first walk the route their mission gives them, over their bank to the ford (a
// move queued on the way would join that route, not end it); a queued move takes them back.
TEST_F(MarchaMuestraTest, AQueuedMoveOfTheLegionariesArrivesToo) {
    CTropa* tropa = BuscarTropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(tropa, nullptr);
    ASSERT_GT(MarcharHasta(tropa, CrearVector2D(21.0f, 28.0f)), 0) << "the mission's route";
    const TVector2D destino = CrearVector2D(6.0f, 20.0f);
    tropa->DarControl().EncolarOrden(CControlTropa::Registro(OT_MOVER, destino, -1));
    EXPECT_GT(MarcharHasta(tropa, destino), 0);
}

// Archers fielded west of the north bridge cross it to the east bank and turn south off its
// end: while one of them stood on the deck, every place of the troop was pulled across onto it, so
// the soldiers that reached the deck's edge held the others there for good while their troop
// walked on and counted as arrived.
TEST_F(MarchaMuestraTest, ATroopThatCrossesTheBridgeLeavesItsDeckForItsPlaces) {
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    ASSERT_NE(romanos, nullptr);
    CTropa* tropa = mundo.CrearTropa(romanos, 0.0f, CrearVector3(17.0f, 0.0f, 45.0f), 10,
                                     "SAGITARIO", "SAGITARIO_DISPERSA", false);
    ASSERT_NE(tropa, nullptr);
    const CPuente* puente = mundo.DarMapa().DarPuenteEnPunto(CrearVector2D(26.5f, 44.5f));
    ASSERT_NE(puente, nullptr);
    ComprobarMarcha(tropa, CrearVector2D(29.0f, 38.0f));
    int ticks = 0;
    while (!tropa->UnidadesEnPuesto(-1) && ticks < kTicksMaximos) {
        mundo.Actualizar();
        ticks++;
    }
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D punto = nodo->elemento->DarPosicion2D();
        EXPECT_FALSE(puente->ContienePunto(punto)) << punto.x << ", " << punto.z;
        EXPECT_TRUE(tropa->UnidadEnPuesto(nodo->elemento, kEnPuesto)) << punto.x << ", " << punto.z;
    }
}

}  // namespace
