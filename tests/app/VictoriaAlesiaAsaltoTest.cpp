// The siege of Alesia's kept winning game, replayed by the game mode as the replay menu asks for
// it: on the way the relief strikes the assault tower; as it comes at the lines the archers meet
// it in concentrated fire, and once it is broken the second cohort closes into the testudo and
// marches on the gate. The plan is tests/world/PlanAlesia.h; the fixture is remade by
// tests/app/VictoriaMisionTest.cpp.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "defs/DefFormacion.h"
#include "movement/Proyectil.h"
#include "tests/app/JuegoModo.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/TrazaTipos.h"

namespace partida_prueba {
namespace {

const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Romanos02.sec";
constexpr const char* kMision = "Misiones\\Romanos\\Romanos02.MSS";
// Far more steps than the game takes: the bound only stops one that is never won.
constexpr int kPasosMaximos = 15 * 60 * 10;
// The second cohort walks this far in the testudo at least: it marches in it, not only forms it.
constexpr float kAndadoEnTortuga = 5.0f;
// Arrows the archers loose in concentrated fire at least.
constexpr size_t kFlechasConcentradas = 8;

bool ConFlag(const CTropa* tropa, uint32_t flag) {
    return tropa && tropa->DarFormacion() && (tropa->DarFormacion()->flags & flag) != 0;
}

// Adds the arrows of the troop in the air now.
void AnotarFlechas(CMundo& mundo, int32_t idTropa, std::set<int32_t>* flechas) {
    for (auto* nodo = mundo.DarProyectilesVolando().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CProyectil* flecha = mundo.DarIndiceProyectiles().Buscar(nodo->elemento);
        if (flecha && flecha->DarIdTropa() == idTropa) {
            flechas->insert(flecha->DarId());
        }
    }
}

class VictoriaAlesiaAsaltoTest : public GrabadorTest {
protected:
    void SetUp() override {
        GrabadorTest::SetUp();
        std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s", kMision);
    }
};

// The game is won; the relief struck the tower (the shipped games' trace sees its soldiers hit),
// the archers loosed their arrows in the concentrated formation and the cohort walked in the
// testudo.
TEST_F(VictoriaAlesiaAsaltoTest, TheKeptGameShowsTheConcentratedFireAndTheTestudoOnTheWay) {
    ASSERT_TRUE(fs::exists(kFixture));
    fs::copy_file(kFixture, Ruta("Savegame", "Victoria.sec"), fs::copy_options::overwrite_existing);
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    modo.PonerPeticion(PETICION_SECUENCIA, "Savegame\\Victoria", 0);
    modo.Actualizar(0);
    ASSERT_TRUE(modo.DarGrabadorReproductor()->EstaReproduciendo());
    traza_tipos::CTrazaTipos traza("Romanos02");
    float enTortuga = 0.0f;  // what the second cohort walked in the testudo
    TVector2D donde{};
    std::set<int32_t> flechas;  // the arrows the archers loosed in concentrated fire
    int32_t visto = -1;
    for (int paso = 0; !modo.MisionTerminada() && paso < kPasosMaximos; paso++) {
        modo.Actualizar(0);
        CMundo& mundo = *modo.DarMundo();
        if (mundo.DarTicks() == visto) {
            continue;
        }
        visto = mundo.DarTicks();
        traza.Mirar(mundo);
        if (const CTropa* cohorte = TropaDe(modo, "Romanos", "SegundaCohorte")) {
            const TVector2D ahora = cohorte->DarCentroUnidades();
            if (ConFlag(cohorte, FLAG_TORTUGA)) {
                enTortuga += std::hypot(ahora.x - donde.x, ahora.z - donde.z);
            }
            donde = ahora;
        }
        const CTropa* arqueros = TropaDe(modo, "Romanos", "Sagitarios");
        if (ConFlag(arqueros, FLAG_FUEGO_CONCENTRADO)) {
            AnotarFlechas(mundo, arqueros->DarHandle(), &flechas);
        }
    }
    EXPECT_TRUE(modo.MisionTerminada()) << "no end after " << kPasosMaximos << " steps";
    EXPECT_TRUE(modo.DarVictoria());
    EXPECT_TRUE(traza.Actuo("Base TORRE_ASALTO")) << "nothing struck the assault tower";
    EXPECT_GE(enTortuga, kAndadoEnTortuga) << "the second cohort never marched in the testudo";
    EXPECT_GE(flechas.size(), kFlechasConcentradas)
        << "the archers shot too little in concentrated fire";
}

}  // namespace
}  // namespace partida_prueba
