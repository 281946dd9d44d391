// The content tour's escort: over the sample mission, the Gauls' computer player, drawing on the
// Egyptian troop types, escorts a slow troop along the reinforcements' road to the fort with its
// free pikemen recruited for the inner ring and archers outside; a pikeman keeps beside it while
// it marches, alike in two runs.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "ai/groups/Escolta.h"
#include "ai/groups/GrupoEscolta.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "base/Geometria.h"
#include "defs/TiposTropa.h"
#include "orders/Aleatorio.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Ticks for the mission's script to hand the Gauls their strategy: it does so on its first pass.
constexpr int kTicksEstrategia = 50;
// Ticks for the escort to recruit, take its places and march its troop down the road, several
// times over: the bound only stops an escort that never marches.
constexpr int kTicksMaximos = 3000;
// Marching ticks a pikeman must keep beside the escorted troop: most of the road's march.
constexpr int kTicksJunto = 100;
// How near a pikeman's troop stands to the troop it walks beside, in cells: about the inner
// ring's distance.
constexpr float kDistanciaJunto = 4.0f;

struct TResultado {
    int32_t tick = -1;       // the tick a pikeman had marched beside it long enough
    int32_t piqueros = 0;    // pikemen among the escort's guards
    float recorrido = 0.0f;  // how far the escorted troop went meanwhile
};

class RecorridoEscolta : public PruebaMisionMuestra {
protected:
    RecorridoEscolta() : PruebaMisionMuestra("recorrido_escolta", true) {}

    // The fixture's start is the game's, so each run loads its own world below.
    void SetUp() override { ASSERT_TRUE(raiz.Lista()); }
    // The script's handles own the tactics a script makes; here the test does, past its worlds.
    void TearDown() override {
        mundo.Cerrar();
        segundo.Cerrar();
        for (auto& tactica : tacticas) {
            tactica.reset();
        }
    }

    // Loads and starts the mission with the escorted troop (the pharaoh's guard, slow as a cart)
    // at the east end of the reinforcements' road and two troops of pikemen and two of archers
    // free beside it, then escorts it as a script
    // does and sends it down the road. Answers the escort tactic, kept in duenya; null on
    // failure.
    CTacticaEscoltar* Preparar(CMundo* m, CModoJuegoPrueba* modoJuego,
                               std::unique_ptr<CTactica>* duenya) {
        // A game seeds the generator before it loads its mission.
        (void)PonerSemillaAleatorio(1);
        m->PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        if (m->CargarMision("Misiones\\Romanos\\Romanos01.MSS", modoJuego) != 0) {
            return nullptr;
        }
        m->CrearMapasVisibilidad(true, m->DarCivilizaciones().DarNumElementos());
        CCivilizacion* galos = m->BuscarObjetoPorNombre("Barbaros");
        CTropa* carro = m->CrearTropa(galos, 4.71f, CrearVector3(58.0f, 0.0f, 30.0f), 8,
                                      "INFANTERIA_PESADA", "GUARDIA_FARAON_DEFAULT", false);
        if (!carro) {
            return nullptr;
        }
        carro->PonerNombre("CarroVituallas");
        const struct {
            const char* tipo;
            const char* formacion;
            float x, z;
        } escolta[] = {
            {"LANCERO_EGIPCIO", "LANCERO_EGIPCIO_DEFAULT", 54.0f, 25.0f},
            {"LANCERO_EGIPCIO", "LANCERO_EGIPCIO_DEFAULT", 54.0f, 35.0f},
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
        if (carro->DarCerebro()->SeguirRutaPorNombre("RefuerzosCastro", 1, -1.0f, nullptr,
                                                     nullptr, nullptr) != 0) {
            return nullptr;
        }
        return static_cast<CTacticaEscoltar*>(tactica);
    }

    // The escort's pikemen troops, and whether one of them stands within kDistanciaJunto of
    // the point.
    static bool PiqueroJunto(const CGrupoEscolta& grupo, const TVector2D& punto,
                             int32_t* piqueros) {
        bool junto = false;
        *piqueros = 0;
        for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
            const TGuardiaEscolta* guardia = grupo.DarGuardia(i);
            const CTropa* tropa = grupo.DarTropa(*guardia);
            if (guardia->rol != ROL_ESCOLTA_PIQUEROS || !tropa) {
                continue;
            }
            (*piqueros)++;
            junto = junto || DistanciaPlano2(tropa->DarPosicion2D(), punto) <=
                                 kDistanciaJunto * kDistanciaJunto;
        }
        return junto;
    }

    // Steps the world until a pikeman has kept beside the escorted troop for kTicksJunto ticks
    // in a row while it moves (halts at a waypoint break no march).
    static TResultado HastaMarchaJunto(CMundo* m, const CTacticaEscoltar* tactica) {
        TResultado resultado;
        const int32_t idCarro = tactica->DarEscolta()->DarIdEscoltado();
        int junto = 0;
        CEnte* ente = m->DarTablaEntes().BuscarHandle(idCarro);
        TVector2D antes = ente && ente->ComoTropa() ? ente->ComoTropa()->DarPosicion2D()
                                                   : TVector2D{};
        for (int tick = 0; tick < kTicksMaximos; tick++) {
            m->Actualizar();
            ente = m->DarTablaEntes().BuscarHandle(idCarro);
            const CTropa* carro = ente ? ente->ComoTropa() : nullptr;
            if (!carro) {
                return resultado;
            }
            const TVector2D ahora = carro->DarPosicion2D();
            const float paso = std::sqrt(DistanciaPlano2(antes, ahora));
            antes = ahora;
            int32_t piqueros = 0;
            if (!PiqueroJunto(tactica->DarEscolta()->DarGrupo(), ahora, &piqueros)) {
                junto = 0;
                resultado.recorrido = 0.0f;
            } else if (paso > 1e-4f) {
                junto++;
                resultado.recorrido += paso;
            }
            if (junto >= kTicksJunto) {
                resultado.tick = m->DarTicks();
                resultado.piqueros = piqueros;
                return resultado;
            }
        }
        return resultado;
    }

    CModoJuegoPrueba modoSegundo;
    CMundo segundo;
    std::unique_ptr<CTactica> tacticas[2];
};

TEST_F(RecorridoEscolta, PikemenRecruitedMarchBesideTheEscortedTroopAlikeInTwoRuns) {
    CTacticaEscoltar* primera = Preparar(&mundo, &modo, &tacticas[0]);
    ASSERT_NE(primera, nullptr);
    const TResultado resultadoPrimera = HastaMarchaJunto(&mundo, primera);
    ASSERT_NE(resultadoPrimera.tick, -1) << "no pikeman marched beside the escorted troop";
    EXPECT_EQ(resultadoPrimera.piqueros, 2);
    EXPECT_GT(resultadoPrimera.recorrido, 1.0f);
    // The world block as its save writes it, the same bytes on every peer of a game.
    const uint64_t sumaPrimera = suma_mundo::Suma(mundo);
    mundo.Cerrar();

    CTacticaEscoltar* segunda = Preparar(&segundo, &modoSegundo, &tacticas[1]);
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(HastaMarchaJunto(&segundo, segunda).tick, resultadoPrimera.tick);
    EXPECT_EQ(suma_mundo::Suma(segundo), sumaPrimera);
}

}  // namespace
