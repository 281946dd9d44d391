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
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "app/LineaComandos.h"
#include "combat/ComportamientoTropa.h"
#include "defs/LecturaDefiniciones.h"
#include "frontend/InfoMapa.h"
#include "frontend/JugadorMenu.h"
#include "frontend/PosicionesIniciales.h"
#include "movement/MovimientoTropa.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "tests/app/JugadoresEscaramuza.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/GuardadoMundoPrueba.h"

namespace partida_prueba {
namespace {

constexpr int kTicksPartida = 300 * kTicksPorSegundo;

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
    std::set<int32_t> humanosGolpeados;       // the human's soldiers it struck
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
        std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s", escaramuza_muestra::kMapaEscaramuza);
        configuracion->TipoPartida = kTipoPartidaSecuencia;
    }

    // A side was defeated: the game is over and the world steps no more.
    static bool Decidida(CMundo& mundo) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            if (!civilizaciones[i]->EsNeutral() && civilizaciones[i]->EstaDerrotada()) {
                return true;
            }
        }
        return false;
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
    // soloHumana, only the human player's soldiers), by entity: when one falls, one of its
    // soldiers struck (it is the only side that fights).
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
        for (int i = 0; i < estructuras.DarNumElementos() && !soloHumana; i++) {
            if (Ajena(estructuras[i]->DarCivilizacion(), cpu, soloHumana)) {
                vidas[estructuras[i]->DarHandle()] = estructuras[i]->DarVida();
            }
        }
        return vidas;
    }

    static bool AlgunaBajo(const TVidas& antes, const TVidas& ahora,
                           std::set<int32_t>* golpeadas = nullptr) {
        bool alguna = false;
        for (const auto& [id, vida] : ahora) {
            const auto previa = antes.find(id);
            if (previa != antes.end() && vida < previa->second) {
                alguna = true;
                if (golpeadas) {
                    golpeadas->insert(id);
                }
            }
        }
        return alguna;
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
        Anotar(&actividad->golpeoHumano,
               AlgunaBajo(vidasAjenas[1], vidas[1], &actividad->humanosGolpeados), tick);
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
        escaramuza_muestra::PrepararJugadores(salidaCPU);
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
                EXPECT_TRUE(Decidida(*mundo)) << "the game stopped undecided at tick " << antes;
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
                        std::to_string(actividad.golpeoHumano) + " (" +
                        std::to_string(actividad.humanosGolpeados.size()) + " soldiers), attacking " +
                        std::to_string(actividad.ataco) + ", holding a village " +
                        std::to_string(actividad.aldea) + "; objective kinds (ticks held):";
    for (const auto& [tipo, ticks] : actividad.objetivosPorTipo) {
        texto += " " + std::to_string(tipo) + "(" + std::to_string(ticks) + ")";
    }
    return texto;
}

// The skirmish start's armies, which the tests below measure: each player's first pack of the
// Romans (the sample profile's people and the first race a computer player gets), by type and
// soldiers.
using TEjercito = std::map<std::string, int>;
const TEjercito kEjercitoSalida = {{"LEGIONARIO", 16}, {"SAGITARIO", 16}, {"CENTURION_ROMANO", 1}};
// How far west of its point the held legion is set down, toward the computer's army, when the
// computer's legion comes within the second distance of that point; and the squared distance from
// its point within which a held troop's hold lets it fight on.
constexpr float kFueraDelPunto = 7.0f;
constexpr float kCercaDelPunto = 10.0f;
constexpr float kRadio2Mantener = 25.0f;
// A fight's first seconds, from the first blow.
constexpr int32_t kTicksCombate = 15 * kTicksPorSegundo;

TEjercito Ejercito(CCivilizacion& civilizacion) {
    TEjercito ejercito;
    for (CIteradorLista<CTropa*> it(&civilizacion.DarTropas()); !it.Terminado(); it.Siguiente()) {
        ejercito[it.DarElemento()->DarDefUnidad()->tipo] +=
            it.DarElemento()->DarUnidades().DarNumElementos();
    }
    return ejercito;
}

CTropa* TropaDeTipo(CCivilizacion& civilizacion, const char* tipo) {
    for (CIteradorLista<CTropa*> it(&civilizacion.DarTropas()); !it.Terminado(); it.Siguiente()) {
        if (std::string(it.DarElemento()->DarDefUnidad()->tipo) == tipo) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

CTropa* TropaPorId(CCivilizacion& civilizacion, int32_t id) {
    for (CIteradorLista<CTropa*> it(&civilizacion.DarTropas()); !it.Terminado(); it.Siguiente()) {
        if (it.DarElemento()->DarHandle() == id) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

float Distancia2(const TVector2D& a, const TVector2D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The hit points of each soldier of the troop, by entity; none for a troop that is gone.
using TVidasTropa = std::map<int32_t, int32_t>;

TVidasTropa VidasTropa(CTropa* tropa) {
    TVidasTropa vidas;
    if (tropa != nullptr) {
        for (CIteradorLista<CUnidad*> u(&tropa->DarUnidades()); !u.Terminado(); u.Siguiente()) {
            vidas[u.DarElemento()->DarHandle()] = u.DarElemento()->DarVida();
        }
    }
    return vidas;
}

// The hit points lost since then, a fallen soldier's all it had.
int32_t Perdida(const TVidasTropa& antes, const TVidasTropa& ahora) {
    int32_t perdida = 0;
    for (const auto& [id, vida] : antes) {
        const auto sigue = ahora.find(id);
        perdida += vida - (sigue == ahora.end() ? 0 : sigue->second);
    }
    return perdida;
}

// The content tour's skirmish: the sample skirmish as the game loads it.
using RecorridoEscaramuza = EscaramuzaMuestraTest;

// Human soldiers the computer player's attack must strike within the game, several: its blows
// land on the human's army, not on a straggler by chance.
constexpr size_t kMinimoHumanosGolpeados = 4;

// Five minutes of game time: the computer player takes the neutral village and has a batch
// training in it, walks, launches a zone attack (one against one, the human's is the only side it
// can attack) and strikes several of the human's soldiers (soldiers only: the human holds no
// structure it could strike instead), and a second game from the same start ends in the same
// bytes.
TEST_F(RecorridoEscaramuza, TheComputerPlayerStrikesTheHumansSoldiersAndTwoGamesEndAlike) {
    TActividadCPU primera;
    const prueba::TBytesArchivo bytes1 = Partida(&primera);
    SCOPED_TRACE(Resumen(primera));
    EXPECT_GT(primera.tropasIniciales, 0) << "the computer player's start troops";
    EXPECT_NE(primera.entrenando, -1) << "the computer player trained";
    EXPECT_NE(primera.movio, -1) << "the computer player moved its troops";
    EXPECT_NE(primera.golpeo, -1) << "the computer player struck an enemy";
    EXPECT_NE(primera.ataco, -1) << "the computer player launched an attack";
    EXPECT_NE(primera.golpeoHumano, -1) << "the computer player struck the human's soldiers";
    EXPECT_GE(primera.humanosGolpeados.size(), kMinimoHumanosGolpeados)
        << "the computer player's blows on the human's soldiers";
    EXPECT_NE(primera.aldea, -1) << "the computer player took the neutral village";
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
    ASSERT_NO_FATAL_FAILURE(escaramuza_muestra::PrepararJugadores(nullptr));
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
    escaramuza_muestra::PrepararJugadores(nullptr);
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

// The sample skirmish as its menu starts it, the computer player's start army brought 14 west of
// the human's (or on its own start, far off) with no strategy of its own: only the test's orders
// move either side.
class FrenteAFrenteTest : public EscaramuzaMuestraTest {
protected:
    void SetUp() override {
        EscaramuzaMuestraTest::SetUp();
        ASSERT_EQ(linea.Iniciar("-NoActivarIA"), 0);
        anterior = DarLineaComandos();
        PonerLineaComandos(&linea);
        Iniciar();
    }

    void TearDown() override {
        Terminar();
        PonerLineaComandos(anterior);
        EscaramuzaMuestraTest::TearDown();
    }

    // A new game from the start.
    void Iniciar() {
        modo = std::make_unique<CModoAplicacionJuego>();
        cpu = nullptr;
        // The human's start as the menu gives it in a game of two; the computer's beside it.
        ASSERT_NO_FATAL_FAILURE(escaramuza_muestra::PrepararJugadores(nullptr));
        const float* humano = DarConfiguracion()->jugadoresPartida[0].posicion;
        const TPosicionInicial cerca{humano[0] - 14.0f, humano[1]};
        ASSERT_EQ(modo->Init(0), 0);
        ASSERT_NO_FATAL_FAILURE(escaramuza_muestra::PrepararJugadores(lejos ? nullptr : &cerca));
        ASSERT_EQ(modo->IniciarMision(), 0);
        mundo = modo->DarMundo();
        for (int i = 0; i < mundo->DarCivilizaciones().DarNumElementos(); i++) {
            CCivilizacion* civilizacion = mundo->DarCivilizaciones()[i];
            cpu = !civilizacion->EsHumana() && !civilizacion->EsNeutral() ? civilizacion : cpu;
        }
        humana = mundo->DarCivilizacionLocal();
        ASSERT_NE(cpu, nullptr);
        ASSERT_NE(humana, nullptr);
        EXPECT_EQ(Ejercito(*humana), kEjercitoSalida);
        EXPECT_EQ(Ejercito(*cpu), kEjercitoSalida);
        CTropa* suya = TropaDeTipo(*humana, "LEGIONARIO");
        CTropa* atacante = TropaDeTipo(*cpu, "LEGIONARIO");
        ASSERT_NE(suya, nullptr);
        ASSERT_NE(atacante, nullptr);
        const uint32_t sujeta = CEREBRO_MANTENER_PUNTO | CEREBRO_OFENSIVO;
        ASSERT_EQ(suya->DarCerebro()->DarFlags() & sujeta, sujeta) << "held and offensive";
        idSuya = suya->DarHandle();
        idAtacante = atacante->DarHandle();
    }

    void Terminar() {
        if (modo) {
            modo->End();
            modo.reset();
        }
    }

    void Pasos(int pasos) {
        for (int paso = 0; paso < pasos; paso++) {
            modo->Actualizar(0);
        }
    }

    CTropa* Suya() { return TropaPorId(*humana, idSuya); }
    CTropa* Atacante() { return TropaPorId(*cpu, idAtacante); }

    // Gives the order through the game manager, as a player's click does, with the human's
    // legion alone selected.
    template <typename Orden>
    void Ordenar(Orden orden) {
        TListaSeleccion seleccion;
        TEntradaSeleccion entrada{idSuya, ENTRADA_TROPA};
        (void)seleccion.Anyadir(&entrada);
        orden(*modo->DarGestorRed(), &seleccion);
        seleccion.Vaciar();
    }

    // Steps the game until the computer's legion first strikes the human's, within 15 s; the
    // lives of both just before that blow.
    bool HastaElContacto(TVidasTropa* antesSuya, TVidasTropa* antesAtacante) {
        const int32_t primerTick = mundo->DarTicks();
        while (mundo->DarTicks() - primerTick < kTicksCombate) {
            *antesSuya = VidasTropa(Suya());
            *antesAtacante = VidasTropa(Atacante());
            modo->Actualizar(0);
            if (Perdida(*antesSuya, VidasTropa(Suya())) > 0) {
                return true;
            }
        }
        return false;
    }

    // The computer player's army on its own start, out of sight.
    bool lejos = false;
    CLineaComandos linea;
    CLineaComandos* anterior = nullptr;
    std::unique_ptr<CModoAplicacionJuego> modo;
    CMundo* mundo = nullptr;
    CCivilizacion* humana = nullptr;
    CCivilizacion* cpu = nullptr;
    int32_t idSuya = -1;
    int32_t idAtacante = -1;
};

// The computer's legion ordered at the human's legion, which the start left holding its place:
// the held legion fights back, so the attacker takes at least a third of what it deals in the
// first 15 seconds from its first blow. Before, the human's start held its legion on a slope it
// could not stand on, off its point, where it stood and took the blows from just beyond its leash
// without dealing one.
TEST_F(FrenteAFrenteTest, TheHumansHeldLegionFightsBackWhenTheComputersLegionStrikesIt) {
    ASSERT_TRUE(Atacante()->OrdenAtacar(Suya(), 0, 0));
    TVidasTropa antesSuya;
    TVidasTropa antesAtacante;
    ASSERT_TRUE(HastaElContacto(&antesSuya, &antesAtacante))
        << "the computer's legion never struck the human's";
    bool respondio = false;
    const int32_t tickContacto = mundo->DarTicks();
    while (mundo->DarTicks() - tickContacto < kTicksCombate) {
        modo->Actualizar(0);
        const CTropa* suya = Suya();
        respondio |= suya != nullptr &&
                     suya->DarComportamiento()->DarIdObjetivoActual() == idAtacante;
    }
    const int32_t causado = Perdida(antesSuya, VidasTropa(Suya()));
    const int32_t recibido = Perdida(antesAtacante, VidasTropa(Atacante()));
    SCOPED_TRACE("dealt " + std::to_string(causado) + ", taken " + std::to_string(recibido));
    EXPECT_TRUE(respondio) << "the held legion took its attacker as its target";
    EXPECT_GT(causado, 0);
    EXPECT_GE(3 * recibido, causado);
}

// The computer's legion ordered at the human's held legion; as it comes near, the human's legion
// is set down off its point, in the attacker's way, and walks back to its point; the attacker
// strikes it on its way. The legion answers within a second, though it is struck beyond its
// leash and off its point, and the attacker takes at least a third of what it deals in the first
// 15 seconds. Before, a held troop walked on under the blows.
TEST_F(FrenteAFrenteTest, TheHumansHeldLegionStruckOnItsWayBackAnswers) {
    CTropa* suya = Suya();
    const TVector2D punto = suya->DarCerebro()->DarPuntoMantenido();
    ASSERT_TRUE(Atacante()->OrdenAtacar(suya, 0, 0));
    const int32_t primerTick = mundo->DarTicks();
    while (Distancia2(Atacante()->DarPosicion2D(), punto) > kCercaDelPunto * kCercaDelPunto &&
           mundo->DarTicks() - primerTick < kTicksCombate) {
        modo->Actualizar(0);
    }
    ASSERT_LE(Distancia2(Atacante()->DarPosicion2D(), punto), kCercaDelPunto * kCercaDelPunto)
        << "the computer's legion never came near";
    const TVector2D fuera = CrearVector2D(punto.x - kFueraDelPunto, punto.z);
    suya->PonerPosicion(CrearVector3(fuera.x, 0.0f, fuera.z), true, -1, false);
    suya->Recolocar();
    // Setting a troop down lets go of its hold: it keeps the start's point.
    suya->DarCerebro()->MantenerPunto(punto, -1);
    TVidasTropa antesSuya;
    TVidasTropa antesAtacante;
    ASSERT_TRUE(HastaElContacto(&antesSuya, &antesAtacante))
        << "the computer's legion never struck the human's";
    suya = Suya();
    ASSERT_NE(suya, nullptr);
    const TVector2D golpeada = suya->DarPosicion2D();
    SCOPED_TRACE("struck at " + std::to_string(golpeada.x) + ", " + std::to_string(golpeada.z));
    EXPECT_GT(Distancia2(golpeada, punto), kRadio2Mantener) << "struck at its point";
    EXPECT_EQ(suya->DarCerebro()->DarFlags() & CEREBRO_MANTENER_PUNTO, CEREBRO_MANTENER_PUNTO)
        << "it still holds its point";
    int respuesta = -1;
    const int32_t tickContacto = mundo->DarTicks();
    while (mundo->DarTicks() - tickContacto < kTicksCombate) {
        modo->Actualizar(0);
        suya = Suya();
        if (respuesta == -1 && suya != nullptr &&
            suya->DarComportamiento()->DarIdObjetivoActual() == idAtacante) {
            respuesta = mundo->DarTicks() - tickContacto;
        }
    }
    const int32_t causado = Perdida(antesSuya, VidasTropa(Suya()));
    const int32_t recibido = Perdida(antesAtacante, VidasTropa(Atacante()));
    SCOPED_TRACE("dealt " + std::to_string(causado) + ", taken " + std::to_string(recibido));
    EXPECT_NE(respuesta, -1) << "the legion never took its attacker";
    EXPECT_LE(respuesta, kTicksPorSegundo) << "the legion walked on under the blows";
    EXPECT_GE(3 * recibido, causado);
}

// The two armies on their own starts, out of each other's sight: no fight starts unbidden.
class OrdenesInicioTest : public FrenteAFrenteTest {
protected:
    void SetUp() override {
        lejos = true;
        FrenteAFrenteTest::SetUp();
    }
};

// The player's first orders to the start legion, given through the game manager within the first
// second, while the start has just formed it and left it holding its place: each is still in
// effect twenty seconds later, and the start's hold did not walk the legion back. A move takes it
// to the point and lets go of the start's hold; an attack on the computer's legion, 25 away, has
// it fighting that legion; a formation change keeps the new formation and the legion's place.
TEST_F(OrdenesInicioTest, ThePlayersOrdersInTheFirstTicksStand) {
    enum TClase { kMover, kAtacar, kFormar };
    struct TCaso {
        const char* caso;
        TClase clase;
        int tick;  // of the game's first steps
    } casos[] = {
        {"move before the first step", kMover, 0}, {"move at the first step", kMover, 1},
        {"move at step 5", kMover, 5},              {"attack at the first step", kAtacar, 1},
        {"attack at step 10", kAtacar, 10},         {"formation at the first step", kFormar, 1},
        {"formation at step 10", kFormar, 10},
    };
    // Long enough for the legion to walk to the computer's army.
    constexpr int kTicksDespues = 20 * kTicksPorSegundo;
    // Six east and three north of its start, away from the computer's army.
    const TVector2D inicio = Suya()->DarPosicion2D();
    const TVector2D destino = CrearVector2D(inicio.x + 6.0f, inicio.z + 3.0f);
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.caso != casos[0].caso) {
            Terminar();
            ASSERT_NO_FATAL_FAILURE(Iniciar());
        }
        Pasos(c.tick);
        const TVidasTropa antesAtacante = VidasTropa(Atacante());
        Ordenar([&](CGestorRedJuego& gestor, TListaSeleccion* seleccion) {
            if (c.clase == kMover) {
                gestor.DarOrdenMoverTropas(destino, 0, -1, 0.0f, -1.0f, seleccion);
            } else if (c.clase == kAtacar) {
                gestor.DarOrdenAtacar(idAtacante, 0, seleccion);
            } else {
                gestor.DarOrdenCambioFormaGrupo("LEGIONARIO_LINEA", seleccion);
            }
        });
        Pasos(kTicksDespues);
        const CTropa* suya = Suya();
        ASSERT_NE(suya, nullptr);
        const TVector2D aqui = suya->DarPosicion2D();
        if (c.clase == kMover) {
            EXPECT_LT(Distancia2(aqui, destino), 1.0f)
                << "the legion stands at " << aqui.x << ", " << aqui.z;
            EXPECT_EQ(suya->DarCerebro()->DarFlags() & CEREBRO_MANTENER_PUNTO, 0u)
                << "the start's hold outlived the move";
        } else if (c.clase == kAtacar) {
            EXPECT_EQ(suya->DarComportamiento()->DarIdObjetivoActual(), idAtacante);
            EXPECT_GT(Perdida(antesAtacante, VidasTropa(Atacante())), 0);
        } else {
            EXPECT_STREQ(suya->DarFormacion()->identificador, "LEGIONARIO_LINEA");
            EXPECT_LT(Distancia2(aqui, inicio), 1.0f) << "a formation change moved the legion";
        }
    }
}

// Four players on the sample skirmish, as the menu places them: no army starts within sight of
// another, and every start troop stands where it can walk, so that a troop held at its start
// can come back to its place.
// Lets the visibility maps count each side's sight at the world's step.
void EsperarVisibilidad(CModoAplicacionJuego* modo) {
    for (int i = 0; i < kTicksPorSegundo; i++) {
        modo->Actualizar(0);
    }
}

std::vector<CCivilizacion*> Jugadores(CMundo* mundo) {
    std::vector<CCivilizacion*> jugadores;
    for (int i = 0; i < mundo->DarCivilizaciones().DarNumElementos(); i++) {
        CCivilizacion* civilizacion = mundo->DarCivilizaciones()[i];
        if (!civilizacion->EsNeutral()) jugadores.push_back(civilizacion);
    }
    return jugadores;
}

std::vector<TVector2D> Soldados(CCivilizacion* civilizacion) {
    std::vector<TVector2D> soldados;
    for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado(); it.Siguiente()) {
        for (CIteradorLista<CUnidad*> u(&it.DarElemento()->DarUnidades()); !u.Terminado();
             u.Siguiente()) {
            soldados.push_back(u.DarElemento()->DarPosicion2D());
        }
    }
    return soldados;
}

// The four starts lie on ground their troops walk, and no soldier of one start army stands within
// the reach at which a start troop takes an enemy by itself (the archers', 16), so no fight starts
// unbidden. Out of each other's sight is more than the map gives: inside the area whose first
// view shows no black beyond the border, the south starts (2 and 3) stand about 17 apart, inside
// a start archer's sight of 20.
TEST_F(EscaramuzaMuestraTest, FourPlayersStartApartOnGroundTheyWalk) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_NO_FATAL_FAILURE(escaramuza_muestra::PrepararJugadores(nullptr, 3));
    ASSERT_EQ(modo.IniciarMision(), 0);
    const std::vector<CCivilizacion*> jugadores = Jugadores(modo.DarMundo());
    ASSERT_EQ(jugadores.size(), 4u);
    const CMapaLogico& mapa = modo.DarMundo()->DarMapa();
    float alcance2 = 0.0f;
    for (CCivilizacion* civilizacion : jugadores) {
        EXPECT_EQ(Ejercito(*civilizacion), kEjercitoSalida);
        for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            const CTropa* tropa = it.DarElemento();
            const CMovimientoTropa* movimiento = tropa->DarMovimiento();
            ASSERT_NE(movimiento, nullptr);
            EXPECT_TRUE(mapa.EsPuntoTransitable(tropa->DarPosicion2D(),
                                                movimiento->DarMascaraCasillas(),
                                                movimiento->DarMascaraTerrenos(), false))
                << tropa->DarDefUnidad()->tipo << " at " << tropa->DarPosicion2D().x << ", "
                << tropa->DarPosicion2D().z;
            alcance2 = std::max(alcance2, tropa->DarRadio2Agresion());
        }
    }
    for (size_t a = 0; a < jugadores.size(); a++) {
        for (size_t b = a + 1; b < jugadores.size(); b++) {
            float cerca2 = 1e9f;
            for (const TVector2D& p : Soldados(jugadores[a])) {
                for (const TVector2D& q : Soldados(jugadores[b])) {
                    const float dx = p.x - q.x;
                    const float dz = p.z - q.z;
                    cerca2 = std::min(cerca2, dx * dx + dz * dz);
                }
            }
            EXPECT_GT(cerca2, alcance2) << "players " << jugadores[a]->DarJugador() << " and "
                                        << jugadores[b]->DarJugador();
        }
    }
    modo.End();
}

// The two starts a two-player game takes (the two farthest from all the others, the north
// bridge's and the east's) lie out of each other's sight.
TEST_F(EscaramuzaMuestraTest, TwoPlayersStartOutOfEachOthersSight) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_NO_FATAL_FAILURE(escaramuza_muestra::PrepararJugadores(nullptr));
    ASSERT_EQ(modo.IniciarMision(), 0);
    EsperarVisibilidad(&modo);
    const std::vector<CCivilizacion*> jugadores = Jugadores(modo.DarMundo());
    ASSERT_EQ(jugadores.size(), 2u);
    for (CCivilizacion* observa : jugadores) {
        for (CCivilizacion* vista : jugadores) {
            if (observa == vista) continue;
            for (CIteradorLista<CTropa*> it(&vista->DarTropas()); !it.Terminado();
                 it.Siguiente()) {
                for (CIteradorLista<CUnidad*> u(&it.DarElemento()->DarUnidades());
                     !u.Terminado(); u.Siguiente()) {
                    EXPECT_FALSE(u.DarElemento()->EsVisiblePara(observa->DarJugador()))
                        << "a soldier of player " << vista->DarJugador() << " at "
                        << u.DarElemento()->DarPosicion2D().x << ", "
                        << u.DarElemento()->DarPosicion2D().z << " seen by player "
                        << observa->DarJugador();
                }
            }
        }
    }
    modo.End();
}


// The first wave of the sample skirmish as a newcomer meets it: the menu's game of two, the
// computer player's AI on, each side with the start army the tests above pin (its legion, its
// archers, its centurion). The human either holds (no order: the start leaves the army on hold)
// or, as soon as it sees a computer troop, selects its whole army and orders it onto the nearest
// one it sees, through the game manager as a click does. Losses count the start troops' soldiers
// only (troops trained later are left out), until the wave is over: one side has lost half its
// start soldiers and no start soldier has fallen for 15 s.
class PrimeraOleadaTest : public EscaramuzaMuestraTest {
protected:
    struct TBajas {
        int humano = 0;
        int cpu = 0;
        int32_t segundos = -1;  // when the wave was over; -1 never
        int32_t orden = -1;     // second of the attack order; -1 none
    };

    static int Vivos(CCivilizacion& civilizacion, const std::set<int32_t>& tropas) {
        int vivos = 0;
        for (int32_t id : tropas) {
            const CTropa* tropa = TropaPorId(civilizacion, id);
            vivos += tropa ? tropa->DarUnidades().DarNumElementos() : 0;
        }
        return vivos;
    }

    static std::set<int32_t> Tropas(CCivilizacion& civilizacion) {
        std::set<int32_t> ids;
        for (CIteradorLista<CTropa*> it(&civilizacion.DarTropas()); !it.Terminado();
             it.Siguiente()) {
            ids.insert(it.DarElemento()->DarHandle());
        }
        return ids;
    }

    // The computer troop the human sees nearest to its legion, or none.
    static CTropa* EnemigaVista(CCivilizacion& humana, CCivilizacion& cpu) {
        const CTropa* legion = TropaDeTipo(humana, "LEGIONARIO");
        CTropa* vista = nullptr;
        float mejor = 0.0f;
        for (CIteradorLista<CTropa*> it(&cpu.DarTropas()); !it.Terminado(); it.Siguiente()) {
            CTropa* tropa = it.DarElemento();
            bool visible = false;
            for (CIteradorLista<CUnidad*> u(&tropa->DarUnidades()); !u.Terminado();
                 u.Siguiente()) {
                visible |= u.DarElemento()->EsVisiblePara(humana.DarJugador());
            }
            const float d2 =
                legion ? Distancia2(legion->DarPosicion2D(), tropa->DarPosicion2D()) : 0.0f;
            if (visible && (vista == nullptr || d2 < mejor)) {
                vista = tropa;
                mejor = d2;
            }
        }
        return vista;
    }

    static void AtacarConTodo(CModoAplicacionJuego& modo, CCivilizacion& humana,
                              int32_t objetivo) {
        std::vector<TEntradaSeleccion> entradas;
        for (CIteradorLista<CTropa*> it(&humana.DarTropas()); !it.Terminado(); it.Siguiente()) {
            entradas.push_back({it.DarElemento()->DarHandle(), ENTRADA_TROPA});
        }
        TListaSeleccion seleccion;
        for (TEntradaSeleccion& entrada : entradas) {
            (void)seleccion.Anyadir(&entrada);
        }
        modo.DarGestorRed()->DarOrdenAtacar(objetivo, 0, &seleccion);
        seleccion.Vaciar();
    }

    TBajas Oleada(FAleatorio15 sorteo, bool atacar, TPosicionInicial* salidaHumana) {
        TBajas bajas;
        CModoAplicacionJuego modo;
        EXPECT_EQ(modo.Init(0), 0);
        escaramuza_muestra::PrepararJugadores(nullptr, 1, sorteo);
        const float* salida = DarConfiguracion()->jugadoresPartida[0].posicion;
        *salidaHumana = TPosicionInicial{salida[0], salida[1]};
        EXPECT_EQ(modo.IniciarMision(), 0);
        CMundo* mundo = modo.DarMundo();
        CCivilizacion* humana = mundo->DarCivilizacionLocal();
        CCivilizacion* cpu = CivilizacionCPU(*mundo);
        EXPECT_TRUE(humana != nullptr && cpu != nullptr);
        if (humana == nullptr || cpu == nullptr) {
            modo.End();
            return bajas;
        }
        EXPECT_EQ(Ejercito(*humana), kEjercitoSalida);
        EXPECT_EQ(Ejercito(*cpu), kEjercitoSalida);
        const std::set<int32_t> suyas = Tropas(*humana);
        const std::set<int32_t> enemigas = Tropas(*cpu);
        const int inicio = Vivos(*humana, suyas);
        const int32_t primerTick = mundo->DarTicks();
        int32_t ultimaBaja = primerTick;
        while (mundo->DarTicks() - primerTick < kTicksPartida) {
            modo.Actualizar(0);
            const int32_t tick = mundo->DarTicks();
            if (atacar && bajas.orden == -1) {
                if (const CTropa* vista = EnemigaVista(*humana, *cpu)) {
                    AtacarConTodo(modo, *humana, vista->DarHandle());
                    bajas.orden = (tick - primerTick) / kTicksPorSegundo;
                }
            }
            const int humano = inicio - Vivos(*humana, suyas);
            const int enemigo = inicio - Vivos(*cpu, enemigas);
            if (humano != bajas.humano || enemigo != bajas.cpu) {
                ultimaBaja = tick;
            }
            bajas.humano = humano;
            bajas.cpu = enemigo;
            const bool mitad = 2 * std::max(humano, enemigo) >= inicio;
            if ((mitad && tick - ultimaBaja >= 15 * kTicksPorSegundo) || Decidida(*mundo)) {
                bajas.segundos = (tick - primerTick) / kTicksPorSegundo;
                break;
            }
        }
        modo.End();
        return bajas;
    }
};

// Both falls of the start coin (the players swap starts), held or attacking. Held, the army is
// not wiped out by the first wave: it keeps a quarter of its start soldiers and kills at least
// half as many as it loses. Attacking, neither side loses more than three soldiers for each it
// kills: one order of a newcomer's against an equal army is a fight, not a rout either way; the
// factor leaves room for the side that stands and receives the charge. Before, from the second
// start two of the computer's legionaries, stepping off a cell path's diagonal along the foot of
// the fort's wall, cut its corner cell and stood inside the wall for good: their legion counted
// as locked in a fight with the human's, which could reach neither, while the computer's archers
// shot it down (it kept 1 soldier of 33 and killed 14).
TEST_F(PrimeraOleadaTest, TheFirstWaveIsAFightWhetherTheNewcomerHoldsOrAttacks) {
    struct TCaso {
        const char* caso;
        FAleatorio15 sorteo;
        bool atacar;
    } casos[] = {
        {"menu's start, held", escaramuza_muestra::SorteoFijo, false},
        {"menu's start, attacking", escaramuza_muestra::SorteoFijo, true},
        {"other start, held", escaramuza_muestra::SorteoContrario, false},
        {"other start, attacking", escaramuza_muestra::SorteoContrario, true},
    };
    constexpr int kInicio = 33;  // the start army's soldiers
    std::set<std::pair<float, float>> salidas;
    for (const TCaso& c : casos) {
        TPosicionInicial salida{};
        const TBajas bajas = Oleada(c.sorteo, c.atacar, &salida);
        salidas.insert({salida.x, salida.z});
        SCOPED_TRACE(std::string(c.caso) + ": the human lost " + std::to_string(bajas.humano) +
                     ", the computer " + std::to_string(bajas.cpu) + ", over at " +
                     std::to_string(bajas.segundos) + " s, order at " +
                     std::to_string(bajas.orden) + " s");
        ASSERT_NE(bajas.segundos, -1) << "the first wave never ended";
        if (c.atacar) {
            EXPECT_NE(bajas.orden, -1) << "the human never saw a computer troop";
            EXPECT_LE(bajas.humano, 3 * bajas.cpu);
            EXPECT_LE(bajas.cpu, 3 * bajas.humano);
        } else {
            EXPECT_GE(4 * (kInicio - bajas.humano), kInicio);
            EXPECT_GE(2 * bajas.cpu, bajas.humano);
        }
    }
    EXPECT_EQ(salidas.size(), 2u) << "the two coin falls gave the human one start";
}
}  // namespace
}  // namespace partida_prueba
