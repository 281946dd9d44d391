// The sample skirmish as its menu starts it (the sample profile's player against one computer
// player), played headless for five minutes of game time: the computer player trains, moves,
// launches an attack and strikes, and a second game from the same start ends in the same world
// bytes. From a start the map does not offer, west of the river, it still marches, takes the
// village and attacks. Beside its fighting troops it trains a medic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "defs/LecturaDefiniciones.h"
#include "frontend/InfoMapa.h"
#include "frontend/JugadorMenu.h"
#include "frontend/PosicionesIniciales.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/GuardadoMundoPrueba.h"

namespace partida_prueba {
namespace {

// The sample skirmish map, as the skirmish menu leaves it in the settings.
constexpr const char* kMapaEscaramuza = "Misiones\\Escaramuza.MSS";
constexpr int kTicksPartida = 300 * kTicksPorSegundo;

// The start positions' coin flips: one fixed draw, so both games start alike.
int32_t SorteoFijo() {
    return 0;
}

// What the computer player did over the game: the first tick (from the game's start) at which
// it had a batch training, a unit trained, a troop walking, an enemy hit, a zone attack launched
// and a village held; -1 never.
struct TActividadCPU {
    int32_t tropasIniciales = 0;
    int32_t entrenando = -1;
    int32_t entreno = -1;
    int32_t movio = -1;
    int32_t golpeo = -1;
    int32_t golpeoHumano = -1;
    int32_t ataco = -1;
    int32_t aldea = -1;
    std::map<int32_t, int> objetivosPorTipo;  // kind -> ticks held
};

void Anotar(int32_t* primero, bool visto, int32_t tick) {
    if (visto && *primero == -1) {
        *primero = tick;
    }
}

class EscaramuzaMuestraTest : public GrabadorTest {
protected:
    void SetUp() override {
        GrabadorTest::SetUp();
        CConfiguracion* configuracion = DarConfiguracion();
        std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s", kMapaEscaramuza);
        configuracion->TipoPartida = kTipoPartidaSecuencia;
    }

    // The game setup the skirmish menu's start writes: the profile's player (its name, race,
    // colour and team) and one computer player as "Add computer player" makes it, on the map's
    // start positions; the computer player on the given start instead when there is one.
    static void PrepararJugadores(const TPosicionInicial* salidaCPU) {
        CConfiguracion* configuracion = DarConfiguracion();
        TJugadorMenu humano;
        CopiarAncho(humano.nombre, u"Jugador");
        humano.PonerRaza("Romanos");
        humano.color = 0;
        humano.equipo = 1;
        TJugadorMenu cpu;
        CopiarAncho(cpu.nombre, u"CPU1");
        cpu.PonerRaza(PrimeraRaza());
        cpu.color = 1;
        cpu.equipo = 2;
        cpu.cpu = true;
        const std::vector<const TJugadorMenu*> jugadores{&humano, &cpu};
        TInfoMapa info;
        ASSERT_TRUE(LeerInfoMapa(kMapaEscaramuza, &info));
        ASSERT_GE(info.posiciones.size(), jugadores.size());
        std::vector<TPosicionInicial> posiciones =
            AsignarPosicionesIniciales(jugadores, info.posiciones, SorteoFijo);
        if (salidaCPU != nullptr) {
            posiciones[1] = *salidaCPU;
        }
        configuracion->LiberarJugadoresPartida();
        configuracion->jugadoresPartida = NuevoArrayJugadores(int32_t(jugadores.size()));
        ASSERT_NE(configuracion->jugadoresPartida, nullptr);
        configuracion->numJugadoresPartida = int32_t(jugadores.size());
        for (size_t i = 0; i < jugadores.size(); i++) {
            ASSERT_EQ(LlenarJugadorPartida(*jugadores[i], posiciones[i], SorteoFijo,
                                           &configuracion->jugadoresPartida[i]),
                      0);
        }
    }

    static void CopiarAncho(char16_t* destino, const std::u16string& texto) {
        texto.copy(destino, texto.size());
        destino[texto.size()] = u'\0';
    }

    static CCivilizacion* CivilizacionCPU(CMundo& mundo) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            if (!civilizaciones[i]->EsHumana() && civilizaciones[i]->DarEstrategia() != nullptr) {
                return civilizaciones[i];
            }
        }
        return nullptr;
    }

    static bool TropaMovida(CCivilizacion& cpu, std::map<int32_t, TVector2D>& inicio) {
        bool movida = false;
        for (CIteradorLista<CTropa*> it(&cpu.DarTropas()); !it.Terminado(); it.Siguiente()) {
            const TVector2D punto = it.DarElemento()->DarPosicion2D();
            const auto [visto, nuevo] = inicio.try_emplace(it.DarElemento()->DarHandle(), punto);
            movida |= !nuevo && (visto->second.x != punto.x || visto->second.z != punto.z);
        }
        return movida;
    }

    // A batch of the computer player's waits or trains in a village or barracks it holds.
    static bool Entrenando(CMundo& mundo, const CCivilizacion& cpu) {
        CMapaLogico& mapa = mundo.DarMapa();
        for (CVectorDinamico<CEstructura*>* lista : {&mapa.DarPueblos(), &mapa.DarBarracones()}) {
            for (int i = 0; i < lista->DarNumElementos(); i++) {
                const auto* estructura = static_cast<const CEstructuraEntrenamiento*>((*lista)[i]);
                if (estructura->DarCivilizacion() == &cpu &&
                    estructura->DarCola().DarNumElementos() > 0) {
                    return true;
                }
            }
        }
        return false;
    }

    static int Medicos(CCivilizacion& cpu) {
        const CCerebroIA* cerebro = cpu.DarEstrategia()->DarCerebro();
        int medicos = 0;
        for (CIteradorLista<CTropa*> it(&cpu.DarTropas()); !it.Terminado(); it.Siguiente()) {
            medicos += EsTropaMedico(it.DarElemento(), cerebro) ? 1 : 0;
        }
        return medicos;
    }

    static bool TieneAldea(CMundo& mundo, const CCivilizacion& cpu) {
        const CVectorDinamico<CEstructura*>& pueblos = mundo.DarMapa().DarPueblos();
        for (int i = 0; i < pueblos.DarNumElementos(); i++) {
            if (pueblos[i]->DarCivilizacion() == &cpu) {
                return true;
            }
        }
        return false;
    }

    // The hit points of every soldier and structure the computer player does not hold (with
    // soloHumana, only the human player's), by entity: when one falls, one of its soldiers
    // struck (it is the only side that fights).
    using TVidas = std::map<int32_t, int32_t>;

    static bool Ajena(const CCivilizacion* civilizacion, const CCivilizacion& cpu,
                      bool soloHumana) {
        return civilizacion != &cpu &&
               !(soloHumana && !(civilizacion && civilizacion->EsHumana()));
    }

    static TVidas VidasAjenas(CMundo& mundo, const CCivilizacion& cpu, bool soloHumana) {
        TVidas vidas;
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            if (!Ajena(civilizaciones[i], cpu, soloHumana)) {
                continue;
            }
            for (CIteradorLista<CTropa*> it(&civilizaciones[i]->DarTropas()); !it.Terminado();
                 it.Siguiente()) {
                for (CIteradorLista<CUnidad*> u(&it.DarElemento()->DarUnidades()); !u.Terminado();
                     u.Siguiente()) {
                    vidas[u.DarElemento()->DarHandle()] = u.DarElemento()->DarVida();
                }
            }
        }
        const CVectorDinamico<CEstructura*>& estructuras = mundo.DarMapa().DarEstructuras();
        for (int i = 0; i < estructuras.DarNumElementos(); i++) {
            if (Ajena(estructuras[i]->DarCivilizacion(), cpu, soloHumana)) {
                vidas[estructuras[i]->DarHandle()] = estructuras[i]->DarVida();
            }
        }
        return vidas;
    }

    static bool AlgunaBajo(const TVidas& antes, const TVidas& ahora) {
        return std::any_of(ahora.begin(), ahora.end(), [&antes](const auto& vida) {
            const auto previa = antes.find(vida.first);
            return previa != antes.end() && vida.second < previa->second;
        });
    }

    // The lives last seen of every side but the computer player's, and of the human's alone.
    using TVidasVistas = TVidas[2];

    static void VerVidas(CMundo& mundo, const CCivilizacion& cpu, TVidasVistas& vistas) {
        for (int i = 0; i < 2; i++) {
            vistas[i] = VidasAjenas(mundo, cpu, i == 1);
        }
    }

    static void Observar(CMundo& mundo, CCivilizacion& cpu, int32_t tick,
                         std::map<int32_t, TVector2D>& inicio, TVidasVistas& vidasAjenas,
                         TActividadCPU* actividad) {
        Anotar(&actividad->movio, TropaMovida(cpu, inicio), tick);
        Anotar(&actividad->entrenando, Entrenando(mundo, cpu), tick);
        Anotar(&actividad->entreno, cpu.DarUnidadesEntrenadas() > 0, tick);
        TVidasVistas vidas;
        VerVidas(mundo, cpu, vidas);
        Anotar(&actividad->golpeo, AlgunaBajo(vidasAjenas[0], vidas[0]), tick);
        Anotar(&actividad->golpeoHumano, AlgunaBajo(vidasAjenas[1], vidas[1]), tick);
        for (int i = 0; i < 2; i++) {
            vidasAjenas[i] = std::move(vidas[i]);
        }
        Anotar(&actividad->aldea, TieneAldea(mundo, cpu), tick);
        for (const CObjetivo* objetivo : cpu.DarEstrategia()->DarObjetivos()) {
            actividad->objetivosPorTipo[objetivo->GetTipo()]++;
            Anotar(&actividad->ataco, objetivo->GetTipo() == OBJETIVO_ATACAR_ZONA2, tick);
        }
    }

    // The game from its start for five minutes; the world's fingerprint at the end:
    // its saved block without what only this machine's player keeps, then the game generator's
    // seed.
    prueba::TBytesArchivo Partida(TActividadCPU* actividad,
                                  const TPosicionInicial* salidaCPU = nullptr) {
        CModoAplicacionJuego modo;
        EXPECT_EQ(modo.Init(0), 0);
        PrepararJugadores(salidaCPU);
        EXPECT_EQ(modo.IniciarMision(), 0);
        CMundo* mundo = modo.DarMundo();
        EXPECT_TRUE(mundo->EstaCargado());
        CCivilizacion* cpu = CivilizacionCPU(*mundo);
        EXPECT_NE(cpu, nullptr) << "the computer player's civilization";
        if (cpu == nullptr) {
            return {};
        }
        actividad->tropasIniciales = cpu->DarTropas().DarNumElementos();
        std::map<int32_t, TVector2D> inicio;
        TVidasVistas vidasAjenas;
        VerVidas(*mundo, *cpu, vidasAjenas);
        const int32_t primerTick = mundo->DarTicks();
        while (mundo->DarTicks() - primerTick < kTicksPartida) {
            const int32_t antes = mundo->DarTicks();
            modo.Actualizar(0);
            if (mundo->DarTicks() == antes) {
                ADD_FAILURE() << "the game stopped at tick " << antes;
                break;
            }
            Observar(*mundo, *cpu, mundo->DarTicks() - primerTick, inicio, vidasAjenas,
                     actividad);
        }
        prueba::TBytesArchivo bytes;
        {
            suma_mundo::CSinVistaLocal sinVistaLocal(*mundo);
            bytes = GuardarMundo(mundo, (raiz / "huella.sav").string());
        }
        const uint32_t semilla = DarSemillaAleatorio();
        for (int b = 0; b < 4; b++) {
            bytes.push_back(static_cast<uint8_t>(semilla >> (8 * b)));
        }
        modo.End();
        return bytes;
    }
};

std::string Resumen(const TActividadCPU& actividad) {
    std::string texto = "troops at start " + std::to_string(actividad.tropasIniciales) +
                        "; first tick training " + std::to_string(actividad.entrenando) +
                        ", trained " + std::to_string(actividad.entreno) + ", walking " +
                        std::to_string(actividad.movio) + ", striking " +
                        std::to_string(actividad.golpeo) + ", striking the human " +
                        std::to_string(actividad.golpeoHumano) + ", attacking " +
                        std::to_string(actividad.ataco) + ", holding a village " +
                        std::to_string(actividad.aldea) + "; objective kinds (ticks held):";
    for (const auto& [tipo, ticks] : actividad.objetivosPorTipo) {
        texto += " " + std::to_string(tipo) + "(" + std::to_string(ticks) + ")";
    }
    return texto;
}

// The content tour's skirmish: the sample skirmish as the game loads it.
using RecorridoEscaramuza = EscaramuzaMuestraTest;

// Five minutes of game time: the computer player takes the village and has a batch training in
// it, walks, launches a zone attack (one against one, the human's is the only side it can attack)
// and strikes the human's soldiers, and a second game from the same start ends in the same bytes.
TEST_F(RecorridoEscaramuza, TheComputerPlayerAttacksTheHumanTakesAVillageAndTwoGamesEndAlike) {
    TActividadCPU primera;
    const prueba::TBytesArchivo bytes1 = Partida(&primera);
    SCOPED_TRACE(Resumen(primera));
    EXPECT_GT(primera.tropasIniciales, 0) << "the computer player's start troops";
    EXPECT_NE(primera.entrenando, -1) << "the computer player trained";
    EXPECT_NE(primera.movio, -1) << "the computer player moved its troops";
    EXPECT_NE(primera.golpeo, -1) << "the computer player struck an enemy";
    EXPECT_NE(primera.ataco, -1) << "the computer player launched an attack";
    EXPECT_NE(primera.golpeoHumano, -1) << "the computer player struck the human's soldiers";
    EXPECT_NE(primera.aldea, -1) << "the computer player took a village";
    TActividadCPU segunda;
    const prueba::TBytesArchivo bytes2 = Partida(&segunda);
    ASSERT_GT(bytes1.size(), 100u);
    EXPECT_EQ(PrimeraDiferencia(bytes1, bytes2), -1);
}

// The game's start dresses each player's soldiers in its colour (their bodies' texture variant),
// the player's 0 and the computer player's 1; machines keep their wood.
TEST_F(EscaramuzaMuestraTest, EachPlayersSoldiersWearItsColour) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_NO_FATAL_FAILURE(PrepararJugadores(nullptr));
    ASSERT_EQ(modo.IniciarMision(), 0);
    CMundo* mundo = modo.DarMundo();
    CCivilizacion* cpu = CivilizacionCPU(*mundo);
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(cpu->DarIndiceColor(), 1);
    int vestidos = 0;
    for (CIteradorLista<CTropa*> tropa(&cpu->DarTropas()); !tropa.Terminado(); tropa.Siguiente()) {
        for (CIteradorLista<CUnidad*> it(&tropa.DarElemento()->DarUnidades()); !it.Terminado();
             it.Siguiente()) {
            CUnidad* unidad = it.DarElemento();
            if (unidad->EsMaquina() || unidad->DarCuerpo() == nullptr) continue;
            EXPECT_EQ(unidad->DarCuerpo()->DarColor(), 1) << tropa.DarElemento()->DarNombre();
            vestidos++;
        }
    }
    EXPECT_GT(vestidos, 0);
    modo.End();
}

// West of the river, on the meadow at (14, 22), the computer player's archers lie hidden with
// their bows loaded when its march begins: they must stow them to walk with the rest, or the group
// waits for them for ever short of the village.
TEST_F(EscaramuzaMuestraTest, FromAStartWestOfTheRiverTheComputerPlayerTakesTheVillageAndStrikes) {
    const TPosicionInicial oeste{14.0f, 22.0f};
    TActividadCPU actividad;
    (void)Partida(&actividad, &oeste);
    SCOPED_TRACE(Resumen(actividad));
    EXPECT_NE(actividad.entrenando, -1) << "the computer player trained in the village";
    EXPECT_NE(actividad.golpeo, -1) << "the computer player struck an enemy";
}

// The computer player trains medics beside its fighting troops, a small share of them: it starts
// without one and has trained one within the five-minute game.
TEST_F(EscaramuzaMuestraTest, TheComputerPlayerTrainsAMedicWithinFiveMinutes) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    PrepararJugadores(nullptr);
    EXPECT_EQ(modo.IniciarMision(), 0);
    CMundo* mundo = modo.DarMundo();
    CCivilizacion* cpu = mundo->EstaCargado() ? CivilizacionCPU(*mundo) : nullptr;
    EXPECT_NE(cpu, nullptr) << "the computer player's civilization";
    if (cpu != nullptr) {
        EXPECT_EQ(Medicos(*cpu), 0) << "its start troops hold no medic";
        const int32_t primerTick = mundo->DarTicks();
        while (Medicos(*cpu) == 0 && mundo->DarTicks() - primerTick < kTicksPartida) {
            const int32_t antes = mundo->DarTicks();
            modo.Actualizar(0);
            if (mundo->DarTicks() == antes) {
                ADD_FAILURE() << "the game stopped at tick " << antes;
                break;
            }
        }
        EXPECT_GT(Medicos(*cpu), 0) << "no medic by tick " << mundo->DarTicks() - primerTick;
    }
    modo.End();
}

}  // namespace
}  // namespace partida_prueba

