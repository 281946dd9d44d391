// The sample skirmish as its menu starts it (the sample profile's player against one computer
// player), played headless: over two minutes of game time a second game from the same start ends
// in the same world bytes; within eight the computer player trains, moves and attacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/Estrategia.h"
#include "defs/LecturaDefiniciones.h"
#include "frontend/InfoMapa.h"
#include "frontend/JugadorMenu.h"
#include "frontend/PosicionesIniciales.h"
#include "orders/Aleatorio.h"
#include "tests/app/PartidaPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/world/GuardadoMundoPrueba.h"

namespace partida_prueba {
namespace {

// The sample skirmish map, as the skirmish menu leaves it in the settings.
constexpr const char* kMapaEscaramuza = "Misiones\\Escaramuza.MSS";
constexpr int kTicksPartida = 120 * kTicksPorSegundo;
// The village trains only for the holder of its garrison: the computer player's start troops
// take the village in about half a minute and raise its garrison in two more, and the first
// batch of four soldiers takes three minutes of training (its first lands at about five and a
// half minutes).
constexpr int kTicksEntrenamiento = 8 * 60 * kTicksPorSegundo;

// The start positions' coin flips: one fixed draw, so both games start alike.
int32_t SorteoFijo() {
    return 0;
}

// What the computer player did over the game.
struct TActividadCPU {
    int32_t tropasIniciales = 0;
    int32_t tropasMaximas = 0;
    int32_t unidadesEntrenadas = 0;
    bool movio = false;
    bool ataco = false;
    std::map<int32_t, int> objetivosPorTipo;  // kind -> ticks held
};

// Whether the computer player has done all its test looks for: no later tick can undo it.
bool HizoTodo(const TActividadCPU& actividad) {
    return actividad.unidadesEntrenadas > 0 && actividad.movio && actividad.ataco;
}

bool EsAtaque(int32_t tipo) {
    switch (tipo) {
    case OBJETIVO_CONQUISTA_PUEBLO2:
    case OBJETIVO_ATACAR_ZONA2:
    case OBJETIVO_ASALTAR_CAMPAMENTO:
    case OBJETIVO_ATAQUE_PERIODICO:
    case OBJETIVO_ATAQUE_FORTALEZA:
    case OBJETIVO_ATACAR_VARIOS_FRENTES:
    case OBJETIVO_BUSQUEDA_Y_CAZA:
    case OBJETIVO_ATACAR_PUNTO:
    case OBJETIVO_ATACAR_PUNTO_POR_RUTA:
        return true;
    default:
        return false;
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
    // start positions.
    static void PrepararJugadores() {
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
        const std::vector<TPosicionInicial> posiciones =
            AsignarPosicionesIniciales(jugadores, info.posiciones, SorteoFijo);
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

    static void Observar(CCivilizacion& cpu, std::map<int32_t, TVector2D>& inicio,
                         TActividadCPU* actividad) {
        int32_t tropas = 0;
        for (CIteradorLista<CTropa*> it(&cpu.DarTropas()); !it.Terminado(); it.Siguiente()) {
            const CTropa* tropa = it.DarElemento();
            tropas++;
            const TVector2D punto = tropa->DarPosicion2D();
            const auto [visto, nuevo] = inicio.try_emplace(tropa->DarHandle(), punto);
            if (!nuevo && (visto->second.x != punto.x || visto->second.z != punto.z)) {
                actividad->movio = true;
            }
            actividad->ataco |= tropa->DarIdTropaObjetivo() != -1;
        }
        actividad->tropasMaximas = std::max(actividad->tropasMaximas, tropas);
        actividad->unidadesEntrenadas = cpu.DarUnidadesEntrenadas();
        for (const CObjetivo* objetivo : cpu.DarEstrategia()->DarObjetivos()) {
            actividad->objetivosPorTipo[objetivo->GetTipo()]++;
            actividad->ataco |= EsAtaque(objetivo->GetTipo());
        }
    }

    // The game from its start for the given ticks, or until the computer player has done all
    // its test looks for when asked to stop there; the world's fingerprint at the end: its saved
    // block without what only this machine's player keeps, then the game generator's seed.
    prueba::TBytesArchivo Partida(TActividadCPU* actividad, int ticks = kTicksPartida,
                                  bool hastaHacerTodo = false) {
        CModoAplicacionJuego modo;
        EXPECT_EQ(modo.Init(0), 0);
        PrepararJugadores();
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
        const int32_t primerTick = mundo->DarTicks();
        while (mundo->DarTicks() - primerTick < ticks) {
            const int32_t antes = mundo->DarTicks();
            modo.Actualizar(0);
            if (mundo->DarTicks() == antes) {
                ADD_FAILURE() << "the game stopped at tick " << antes;
                break;
            }
            Observar(*cpu, inicio, actividad);
            if (hastaHacerTodo && HizoTodo(*actividad)) break;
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
                        ", most " + std::to_string(actividad.tropasMaximas) +
                        ", units trained " + std::to_string(actividad.unidadesEntrenadas) +
                        "; objective kinds (ticks held):";
    for (const auto& [tipo, ticks] : actividad.objetivosPorTipo) {
        texto += " " + std::to_string(tipo) + "(" + std::to_string(ticks) + ")";
    }
    return texto;
}

TEST_F(EscaramuzaMuestraTest, TwoGamesFromOneStartEndInTheSameBytes) {
    TActividadCPU primera;
    const prueba::TBytesArchivo bytes1 = Partida(&primera);
    TActividadCPU segunda;
    const prueba::TBytesArchivo bytes2 = Partida(&segunda);
    ASSERT_GT(bytes1.size(), 100u);
    EXPECT_GT(primera.tropasIniciales, 0) << "the computer player's start troops";
    EXPECT_EQ(PrimeraDiferencia(bytes1, bytes2), -1);
}

TEST_F(EscaramuzaMuestraTest, TheComputerPlayerTrainsMovesAndAttacks) {
    TActividadCPU actividad;
    static_cast<void>(Partida(&actividad, kTicksEntrenamiento, true));
    SCOPED_TRACE(Resumen(actividad));
    EXPECT_GT(actividad.unidadesEntrenadas, 0) << "the computer player trained";
    EXPECT_TRUE(actividad.movio) << "the computer player moved its troops";
    EXPECT_TRUE(actividad.ataco) << "the computer player attacked";
}

}  // namespace
}  // namespace partida_prueba

