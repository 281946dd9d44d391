// Escorts on the sample map beyond what its shipped games show, with the escorted machine and
// its free guard placed by the test over the first mission, escorted by the Gauls' computer player
// drawing on the Egyptian troop types: a crewed scorpion sets off with its guard, a cart sent off
// late or from off its road still has every guard keep its slot. The shipped games' own escort,
// the Egyptian campaign's first mission as the game loads it, is played in
// MisionCarroEgipcioTest.cpp: its true pikemen and archers march beside the cart to the gate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "ai/groups/ColocacionEscolta.h"
#include "ai/groups/Escolta.h"
#include "ai/groups/GrupoEscolta.h"
#include "ai/groups/PasoSeguidor.h"
#include "ai/groups/SeguidorEscolta.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "base/Geometria.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "orders/Aleatorio.h"
#include "tests/ai/MarchaEscoltaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

using namespace marcha_escolta;

// Ticks for the mission's script to hand the Gauls their strategy: it does so on its first pass.
constexpr int kTicksEstrategia = 50;

class EscoltaMapaMuestra : public PruebaMisionMuestra {
protected:
    EscoltaMapaMuestra() : PruebaMisionMuestra("escolta_mapa", true) {}

    // The fixture's start is the game's, so each run loads its own world below.
    void SetUp() override { ASSERT_TRUE(raiz.Lista()); }
    // The script's handles own the tactics a script makes; here the test does, past its worlds.
    void TearDown() override {
        mundo.Cerrar();
        tacticaPropia.reset();
    }

    // Loads and starts the mission with the escorted machine (by default the cart, drawn by its
    // horses) and its crew at the east end of the reinforcements' road (or at the place given)
    // and two troops of pikemen and two of archers free beside the road's end, then escorts it as
    // a script does and sends it down the road, unless told to leave it standing. Answers the
    // escort tactic, kept in duenya; null on failure.
    CTacticaEscoltar* Preparar(CMundo* m, CModoJuegoPrueba* modoJuego,
                               std::unique_ptr<CTactica>* duenya, const char* tipo = "CARRO",
                               const char* formacion = "DOTACION_CARRO", bool enRuta = true,
                               TVector2D lugar = {58.0f, 30.0f}) {
        // A game seeds the generator before it loads its mission.
        (void)PonerSemillaAleatorio(1);
        m->PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        if (m->CargarMision("Misiones\\Romanos\\Romanos01.MSS", modoJuego) != 0) {
            return nullptr;
        }
        m->CrearMapasVisibilidad(true, m->DarCivilizaciones().DarNumElementos());
        // The player's ladder waits on this road south of the fort, and the first cohort walks to
        // the ford within the guard's archers' reach of the road, who would shoot it; the march
        // is the escort's.
        m->DestruirTropa(BuscarTropa(*m, "Romanos", "Escala"));
        m->DestruirTropa(BuscarTropa(*m, "Romanos", "PrimeraCohorte"));
        CCivilizacion* galos = m->BuscarObjetoPorNombre("Barbaros");
        CTropa* carro = m->CrearTropa(galos, 4.71f, CrearVector3(lugar.x, 0.0f, lugar.z), 3,
                                      tipo, formacion, true);
        if (!carro) {
            return nullptr;
        }
        carro->PonerNombre("CarroVituallas");
        const struct {
            const char* tipo;
            const char* formacion;
            float x, z;
        } escolta[] = {
            {"PIQUERO_EGIPCIO", "PIQUERO_EGIPCIO_DEFAULT", 54.0f, 25.0f},
            {"PIQUERO_EGIPCIO", "PIQUERO_EGIPCIO_DEFAULT", 54.0f, 35.0f},
            {"ARQUERO_NUBIO", "ARQUERO_NUBIO_DEFAULT", 50.0f, 25.0f},
            {"ARQUERO_NUBIO", "ARQUERO_NUBIO_DEFAULT", 50.0f, 35.0f},
        };
        for (const auto& e : escolta) {
            if (!m->CrearTropa(galos, 4.71f, CrearVector3(e.x, 0.0f, e.z), 12, e.tipo,
                               e.formacion, false)) {
                return nullptr;
            }
        }
        if (m->Iniciar() != 0) {
            return nullptr;
        }
        for (int i = 0; i < kTicksEstrategia && !galos->DarEstrategia(); i++) {
            m->Actualizar();
        }
        CEstrategia* estrategia = galos->DarEstrategia();
        CCerebroIA* cerebro = estrategia ? estrategia->DarCerebro() : nullptr;
        CTiposTropa* tipos = m->DarDatosIA() ? m->DarDatosIA()->DarTiposTropa() : nullptr;
        CDefTipoTropa* egipcios = tipos ? tipos->BuscarTipo("TIPO_A", "Egipcios") : nullptr;
        if (!cerebro || !egipcios) {
            return nullptr;
        }
        // The Gauls' own troop types have no pikemen; the Egyptian ones do.
        cerebro->PonerDefTipoTropa(egipcios);
        const auto argumentos = prueba::ValoresScript({"CarroVituallas", "PIQUEROS_Y_ARQUEROS"});
        char error[256] = {};
        duenya->reset(CrearTacticaPorNombre(cerebro, "TacticaEscoltar", argumentos.data(),
                                            int(argumentos.size()), error, sizeof error));
        CTactica* tactica = duenya->get();
        if (!tactica || estrategia->AnyadirTactica(tactica, true) != 0) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        if (enRuta && !EnviarPorRuta(carro)) {
            return nullptr;
        }
        return static_cast<CTacticaEscoltar*>(tactica);
    }

    static bool EnviarPorRuta(CTropa* carro) {
        return carro->DarCerebro()->SeguirRutaPorNombre("RefuerzosCastro", 1, -1.0f, nullptr,
                                                        nullptr, nullptr) == 0;
    }

    std::unique_ptr<CTactica> tacticaPropia;
};

// A crewed war machine waits loaded in its attack formation, which cannot walk; escorted, it still
// sets off with its guard once they stand in place, and walks the road to its end.
TEST_F(EscoltaMapaMuestra, AnEscortedScorpionSetsOffAndWalksTheRoadToItsEnd) {
    CTacticaEscoltar* tactica =
        Preparar(&mundo, &modo, &tacticaPropia, "ESCORPION_EGIPCIO", "DOTACION_ESCORPION");
    ASSERT_NE(tactica, nullptr);
    const TResultado resultado = HastaFinRuta(&mundo, tactica);
    ASSERT_NE(resultado.tick, -1) << "the scorpion never reached the end of the road";
    EXPECT_GE(resultado.recorrido, kRecorridoMinimo);
    EXPECT_EQ(resultado.guardias.size(), 4u) << "its guard followed it";
}

// A world of its own for each case: closed, then its tactic freed, while the world still stands.
struct CasoRetraso {
    ~CasoRetraso() {
        mundo.Cerrar();
        tactica.reset();
    }
    CModoJuegoPrueba modo;
    CMundo mundo;
    std::unique_ptr<CTactica> tactica;
};

// The cart is sent down the road a while after its guard has recruited: however long it stood,
// every guard takes its slot when it sets off and keeps it all along the march. The delays hit
// the guard still forming round the standing cart, and the guard formed and waiting.
TEST_F(EscoltaMapaMuestra, GuardsKeepTheirSlotsWhenTheCartSetsOffLate) {
    // Ticks the cart stands with its recruited guard before its route is given.
    const int retrasos[] = {1, 60, 675};
    for (const int retraso : retrasos) {
        SCOPED_TRACE(testing::Message() << "delay " << retraso);
        CasoRetraso caso;
        CMundo* m = &caso.mundo;
        CTacticaEscoltar* tactica =
            Preparar(m, &caso.modo, &caso.tactica, "CARRO", "DOTACION_CARRO", false);
        ASSERT_NE(tactica, nullptr);
        CEnte* ente = m->DarTablaEntes().BuscarHandle(tactica->DarEscolta()->DarIdEscoltado());
        ASSERT_TRUE(ente && ente->ComoTropa());
        for (int i = 0; i < retraso; i++) {
            m->Actualizar();
        }
        ASSERT_TRUE(EnviarPorRuta(ente->ComoTropa()));
        const TResultado resultado = HastaFinRuta(m, tactica);
        ASSERT_NE(resultado.tick, -1) << "the cart never reached the end of the road";
        ComprobarMarcha(resultado);
    }
}

// Every guard stands idle on the slot it was sent to.
bool GuardiaEnPuesto(const CEscoltaBase& escolta) {
    const CGrupoEscolta& grupo = escolta.DarGrupo();
    if (grupo.DarNumGuardias() == 0 || grupo.HayGuardiaSinColocar()) {
        return false;
    }
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo.DarGuardia(i);
        const CTropa* tropa = grupo.DarTropa(*guardia);
        if (!tropa || !EstaTropaOciosa(*tropa) ||
            DistanciaPlano2(tropa->DarPosicion2D(),
                            CrearVector2D(guardia->destino[0], guardia->destino[1])) >
                kLlegadaGuardia2) {
            return false;
        }
    }
    return true;
}

// A cart standing south of the road, its guard formed round it, is given its route: it walks to
// the road and marches it with every guard on its slot. From the first two places it joins the
// road past the node it enters by, which lies back towards the road's start.
TEST_F(EscoltaMapaMuestra, ACartAwayFromItsRoadWalksToItAndMarchesItWithItsGuard) {
    const TVector2D lugares[] = {{45.0f, 26.0f}, {46.0f, 24.0f}, {48.0f, 25.0f}, {50.0f, 22.0f}};
    for (const auto& lugar : lugares) {
        SCOPED_TRACE(testing::Message() << "cart at " << lugar.x << ", " << lugar.z);
        CasoRetraso caso;
        CMundo* m = &caso.mundo;
        CTacticaEscoltar* tactica = Preparar(m, &caso.modo, &caso.tactica, "CARRO",
                                             "DOTACION_CARRO", false, lugar);
        ASSERT_NE(tactica, nullptr);
        CEnte* ente = m->DarTablaEntes().BuscarHandle(tactica->DarEscolta()->DarIdEscoltado());
        ASSERT_TRUE(ente && ente->ComoTropa());
        for (int i = 0; i < kTicksMaximos && !GuardiaEnPuesto(*tactica->DarEscolta()); i++) {
            m->Actualizar();
        }
        ASSERT_TRUE(GuardiaEnPuesto(*tactica->DarEscolta()));
        ASSERT_TRUE(EnviarPorRuta(ente->ComoTropa()));
        const TResultado resultado = HastaFinRuta(m, tactica);
        ASSERT_NE(resultado.tick, -1) << "the cart never reached the end of the road";
        ComprobarMarcha(resultado);
    }
}

}  // namespace
