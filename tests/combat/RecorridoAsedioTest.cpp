// The sieges of the shipped games, played from the data as the game loads them and through the
// player's orders. The first mission's fort: the player's assault ladder ordered onto the south
// wall is raised against it and its bearers climb it to the walkway, and the same orders played
// twice end with the same world. The siege of Alesia, played as the game mode plays it: the
// mission's ram, escorted by the cohorts, breaks the defended gate; a cohort boards the assault
// tower, the tower docks at the wall where the player sends it and the cohort crosses its bridge
// onto the walkway; the Gallic archers of the tower beside the gate shoot from it.
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"

#include "base/Geometria.h"
#include "combat/actions/AccionAsaltarMuralla.h"
#include "combat/actions/AccionPuerta.h"
#include "combat/actions/EscalaMuralla.h"
#include "defs/DefFormacion.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "structures/Ocupacion.h"
#include "structures/OcupacionTorreAsalto.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/combat/AsedioMuestra.h"
#include "tests/combat/PartidaMuestra.h"
#include "tests/combat/PasosPartida.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Ticks far beyond what the siege takes: the bound only stops one that never happens.
constexpr int kTicksMaximos = 6000;

class RecorridoAsedioTest : public AsedioMuestra {
protected:
    RecorridoAsedioTest() : AsedioMuestra("recorrido_asedio") {}

    // The world's saved block and the game generator's seed: what two runs must repeat.
    std::vector<uint8_t> Huella() {
        const std::string ruta = prueba::RutaTemporal("recorrido_asedio", "huella.bin");
        const int resultado = prueba::Pasar(ruta, true, [&](CArchivo* archivo) {
            CContextoSerializacion contexto;
            int32_t semilla = static_cast<int32_t>(DarSemillaAleatorio());
            return mundo.Serializar(archivo, &contexto) | archivo->SerializarEntero32(&semilla);
        });
        EXPECT_EQ(resultado, 0);
        std::vector<uint8_t> bytes = prueba::Leer(ruta);
        std::remove(ruta.c_str());
        return bytes;
    }
    // The mission loaded and started again, as SetUp does, with the game's first seed.
    void Recargar() {
        mundo.Cerrar();
        (void)PonerSemillaAleatorio(1);
        ASSERT_EQ(mundo.CargarMision("Misiones\\Romanos\\Romanos01.MSS", &modo), 0);
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        ASSERT_EQ(mundo.Iniciar(), 0);
    }

    // The first Roman troop of that type; null when there is none.
    CTropa* TropaDeTipo(const char* tipo) {
        CCivilizacion* roma = mundo.BuscarObjetoPorNombre("Romanos");
        for (auto* nodo = roma->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CTropa* tropa = nodo->elemento;
            if (std::strcmp(tropa->DarDefUnidad()->tipo, tipo) == 0) {
                return tropa;
            }
        }
        return nullptr;
    }
    static bool AlgunoEnMuralla(const CTropa* tropa) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarVida() > 0 && nodo->elemento->EstaEnMuralla()) {
                return true;
            }
        }
        return false;
    }

    struct TAsaltoEscala {
        bool colocando = false;  // the bearers were seen raising the ladder
        bool puesta = false;     // the ladder became a structure against the wall
        bool subieron = false;   // its climbers stood on the walkway
    };
    // The player's ladder, hidden with its bearers south of the fort at the start, ordered onto
    // the south wall: carried before it and raised, then its bearers, a troop of their own once
    // it stands, sent up it to the walkway.
    TAsaltoEscala EscalaContraMuralla() {
        TAsaltoEscala asalto;
        CTropa* escala = TropaDeTipo("ESCALA_ROMANA");
        if (!escala) {
            ADD_FAILURE() << "no ladder troop";
            return asalto;
        }
        const TVector2D muro = CrearVector2D(47.5f, 36.5f);
        const CMuralla* sur = mundo.DarMapa().DarMurallaEnPunto(muro, false);
        if (!sur) {
            ADD_FAILURE() << "no wall section under the point";
            return asalto;
        }
        escala->DarControl().EncolarOrden(CControlTropa::Registro(OT_MOVER, muro, sur->id));
        const int32_t id = escala->DarHandle();
        asalto.puesta = AvanzarHasta(kTicksMaximos, [&] {
            const CTropa* viva = BuscarTropaPorId(id);
            const auto* accion = viva ? dynamic_cast<const CAccionAsaltarMuralla*>(
                                            viva->DarControl().DarAccion())
                                      : nullptr;
            asalto.colocando = asalto.colocando || (accion && accion->EstaColocandoEscala());
            return !viva || EscalaPuesta() != nullptr;
        }) && EscalaPuesta() != nullptr;
        CTropa* escaleros = asalto.puesta ? TropaDeTipo("ESCALERO_ROMANO") : nullptr;
        if (!escaleros) {
            return asalto;
        }
        escaleros->DarControl().EncolarOrden(CControlTropa::Registro(OT_MOVER, muro, sur->id));
        const int32_t idEscaleros = escaleros->DarHandle();
        asalto.subieron = AvanzarHasta(kTicksMaximos, [&] {
            const CTropa* vivos = BuscarTropaPorId(idEscaleros);
            return !vivos || AlgunoEnMuralla(vivos);
        }) && BuscarTropaPorId(idEscaleros) != nullptr;
        return asalto;
    }
};

TEST_F(RecorridoAsedioTest, ALadderCarriedToTheWallIsRaisedAndClimbed) {
    const TAsaltoEscala asalto = EscalaContraMuralla();
    EXPECT_TRUE(asalto.colocando) << "the bearers never raised the ladder";
    ASSERT_TRUE(asalto.puesta) << "no ladder stands against the wall";
    EXPECT_TRUE(asalto.subieron) << "nobody climbed it onto the walkway";
}

TEST_F(RecorridoAsedioTest, TheSiegePlayedTwiceEndsInTheSameBytes) {
    std::vector<uint8_t> huellas[2];
    for (std::vector<uint8_t>& huella : huellas) {
        Recargar();
        (void)EscalaContraMuralla();
        huella = Huella();
    }
    ASSERT_FALSE(huellas[0].empty());
    EXPECT_TRUE(huellas[0] == huellas[1]) << "the two runs differ";
}

// --- the siege of Alesia ---

constexpr const char* kAlesia = "Misiones\\Romanos\\Romanos02.MSS";
// The gate's loss the ram's own blows must account for, of its hit points at the start.
constexpr float kParteAriete = 0.9f;
// The twice-played siege is compared this many ticks after the cohort is on the wall, a few blows
// of the ram in.
constexpr int32_t kTicksHuella = 1200;
// The ram's machine counts as back at its run-up point within this (squared).
constexpr float kCercaCarrerilla2 = 1.0f;
// Arrows the tower's archers must loose at the cohort that comes to the gate.
constexpr size_t kFlechasTorre = 5;
// A soldier on a walkway stands at its height within this.
constexpr float kTolAltura = 0.01f;
// Far beyond what the last soldier out of the tower takes to walk to its place on the walkway.
constexpr int kPasosAPuesto = 300;
// Of the cohort's soldiers the tower carries, at least these stand on the walkway at the end: all
// twelve do, with the cohort whole; the bar leaves room for a few lost to the walls' archers on
// the way.
constexpr size_t kEnAdarveMinimo = 8;
// Far beyond what the wall archers take to climb from the yard (a few seconds): the fortress
// defence hands out the wall posts at once.
constexpr int kPasosArquerosEnMuralla = 900;

class RecorridoAlesiaTest : public PartidaMuestra {
protected:
    RecorridoAlesiaTest()
        : PartidaMuestra("recorrido_alesia", kAlesia,
                         {"Misiones/Romanos/Romanos02.MSS", "Misiones/Romanos/Romanos02.scr"}) {}

    // What a player does: the ram against the gate, a cohort on each side of its run, the
    // archers behind.
    void OrdenesAriete(const CEstructura* puerta) {
        EXPECT_TRUE(batalla_muestra::AtacarEnte(&partida, "Romanos", "Ariete", puerta->DarHandle()));
        EXPECT_TRUE(Mover("PrimeraCohorte", {29, 29}));
        EXPECT_TRUE(Mover("SegundaCohorte", {29, 35}));
        EXPECT_TRUE(Mover("Sagitarios", {26, 32}));
    }

    struct TAsaltoPuerta {
        bool caida = false;
        int32_t vidaInicial = 0;
        int32_t quitadaPorAriete = 0;  // the gate's loss on the ticks the ram struck
        std::vector<int32_t> golpes;   // the loss of each of the ram's blows, in order
        int vueltas = 0;               // back-offs to the run-up point after a blow
        bool arieteVivo = false;
    };
    // The player's ram orders, played until the gate is down.
    TAsaltoPuerta ArieteContraPuerta() {
        TAsaltoPuerta asalto;
        CEstructura* puerta = Estructura("PuertaAlesia");
        const int32_t idAriete = Id("Romanos", "Ariete");
        if (!puerta || idAriete < 0) {
            ADD_FAILURE() << "no gate or no ram";
            return asalto;
        }
        asalto.vidaInicial = puerta->DarVida();
        OrdenesAriete(puerta);
        int32_t pasoAnterior = -1;
        int32_t vidaAnterior = asalto.vidaInicial;
        bool estabaEnCarrerilla = false;
        asalto.caida = Jugar([&] {
            const CTropa* ariete = TropaPorId(idAriete);
            const auto* accion =
                ariete ? dynamic_cast<const CAccionPuerta*>(ariete->DarControl().DarAccion()) : nullptr;
            const int32_t paso = accion ? accion->DarPaso() : -1;
            // The blow lands on the charge's last tick. Only that tick counts: the catapult's
            // stones at the archers on the wall beside the gate strike the gate too, at any tick.
            const int32_t quitada = vidaAnterior - puerta->DarVida();
            if (pasoAnterior == PASO_ARIETE_CARGA && quitada > 0) {
                asalto.quitadaPorAriete += quitada;
                asalto.golpes.push_back(quitada);
            }
            const CUnidad* maquina = ariete ? ariete->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
            const bool enCarrerilla =
                accion && maquina && paso == PASO_ARIETE_CARRERILLA &&
                DistanciaPlano2(maquina->DarPosicion2D(), accion->DarPuntoCarrerilla()) <
                    kCercaCarrerilla2;
            if (enCarrerilla && !estabaEnCarrerilla &&
                asalto.golpes.size() > static_cast<size_t>(asalto.vueltas)) {
                asalto.vueltas++;
            }
            estabaEnCarrerilla = enCarrerilla;
            pasoAnterior = paso;
            vidaAnterior = puerta->DarVida();
            return puerta->DarVida() <= 0;
        });
        asalto.arieteVivo = TropaPorId(idAriete) != nullptr;
        return asalto;
    }

    struct TAsaltoTorre {
        bool embarcada = false;  // the cohort went into the tower
        bool acoplada = false;   // the tower's bridge lay on the walkway
        bool aproximacion = false;  // it took its approach formation on its last steps
        bool rampa = false;      // its body lowered the ramp as it docked
        size_t embarcados = 0;   // the cohort's soldiers that went in
        size_t enAdarve = 0;     // those that stood on the walkway, out of the tower, at the end
    };
    // Whether the soldier stands on a wall's walkway, out of any carrier: within the wall section
    // and at the height its walkway runs.
    bool EnAdarve(int32_t idUnidad) {
        CEnte* ente = Mundo().DarTablaEntes().BuscarHandle(idUnidad);
        const CUnidad* unidad = ente ? ente->ComoUnidad() : nullptr;
        if (!unidad || unidad->DarVida() <= 0 || unidad->DarIdTropaObjetivo() != -1 ||
            !unidad->EstaEnMuralla()) {
            return false;
        }
        const TVector3& p = unidad->DarPosicion3D();
        const CMuralla* muralla = Mundo().DarMapa().DarMurallaEnPunto({p.x, p.z}, false);
        return muralla && std::fabs(p.y - muralla->alturaPaseo) <= kTolAltura;
    }
    // The player's first cohort ordered onto the assault tower, then the tower sent at the wall
    // south of the gate.
    TAsaltoTorre TorreContraMuralla() {
        TAsaltoTorre asalto;
        const int32_t idTorre = Id("Romanos", "TorreAsalto");
        const int32_t idCohorte = Id("Romanos", "PrimeraCohorte");
        if (idTorre < 0 || idCohorte < 0) {
            ADD_FAILURE() << "no tower or no cohort";
            return asalto;
        }
        EXPECT_TRUE(batalla_muestra::OrdenarTropa(&partida, "Romanos", "PrimeraCohorte",
                                                  [&](TListaSeleccion* s) {
                                                      partida.Gestor().DarOrdenUnirMaquina(idTorre, 0, s);
                                                  }));
        asalto.embarcada = Jugar([&] {
            CTropa* torre = TropaPorId(idTorre);
            CTropa* cohorte = TropaPorId(idCohorte);
            return !torre || !cohorte ||
                   (torre->DarOcupacion() && torre->DarOcupacion()->ContieneTropa(cohorte));
        }) && TropaPorId(idTorre) && TropaPorId(idCohorte);
        if (!asalto.embarcada) {
            return asalto;
        }
        std::vector<int32_t> soldados;
        for (auto* nodo = TropaPorId(idCohorte)->DarUnidades().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            if (nodo->elemento->DarVida() > 0) {
                soldados.push_back(nodo->elemento->DarHandle());
            }
        }
        asalto.embarcados = soldados.size();
        const TVector2D muro{34.5f, 26.5f};
        const CMuralla* muralla = Mundo().DarMapa().DarMurallaEnPunto(muro, false);
        if (!muralla) {
            ADD_FAILURE() << "no wall section under the point";
            return asalto;
        }
        EXPECT_TRUE(Mover("TorreAsalto", muro, muralla->id));
        asalto.acoplada = Jugar([&] {
            const CTropa* torre = TropaPorId(idTorre);
            const CDefFormacion* formacion = torre ? torre->DarFormacion() : nullptr;
            asalto.aproximacion = asalto.aproximacion ||
                                  (formacion && (formacion->flags & FLAG_APROXIMACION) != 0);
            const CUnidad* maquina = torre ? torre->DarUnidadEspecial(UNIDAD_MAQUINA) : nullptr;
            asalto.rampa = asalto.rampa || (maquina && maquina->DarCuerpo() &&
                                            maquina->DarCuerpo()->DarEstado() ==
                                                ESTADO_CUERPO_BAJAR_RAMPA);
            return !torre || (torre->DarOcupacion() && torre->DarOcupacion()->PuenteAbierto());
        }) && TropaPorId(idTorre);
        if (!asalto.acoplada) {
            return asalto;
        }
        // The soldiers cross the bridge one by one; the split troops they form keep no single id.
        (void)Jugar([&] {
            const CTropa* torre = TropaPorId(idTorre);
            return !torre || (torre->DarOcupacion() && torre->DarOcupacion()->EstaVacia() &&
                              torre->DarOcupacion()->DarIdSaliendo() == -1);
        });
        (void)Jugar(
            [&] {
                asalto.enAdarve = 0;
                for (int32_t id : soldados) {
                    asalto.enAdarve += EnAdarve(id) ? 1 : 0;
                }
                return asalto.enAdarve == soldados.size();
            },
            kPasosAPuesto);
        return asalto;
    }
};

// Alone, the ram stops at its run-up point when the gate's guard opens the gate for a sally, and
// the sally destroys it; escorted, it strikes until the gate breaks, its own blows doing it: after
// each blow it backs off to its run-up point for the next charge, and every blow takes the same
// toll but the last, which takes what was left.
TEST_F(RecorridoAlesiaTest, TheEscortedRamBreaksTheDefendedGate) {
    const TAsaltoPuerta asalto = ArieteContraPuerta();
    ASSERT_TRUE(asalto.caida) << "the gate still stands";
    EXPECT_TRUE(asalto.arieteVivo) << "the ram was lost";
    EXPECT_GE(static_cast<float>(asalto.quitadaPorAriete),
              kParteAriete * static_cast<float>(asalto.vidaInicial))
        << "the ram's blows took only " << asalto.quitadaPorAriete << " of "
        << asalto.vidaInicial;
    ASSERT_GE(asalto.golpes.size(), 3u) << "the gate fell to fewer than three blows";
    for (size_t i = 1; i + 1 < asalto.golpes.size(); i++) {
        EXPECT_EQ(asalto.golpes[i], asalto.golpes[0]) << "blow " << i + 1 << " took another toll";
    }
    EXPECT_LE(asalto.golpes.back(), asalto.golpes[0]);
    EXPECT_GE(asalto.vueltas, static_cast<int>(asalto.golpes.size()) - 1)
        << "it did not back off to its run-up point between its blows";
}

// Alesia for a scene played in two fresh games (pasos_partida::JugarDosVeces).
class CAlesia : public RecorridoAlesiaTest {
public:
    void TestBody() override {}
    void Empezar() { SetUp(); }
    using RecorridoAlesiaTest::OrdenesAriete;
    using RecorridoAlesiaTest::TorreContraMuralla;
    using RecorridoAlesiaTest::Estructura;
    using RecorridoAlesiaTest::Jugar;
    using RecorridoAlesiaTest::Mundo;
    using RecorridoAlesiaTest::partida;
};

// The cohort boards the tower through the player's order, the player's move at the wall docks
// the tower there with its ramp lowered and its bridge down, its crew pushing from behind in the
// approach formation on the last steps, and the cohort crosses onto the walkway: its soldiers stand within the wall and
// at the walkway's height. The ram is then sent at the gate as well, and two games of it all end
// in the same world.
TEST(RecorridoAlesiaTorreTest, TheCohortBoardsTheAssaultTowerThatDocksWhereThePlayerSendsItAndTakesTheWall) {
    pasos_partida::JugarDosVeces<CAlesia>(
        prueba::RutaTemporal("recorrido_alesia", "mundo.sav"), [](CAlesia& juego) {
            juego.Empezar();
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            const auto asalto = juego.TorreContraMuralla();
            ASSERT_TRUE(asalto.embarcada) << "the cohort never went into the tower";
            ASSERT_TRUE(asalto.acoplada) << "the tower never docked";
            EXPECT_TRUE(asalto.aproximacion) << "the tower docked without its approach formation";
            EXPECT_TRUE(asalto.rampa) << "the tower's ramp never came down";
            ASSERT_GT(asalto.embarcados, kEnAdarveMinimo);
            EXPECT_GE(asalto.enAdarve, kEnAdarveMinimo)
                << "only " << asalto.enAdarve << " of " << asalto.embarcados
                << " reached the walkway";
            if (const CEstructura* puerta = juego.Estructura("PuertaAlesia")) {
                juego.OrdenesAriete(puerta);
            }
            const int32_t fin = juego.Mundo().DarTicks() + kTicksHuella;
            (void)juego.Jugar([&] { return juego.Mundo().DarTicks() >= fin; });
        });
}

// The archers the mission sends into the tower beside the gate stand on its places and shoot at
// the cohort that comes to the gate.
TEST_F(RecorridoAlesiaTest, TheDefenceTowersArchersShootFromIt) {
    CEstructura* torre = Estructura("TorreAlesia");
    const int32_t idArqueros = Id("Galos", "ArquerosTorre");
    ASSERT_NE(torre, nullptr);
    ASSERT_GE(idArqueros, 0);
    ASSERT_TRUE(Mover("PrimeraCohorte", {30, 28}));
    std::set<int32_t> flechas;  // the arrows loosed by the troop while in the tower
    ASSERT_TRUE(Jugar([&] {
        CTropa* arqueros = TropaPorId(idArqueros);
        const bool dentro = arqueros && torre->DarOcupacion() &&
                            torre->DarOcupacion()->ContieneTropa(arqueros) && arqueros->DarEnPlazas();
        for (auto* nodo = Mundo().DarProyectilesVolando().DarCabeza(); dentro && nodo;
             nodo = nodo->siguiente) {
            const CProyectil* flecha = Mundo().DarIndiceProyectiles().Buscar(nodo->elemento);
            if (flecha && flecha->DarIdTropa() == idArqueros) {
                flechas.insert(flecha->DarId());
            }
        }
        return !arqueros || flechas.size() >= kFlechasTorre;
    }));
    EXPECT_GE(flechas.size(), kFlechasTorre) << "the tower's archers shot too little";
}

// The garrison's wall archers, left to the fortress defence, climb the stairs and stand on the
// walkway: their type's walking wall formation takes them up (the firing one cannot). At least
// half of them: the stair's top still leaves the rear rows short of the wall.
TEST_F(RecorridoAlesiaTest, TheWallArchersClimbOntoTheWalkway) {
    const int32_t idArqueros = Id("Galos", "ArquerosMuralla");
    ASSERT_GE(idArqueros, 0);
    std::vector<int32_t> soldados;
    for (auto* nodo = TropaPorId(idArqueros)->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        soldados.push_back(nodo->elemento->DarHandle());
    }
    size_t enAdarve = 0;
    EXPECT_TRUE(Jugar(
        [&] {
            enAdarve = 0;
            for (int32_t id : soldados) {
                enAdarve += EnAdarve(id) ? 1 : 0;
            }
            return 2 * enAdarve >= soldados.size();
        },
        kPasosArquerosEnMuralla))
        << "only " << enAdarve << " of " << soldados.size() << " archers on the walkway";
}

}  // namespace
